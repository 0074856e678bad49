/*
 * Creates the control that a CTreeView or CListView shows, and turns each of its signals into
 * WM_NOTIFY. Every record is sent from the view to itself, carrying the view's handle and dialog
 * id. Subclasses supply the control through NewTreeCtrl or NewListCtrl. GetTreeCtrl and
 * GetListCtrl cast the view's widget back, so that widget must be the control that
 * CreateViewWidget returned. Label-edit signals pass their record by reference, and the handler's
 * return value goes back to the control through its result field.
 */
#include "platform/framework/ControlViews.h"

namespace framework {

namespace {

TVITEM treeItem(const CTreeCtrl *tree, HTREEITEM item)
{
    // Only hItem and lParam are filled; the rest keeps TVITEM's defaults.
    TVITEM out;
    out.hItem = item;
    // A null item gets lParam 0 without asking the tree.
    out.lParam = item ? LPARAM(tree->GetItemData(item)) : 0;
    return out;
}

NMTREEVIEW treeRecord(const CTreeCtrl *tree, const TreeViewNotify &n)
{
    NMTREEVIEW record;
    record.action = n.action;
    record.itemOld = treeItem(tree, n.itemOld);
    record.itemNew = treeItem(tree, n.itemNew);
    record.ptDrag = n.ptDrag;
    return record;
}

// The editor's text; a cancelled edit has none (a null text).
QString editText(bool hasText, const QString &text)
{
    // There are three cases. No text gives a null QString, meaning cancelled. Text that is null
    // becomes empty but not null. Any other text is passed as it is. A handler can therefore tell
    // cancel from an empty label by isNull.
    return hasText ? (text.isNull() ? QStringLiteral("") : text) : QString();
}

// Sends `header` as WM_NOTIFY from `view` to itself, with its handle and id.
LRESULT NotifySelf(CWnd *view, NMHDR *header, UINT code)
{
    // Filling the header from the view itself makes the view's own message map receive it as a
    // reflected notification.
    header->hwndFrom = view->GetSafeHwnd();
    header->idFrom = static_cast<UINT_PTR>(view->GetDlgCtrlID());
    header->code = code;
    return view->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// Sends a label-edit record whose item the caller filled; the answer goes
// back to the control.
template <class Record, class Edit>
void sendLabelEdit(CWnd *view, UINT code, Record &record, Edit &edit)
{
    record.item.pszText = editText(edit.hasText, edit.text);
    // The notify result becomes the control's answer; for an end edit this decides whether the
    // label is kept.
    edit.result = static_cast<BOOL>(NotifySelf(view, &record.hdr, code));
}

auto sendKeyDown(CWnd *view, UINT code)
{
    // Captures view and code by value. Only wVKey and flags are set.
    return [view, code](UINT vk, UINT flags) {
        NMKEYDOWN record;
        record.wVKey = static_cast<WORD>(vk);
        record.flags = flags;
        NotifySelf(view, &record.hdr, code);
    };
}

} // namespace

CTreeCtrl &CTreeView::GetTreeCtrl() const
{
    // Unchecked cast; it holds only while the view's widget is the control from NewTreeCtrl.
    return *static_cast<CTreeCtrl *>(GetWidget());
}

CTreeCtrl *CTreeView::NewTreeCtrl(QWidget *parent)
{
    return new CTreeCtrl(parent);
}

QWidget *CTreeView::CreateViewWidget(QWidget *parent)
{
    CTreeCtrl *tree = NewTreeCtrl(parent);
    // Builds one slot per notification code. The tree is captured so item data can be read when
    // the signal fires.
    auto send = [this, tree](UINT code) {
        return [this, tree, code](const TreeViewNotify &n) {
            NMTREEVIEW record = treeRecord(tree, n);
            NotifySelf(this, &record.hdr, code);
        };
    };
    // The tree is the connection context, so the connections go away with the tree.
    QObject::connect(tree, &CTreeCtrl::selChanged, tree, send(TVN_SELCHANGED));
    QObject::connect(tree, &CTreeCtrl::click, tree, send(NM_CLICK));
    QObject::connect(tree, &CTreeCtrl::dblClick, tree, send(NM_DBLCLK));
    QObject::connect(tree, &CTreeCtrl::rightClick, tree, send(NM_RCLICK));
    QObject::connect(tree, &CTreeCtrl::beginDrag, tree, send(TVN_BEGINDRAG));
    // An expansion fills only action and itemNew; itemOld stays default.
    QObject::connect(tree, &CTreeCtrl::itemExpanded, tree, [this, tree](HTREEITEM item, UINT action) {
        NMTREEVIEW record;
        record.action = action;
        record.itemNew = treeItem(tree, item);
        NotifySelf(this, &record.hdr, TVN_ITEMEXPANDED);
    });
    auto edit = [this, tree](UINT code) {
        // The record's item is taken from e.hItem at the time of the edit.
        return [this, tree, code](TreeLabelEdit &e) {
            NMTVDISPINFO record;
            record.item = treeItem(tree, e.hItem);
            sendLabelEdit(this, code, record, e);
        };
    };
    QObject::connect(tree, &CTreeCtrl::beginLabelEdit, tree, edit(TVN_BEGINLABELEDIT));
    QObject::connect(tree, &CTreeCtrl::endLabelEdit, tree, edit(TVN_ENDLABELEDIT));
    QObject::connect(tree, &CTreeCtrl::keyDown, tree, sendKeyDown(this, TVN_KEYDOWN));
    return tree;
}

CListCtrl &CListView::GetListCtrl() const
{
    return *static_cast<CListCtrl *>(GetWidget());
}

CListCtrl *CListView::NewListCtrl(QWidget *parent)
{
    return new CListCtrl(parent);
}

QWidget *CListView::CreateViewWidget(QWidget *parent)
{
    CListCtrl *list = NewListCtrl(parent);
    auto send = [this](UINT code) {
        return [this, code](const ListViewNotify &n) {
            // The emitted record is copied, so filling hdr leaves the signal's copy unchanged.
            NMLISTVIEW record = n;
            NotifySelf(this, &record.hdr, code);
        };
    };
    QObject::connect(list, &CListCtrl::itemChanged, list, send(LVN_ITEMCHANGED));
    QObject::connect(list, &CListCtrl::click, list, send(NM_CLICK));
    QObject::connect(list, &CListCtrl::dblClick, list, send(NM_DBLCLK));
    QObject::connect(list, &CListCtrl::rightClick, list, send(NM_RCLICK));
    QObject::connect(list, &CListCtrl::beginDrag, list, send(LVN_BEGINDRAG));
    // A column click carries only the column in iSubItem.
    QObject::connect(list, &CListCtrl::columnClick, list, [this](int column) {
        NMLISTVIEW record;
        record.iSubItem = column;
        NotifySelf(this, &record.hdr, LVN_COLUMNCLICK);
    });
    auto edit = [this, list](UINT code) {
        return [this, list, code](ListLabelEdit &e) {
            NMLVDISPINFO record;
            record.item.iItem = e.iItem;
            // Item data is looked up by index when the edit starts or ends.
            record.item.lParam = LPARAM(list->GetItemData(e.iItem));
            sendLabelEdit(this, code, record, e);
        };
    };
    QObject::connect(list, &CListCtrl::beginLabelEdit, list, edit(LVN_BEGINLABELEDIT));
    QObject::connect(list, &CListCtrl::endLabelEdit, list, edit(LVN_ENDLABELEDIT));
    QObject::connect(list, &CListCtrl::keyDown, list, sendKeyDown(this, LVN_KEYDOWN));
    return list;
}

} // namespace framework
