#pragma once
// List-view control: an icon view with freely placed icons and a report
// view with columns, switchable by the LVS_* view bits. Items carry texts
// per column, an image index, pointer-sized data and a state; notifications
// come as signals (connect them directly: the label-edit ones answer
// through their argument), raw mouse and key messages through the On...
// handlers that a subclass may override.
#include "platform/framework/ControlNotify.h"
#include "platform/framework/ItemControl.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <functional>

class CEdit;
class CImageList;
class QAbstractItemView;
class QPainter;
class QStackedLayout;
class ListModel;
class ListReportView;
class ListIconView;
class ListHeader;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
constexpr UINT LVIR_SELECTBOUNDS = 3;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVFI_WRAP = 0x0020;

constexpr UINT LVA_DEFAULT = 0x0000;

constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Owner-draw item states.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;

// An iteration position over the selected items; 0 ends it.
struct VelmoraPosition;
using POSITION = VelmoraPosition *;

struct LVITEM
{
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    QString pszText;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct LVFINDINFO
{
    UINT flags = 0;
    QString psz;
    LPARAM lParam = 0;
};

// Compares two items by their data: negative, 0 or positive.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// Item changed, click, double click, right click and begin drag; a list
// view sends it on as WM_NOTIFY (NMLISTVIEW), hence the header.
struct ListViewNotify
{
    framework::NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    QPoint ptAction; // control coordinates
    LPARAM lParam = 0;
};

// Begin label edit: set result to TRUE to refuse the edit. End label edit:
// hasText is false when the edit was cancelled; set result to TRUE to let
// the control take `text` (the control's default, as on Windows, is to drop
// it). The editor (GetEditControl) still exists during both.
struct ListLabelEdit
{
    int iItem = -1;
    QString text;
    bool hasText = false;
    BOOL result = FALSE;
};

struct ListDrawItem
{
    QPainter *painter = nullptr;
    int itemID = -1;
    UINT itemState = 0; // ODS_*
    QRect rcItem;       // the whole row, in the painter's coordinates
};

class CListCtrl : public ItemControl
{
    Q_OBJECT
public:
    explicit CListCtrl(QWidget *parent = nullptr, DWORD style = LVS_ICON);
    ~CListCtrl() override;

    DWORD GetExtendedStyle() const { return m_exStyle; }
    DWORD SetExtendedStyle(DWORD exStyle);

    // Columns.
    int InsertColumn(int nCol, const QString &heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnCount() const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    QString GetColumnText(int nCol) const;
    BOOL SetColumnText(int nCol, const QString &heading);
    // An image of the small image list beside the header text; -1 removes it.
    BOOL SetColumnImage(int nCol, int image);
    // A bitmap beside the header text, to its right or left; a null bitmap removes it.
    BOOL SetColumnBitmap(int nCol, const QPixmap &bitmap, bool onRight);
    BOOL GetColumnOrderArray(int *order, int count = -1) const;
    BOOL SetColumnOrderArray(int count, const int *order);

    // Items.
    int GetItemCount() const;
    int InsertItem(int nItem, const QString &text, int image = -1);
    int InsertItem(const LVITEM &item);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL SetItemText(int nItem, int nSubItem, const QString &text);
    QString GetItemText(int nItem, int nSubItem) const;
    // For lists of many thousands of items, where one call per item costs
    // too much: appends an item per entry of `texts` (its column texts)
    // with the item data of `data`; and deletes, in one step, every item
    // whose row `remove` picks (the items left keep their order).
    void AppendItems(const QVector<QVector<QString>> &texts, const QVector<LPARAM> &data);
    int DeleteItemsIf(const std::function<bool(int row)> &remove);
    // A list too long to hold the texts of every row: items appended with
    // their data alone ask `callback` for their texts by data and column
    // whenever they are shown or read (with the image of `images`, none
    // where it is shorter); a text set on such an item makes it keep all of
    // its texts from then on.
    void SetTextCallback(std::function<QString(LPARAM data, int subItem)> callback);
    void AppendItems(const QVector<LPARAM> &data, const QVector<int> &images = {});
    // Room for `count` items in all, so that a list filled in many steps
    // does not move what it holds each time it outgrows its room.
    void SetItemCount(int count);
    BOOL SetItemData(int nItem, DWORD_PTR data);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItem(const LVITEM &item);
    BOOL SetItem(int nItem, int nSubItem, UINT mask, const QString &text, int image, UINT state, UINT stateMask,
                 LPARAM lParam);
    BOOL GetItem(LVITEM &item) const; // fills what item.mask asks for
    int GetItemImage(int nItem) const;
    BOOL SetItemImage(int nItem, int image);
    // Shows the items anew: what the text callback gives for them changed.
    BOOL RedrawItems(int first, int last);
    // nItem -1 applies the state to every item.
    BOOL SetItemState(int nItem, UINT state, UINT mask);
    UINT GetItemState(int nItem, UINT mask) const;

    // Selection, in item order.
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION &pos) const;
    int GetNextItem(int nItem, UINT flags) const;
    int FindItem(const LVFINDINFO &find, int nStart = -1) const;

