#pragma once
// Tree-view control. Every item has a handle that fits in 32 bits, stays the
// same for the item's whole life and is never given to another item while
// the program runs, so handles can serve as ids. Stale handles are refused
// quietly. Notifications come as signals (connect them directly: the
// label-edit ones answer through their argument), raw mouse and key
// messages through the On... handlers that a subclass may override.
#include "platform/framework/ItemControl.h"
#include "platform/framework/TreeStore.h"

#include <QHash>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

class CEdit;
class CImageList;
class TreeModel;
class TreeView;

// Values no item handle takes.
constexpr HTREEITEM TVI_ROOT = 0xFFFF0000u;
constexpr HTREEITEM TVI_FIRST = 0xFFFF0001u;
constexpr HTREEITEM TVI_LAST = 0xFFFF0002u;
constexpr HTREEITEM TVI_SORT = 0xFFFF0003u;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Selection changed, click, double click, right click and begin drag.
struct TreeViewNotify
{
    HTREEITEM itemOld = 0;
    HTREEITEM itemNew = 0;
    UINT action = TVC_UNKNOWN;
    QPoint ptDrag; // control coordinates
};

// As ListLabelEdit: result TRUE refuses a beginning edit, or takes the
// text of an ending one (dropped by default).
struct TreeLabelEdit
{
    HTREEITEM hItem = 0;
    QString text;
    bool hasText = false;
    BOOL result = FALSE;
};

class CTreeCtrl : public ItemControl
{
    Q_OBJECT
public:
    explicit CTreeCtrl(QWidget *parent = nullptr, DWORD style = TVS_HASLINES | TVS_HASBUTTONS);
    ~CTreeCtrl() override;


    // `after` is TVI_FIRST, TVI_LAST, TVI_SORT (text order, ignoring case)
    // or a child of `parent`. Returns 0 on failure.
    HTREEITEM InsertItem(const QString &text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const QString &text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    // For trees of many thousands of items, where one insertion per item
    // costs too much: appends every item last under its parent, in the order
    // given, with the handles that inserting them one by one would give
    // (0 for an item whose parent is no item).
    struct NewItem
    {
        QString text;
        int image = 0;
        HTREEITEM parent = TVI_ROOT;
    };
    QVector<HTREEITEM> AppendItems(const QVector<NewItem> &items);
    // Deletes the item and everything below it; TVI_ROOT deletes all.
    BOOL DeleteItem(HTREEITEM item);
    // Deletes everything below `item` in one step (one by one, the children
    // of a big map's root take long); the selection among them moves to
    // `item` first.
    BOOL DeleteChildren(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const { return UINT(m_store.size()); }
    bool isValid(HTREEITEM item) const { return m_store.slotOf(item) != TreeStore::kNone; }

    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM item) const; // 0 for a top-level item
    HTREEITEM GetChildItem(HTREEITEM item) const;  // TVI_ROOT or 0: the first top-level item
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const { return m_dropTarget; }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    BOOL ItemHasChildren(HTREEITEM item) const;

    QString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const QString &text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int &image, int &selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);

    BOOL Expand(HTREEITEM item, UINT code);
    // 0 removes the selection.
    BOOL SelectItem(HTREEITEM item);
    BOOL Select(HTREEITEM item, UINT code); // TVGN_CARET, TVGN_DROPHILITE, TVGN_FIRSTVISIBLE
    BOOL SelectDropTarget(HTREEITEM item);
    BOOL EnsureVisible(HTREEITEM item);

    // Point in this control's coordinates; flags get TVHT_*.
    HTREEITEM HitTest(QPoint point, UINT *flags = nullptr) const;
    BOOL GetItemRect(HTREEITEM item, QRect *rect, BOOL textOnly) const;
    // A picture of the item for dragging; the caller owns it. Null for an
    // unknown item.
    CImageList *CreateDragImage(HTREEITEM item);

    // The image list is not owned and must outlive its use here.
    CImageList *SetImageList(CImageList *list, int type);
    CImageList *GetImageList(int type) const;
    int GetItemHeight() const;
    int SetItemHeight(int height); // returns the previous height

    CEdit *EditLabel(HTREEITEM item);
    BOOL EndEditLabelNow(BOOL cancel);

    void OnLButtonDown(UINT nFlags, QPoint point) override;
    void OnLButtonUp(UINT nFlags, QPoint point) override;
    void OnLButtonDblClk(UINT nFlags, QPoint point) override;
    void OnRButtonDown(UINT nFlags, QPoint point) override;
    void OnMouseMove(UINT nFlags, QPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

signals:
    void selChanged(const TreeViewNotify &notify); // TVN_SELCHANGED
    void click(const TreeViewNotify &notify);      // NM_CLICK
    void dblClick(const TreeViewNotify &notify);   // NM_DBLCLK
    void rightClick(const TreeViewNotify &notify); // NM_RCLICK
    void beginDrag(const TreeViewNotify &notify);  // TVN_BEGINDRAG
    void itemExpanded(HTREEITEM item, UINT action); // TVN_ITEMEXPANDED
    void beginLabelEdit(TreeLabelEdit &edit);      // TVN_BEGINLABELEDIT
    void endLabelEdit(TreeLabelEdit &edit);        // TVN_ENDLABELEDIT
    void keyDown(UINT vk, UINT flags);             // TVN_KEYDOWN

protected:
    void applyStyle() override;
    QWidget *itemView() const override;
    void labelEditEnded(bool accepted, const QString &text) override;

private:
    friend class TreeModel;
    friend class TreeView;

    // kNone for a stale handle; TVI_ROOT and 0 are no item.
    int32_t slotOf(HTREEITEM handle) const { return m_store.slotOf(handle); }
    HTREEITEM handleAt(int32_t slot) const { return slot >= 0 ? m_store.item(slot).handle : 0; }
    // The parent for an insertion: the top for TVI_ROOT or 0.
    int32_t parentSlot(HTREEITEM parent) const;
    QModelIndex indexOf(int32_t slot) const;
    int32_t slotAt(const QModelIndex &index) const;
    // A new item with a handle of its own, not yet in the tree; kNone when
    // the handles are used up.
    int32_t newItem(const QString &text, int image, int selectedImage);
    // Takes `count` children of `parent` from `row` on out of the tree and
    // forgets them and everything below them.
    void removeChildren(int32_t parent, qsizetype row, qsizetype count);
    void itemChanged(int32_t slot);
    QRect labelRect(const QModelIndex &index) const; // viewport coordinates
    QRect iconRect(const QModelIndex &index) const;  // viewport coordinates

    TreeStore m_store;
    TreeModel *m_model;
    TreeView *m_view;
    // Item data, of the few items that have any.
    QHash<HTREEITEM, DWORD_PTR> m_itemData;
    CImageList *m_images = nullptr;
    CImageList *m_stateImages = nullptr;
    HTREEITEM m_dropTarget = 0;
    HTREEITEM m_lastSelected = 0;
    UINT m_selectAction = TVC_UNKNOWN;
    int m_itemHeight = -1; // -1: the view's own height
    bool m_quiet = false;

    HTREEITEM m_pressItem = 0;
    HTREEITEM m_editTimerItem = 0;
    HTREEITEM m_editItem = 0;
};
