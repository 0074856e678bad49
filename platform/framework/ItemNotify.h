#pragma once
// WM_NOTIFY records of the tree and list controls, as a control view sends
// them to its own message map. The codes keep their Windows values.
#include "platform/framework/ControlNotify.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/TreeCtrl.h"

#include <QPoint>
#include <QString>

namespace framework {

constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-451);
constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-455);
constexpr UINT TVN_BEGINDRAG = static_cast<UINT>(-456);
constexpr UINT TVN_BEGINLABELEDIT = static_cast<UINT>(-459);
constexpr UINT TVN_ENDLABELEDIT = static_cast<UINT>(-460);

constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
constexpr UINT LVN_BEGINDRAG = static_cast<UINT>(-109);
constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);
constexpr UINT LVN_BEGINLABELEDIT = static_cast<UINT>(-175);
constexpr UINT LVN_ENDLABELEDIT = static_cast<UINT>(-176);

struct TVITEM
{
    HTREEITEM hItem = 0;
    QString pszText; // null in an end-label-edit record when the edit was cancelled
    LPARAM lParam = 0;
};

// Selection changed (action TVC_*), clicks, begin drag, item expanded
// (action TVE_EXPAND or TVE_COLLAPSE).
struct NMTREEVIEW
{
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    QPoint ptDrag; // control coordinates
};

// Begin label edit: result TRUE refuses. End label edit: result TRUE takes the text.
struct NMTVDISPINFO
{
    NMHDR hdr;
    TVITEM item;
};

struct NMKEYDOWN
{
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};
using NMTVKEYDOWN = NMKEYDOWN;
using NMLVKEYDOWN = NMKEYDOWN;

// Item changed, clicks, begin drag; column click has the column in iSubItem.
using NMLISTVIEW = ListViewNotify;

// As NMTVDISPINFO; item.pszText is null when the edit was cancelled.
struct NMLVDISPINFO
{
    NMHDR hdr;
    LVITEM item;
};

} // namespace framework
