#pragma once
// How controls tell their parent window what happened: WM_COMMAND with a
// notification code for the simple controls, WM_NOTIFY with an NMHDR for
// the common controls.
#include "platform/core/MessageIds.h"

class QWidget;

namespace framework {

struct NMHDR
{
    HWND hwndFrom = 0;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// WM_COMMAND codes of buttons, edits, combo and list boxes.
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;

// WM_NOTIFY codes shared by the common controls.
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RETURN = static_cast<UINT>(-4);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT NM_RDBLCLK = static_cast<UINT>(-6);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);

// Sends WM_COMMAND (control id, code) to the window that owns `control`'s
// parent, with the control's handle; returns FALSE when there is none.
BOOL NotifyParent(QWidget *control, WORD code);
// Fills hwndFrom and idFrom of `header` and sends WM_NOTIFY to the parent.
LRESULT NotifyParent(QWidget *control, NMHDR *header);

} // namespace framework