    // Reorders the items by the callback over their data; items that compare
    // equal keep their order, and the selection stays with its items.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    // Reorders the items as already worked out: `order[i]` is the present
    // row of the item that goes to row i; an order that does not name every
    // row once is refused.
    BOOL OrderItems(const QVector<int> &order);

    // Geometry, in this control's coordinates.
    BOOL EnsureVisible(int nItem, BOOL partialOK);
    int HitTest(QPoint point, UINT *flags = nullptr) const;
    int SubItemHitTest(QPoint point, int *subItem, UINT *flags = nullptr) const;
    BOOL GetItemRect(int nItem, QRect *rect, UINT code) const;
    // Icon view: the item's place in the view's contents.
    BOOL GetItemPosition(int nItem, QPoint *point) const;
    BOOL SetItemPosition(int nItem, QPoint point);
    BOOL Arrange(UINT code);

    // Image lists are not owned and must outlive their use here.
    CImageList *SetImageList(CImageList *list, int type);
    CImageList *GetImageList(int type) const;

    BOOL SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    // An empty path removes the picture.
    BOOL SetBkImage(const QString &path, BOOL tile = TRUE, int xOffsetPercent = 0, int yOffsetPercent = 0);
    QString GetBkImage() const { return m_bkImagePath; }

    CEdit *EditLabel(int nItem);
    BOOL CancelEditLabel();

    // A picture of the item for dragging; the caller owns it. Null when the
    // item does not exist.
    CImageList *CreateDragImage(int nItem, QPoint *upperLeft);

    QAbstractItemView *currentView() const;

    // Owner draw (LVS_OWNERDRAWFIXED, report view): called for every row
    // that needs painting.
    virtual void DrawItem(ListDrawItem &item);

    void OnLButtonDown(UINT nFlags, QPoint point) override;
    void OnLButtonUp(UINT nFlags, QPoint point) override;
    void OnLButtonDblClk(UINT nFlags, QPoint point) override;
    void OnRButtonDown(UINT nFlags, QPoint point) override;
    void OnMouseMove(UINT nFlags, QPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

signals:
    void itemChanged(const ListViewNotify &notify); // LVN_ITEMCHANGED (state changes)
    void click(const ListViewNotify &notify);       // NM_CLICK
    void dblClick(const ListViewNotify &notify);    // NM_DBLCLK
    void rightClick(const ListViewNotify &notify);  // NM_RCLICK
    void beginDrag(const ListViewNotify &notify);   // LVN_BEGINDRAG
    void columnClick(int column);                   // LVN_COLUMNCLICK
    void beginLabelEdit(ListLabelEdit &edit);       // LVN_BEGINLABELEDIT
    void endLabelEdit(ListLabelEdit &edit);         // LVN_ENDLABELEDIT
    void keyDown(UINT vk, UINT flags);              // LVN_KEYDOWN
    void headerEndTrack(int column);                // HDN_ENDTRACK: the user resized a column
    void headerEndDrag();                           // HDN_ENDDRAG: the user moved a column

protected:
    void applyStyle() override;
    QWidget *itemView() const override;
    void labelEditEnded(bool accepted, const QString &text) override;

private:
    friend class ListModel;
    friend class ListReportView;
    friend class ListIconView;
    friend class ListHeader;

    bool isReport() const { return (m_style & LVS_TYPEMASK) == LVS_REPORT; }
    bool validItem(int nItem) const { return nItem >= 0 && nItem < GetItemCount(); }
    void trackStates(bool notify);
    void defaultBatched();
    // The item and subitem under `point`, for a click notification.
    ListViewNotify notifyAt(QPoint point) const;
    UINT selectionState(int row) const;
    // The rows selected in column 0 as sorted, separate runs of first and
    // last row: asking the selection about each row of a long list costs a
    // lookup per row.
    std::vector<std::pair<int, int>> selectedRuns() const;
    QRect itemRect(int row, UINT code) const; // viewport coordinates
    // One entry per item, the first fill taking no room beyond it.
    void growLastStates();
    QWidget *viewportWidget() const;
    void paintBackground(QPainter &painter, const QRect &area) const;

    DWORD m_exStyle = 0;
    ListModel *m_model;
    ListReportView *m_report;
    ListIconView *m_icons;
    ListHeader *m_header;
    QStackedLayout *m_stack;
    CImageList *m_normalImages = nullptr;
    CImageList *m_smallImages = nullptr;
    CImageList *m_stateImages = nullptr;
    COLORREF m_bkColor = 0xFFFFFF;
    QString m_bkImagePath;
    QPixmap m_bkImage;
    bool m_bkTile = true;
    QPoint m_bkOffsetPercent;

    std::function<QString(LPARAM, int)> m_textCallback;
    QVector<UINT> m_lastStates; // selected and focused bits last reported, per item
    bool m_quiet = false;
    quint64 m_trackPass = 0; // counts the passes of trackStates, to see one made by a handler

    int m_pressItem = -1;
    int m_editTimerItem = -1;
    int m_editItem = -1;
};
