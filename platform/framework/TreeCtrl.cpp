/*
 * Shows a tree of items kept in a TreeStore through a Qt tree view, and gives those items a
 * Windows-style handle API. CTreeCtrl owns the store, a TreeModel that shows store slots to Qt as
 * model indexes, and a TreeView that draws them and measures icon and label rectangles. Public
 * calls turn a handle into a store slot with slotOf, change the store inside the model's begin and
 * end brackets, and turn view signals back into notifications. m_quiet is raised around changes
 * made from code, so the view's selection and expansion signals emit nothing then. The mouse and
 * key handlers set m_selectAction around Default(), so selChanged can tell what moved the
 * selection.
 */
#include "platform/framework/TreeCtrl.h"

#include "platform/framework/CommonControls.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/RoutedView.h"
#include "platform/framework/Wnd.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTreeView>

namespace {

// The states kept in each item; selection and expansion are not among them, because the view holds
// those.
constexpr UINT kStoredStates = TVIS_CUT | TVIS_DROPHILITED | TVIS_BOLD | TVIS_STATEIMAGEMASK;
// SetItemState narrows the stored states to uint16_t, so every stored bit must fit below 0x10000.
static_assert(kStoredStates <= 0xFFFF, "the item store keeps its states in 16 bits");

// Handles are numbered for the whole program and never reused.
HTREEITEM nextHandle()
{
    // Shared by every tree control; it starts at 1 because every caller reads 0 as no item.
    static HTREEITEM next = 1;
    // From TVI_ROOT upward the values are the special insertion handles, so once the count gets
    // there 0 is returned and no more items can be made.
    if (next >= TVI_ROOT)
        return 0;
    return next++;
}

} // namespace

// The items as Qt's views see them: one column, an index's internal id its
// item's slot.
class TreeModel : public QAbstractItemModel
{
public:
    // m_owner gives the model direct access to the store, the image list and the height override.
    explicit TreeModel(CTreeCtrl *owner) : QAbstractItemModel(owner), m_owner(owner) {}

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (column != 0)
            return QModelIndex();
        // The parent index becomes a store slot (the top for an invalid index), and childAt gives
        // the slot for the row, below zero when the row is out of range; that slot becomes the
        // index's internal id.
        const int32_t slot = m_owner->m_store.childAt(m_owner->slotAt(parent), row);
        return slot >= 0 ? createIndex(row, 0, quintptr(slot)) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        // The stored parent slot goes back through indexOf, which gives the invalid root index for
        // any slot below zero.
        return child.isValid() ? indexOf(m_owner->m_store.item(slotOf(child)).parent) : QModelIndex();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Only column 0 has children, as Qt's tree views expect.
        return parent.column() > 0 ? 0 : int(m_owner->m_store.children(m_owner->slotAt(parent)).size());
    }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 1; }
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override { return rowCount(parent) > 0; }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Items are never editable through the view; label editing runs through EditLabel's own
        // editor.
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const TreeStore::Item &item = m_owner->m_store.item(slotOf(index));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return item.label;
        case Qt::DecorationRole: {
            // Without a normal image list, or when the image index gives a null pixmap, the item
            // shows no icon.
            const CImageList *list = m_owner->m_images;
            if (!list)
                return QVariant();
            const QPixmap normal = list->pixmap(item.image);
            if (normal.isNull())
                return QVariant();
            QIcon icon(normal);
            const QPixmap selected = list->pixmap(item.selectedImage);
            // The selected image joins the icon's Selected mode only when it differs and exists,
            // so the view swaps pictures when the item is selected.
            if (item.selectedImage != item.image && !selected.isNull())
                icon.addPixmap(selected, QIcon::Selected);
            return icon;
        }
        case Qt::BackgroundRole:
            // A drop-highlighted item is painted in the palette's selection colours, separate from
            // the real selection.
            if (item.state & TVIS_DROPHILITED)
                return QApplication::palette().highlight();
            return QVariant();
        case Qt::ForegroundRole:
            if (item.state & TVIS_DROPHILITED)
                return QApplication::palette().highlightedText();
            return QVariant();
        case Qt::FontRole:
            if (item.state & TVIS_BOLD) {
                // Bold starts from the control's font, so size and family match the other rows.
                QFont font = m_owner->font();
                font.setBold(true);
                return font;
            }
            return QVariant();
        case Qt::SizeHintRole:
            // Width -1 leaves the width to the view; only the height is forced, and only after
            // SetItemHeight set one.
            if (m_owner->m_itemHeight > 0)
                return QSize(-1, m_owner->m_itemHeight);
            return QVariant();
        default:
            return QVariant();
        }
    }

    QModelIndex indexOf(int32_t slot) const
    {
        // The item's row in the store is its row in the model, so the index is built without a
        // search.
        return slot >= 0 ? createIndex(m_owner->m_store.item(slot).row, 0, quintptr(slot)) : QModelIndex();
    }
    static int32_t slotOf(const QModelIndex &index) { return int32_t(index.internalId()); }

    // The store changes inside these, so the views hear of it in step.
    template <class Change>
    void insertRows(int32_t parent, int first, int last, Change &&change)
    {
        // beginInsertRows must come before the store changes and endInsertRows after them;
        // otherwise views would read rows that do not match.
        beginInsertRows(indexOf(parent), first, last);
        change();
        endInsertRows();
    }
    template <class Change>
    void removeRows(int32_t parent, int first, int last, Change &&change)
    {
        beginRemoveRows(indexOf(parent), first, last);
        change();
        endRemoveRows();
    }
    template <class Change>
    void reset(Change &&change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    void changed(int32_t slot)
    {
        const QModelIndex index = indexOf(slot);
        // Only this one cell is repainted; the rows and their count stay as they are.
        emit dataChanged(index, index);
    }

private:
    CTreeCtrl *m_owner;
};

// Draws the model and gives CTreeCtrl the icon and label rectangles and the row height the style
// would use, plus access to the protected indexBelow and indexAbove.
class TreeView : public RoutedView<QTreeView>
{
public:
    explicit TreeView(CTreeCtrl *owner) : RoutedView<QTreeView>(owner, owner, owner)
    {
        // A hidden header and single selection give one unlabelled column with at most one
        // selected item, which GetSelectedItem relies on.
        setHeaderHidden(true);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        setDragEnabled(false);
        setExpandsOnDoubleClick(true);
    }

    QRect decorationRect(const QModelIndex &index) const
    {
        // An item without an icon gets an empty decoration rectangle, which HitTest and
        // CreateDragImage then skip.
        if (!index.data(Qt::DecorationRole).isValid())
            return QRect();
        const QStyleOptionViewItem option = itemOption(index);
        return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    }
    // The text itself, not the room right of it.
    QRect textRect(const QModelIndex &index) const
    {
        const QStyleOptionViewItem option = itemOption(index);
        QRect rect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
        const QVariant bold = index.data(Qt::FontRole);
        // Bold items are measured in their bold font, which is wider.
        const QFont font = bold.isValid() ? bold.value<QFont>() : this->font();
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        // The style's text rectangle runs to the row's right edge, so it is clipped to the text's
        // width plus the margin on both sides; with a margin metric of 2 the margin is 3, and a
        // 40-pixel label gives 46 pixels.
        rect.setWidth(qMin(rect.width(), QFontMetrics(font).horizontalAdvance(index.data().toString()) + 2 * margin));
        return rect;
    }
    int defaultRowHeight() const
    {
        // Example: a 13-pixel font with 16-pixel icons gives 18.
        const int icon = iconSize().isValid() ? iconSize().height() : 16;
        return qMax(fontMetrics().height(), icon) + 2;
    }
    QModelIndex below(const QModelIndex &index) const { return indexBelow(index); }
    QModelIndex above(const QModelIndex &index) const { return indexAbove(index); }
};

// ---------------------------------------------------------------------------

CTreeCtrl::CTreeCtrl(QWidget *parent, DWORD style)
    : ItemControl(parent, style), m_model(new TreeModel(this)), m_view(new TreeView(this))
{
    // The model must be set before selectionModel() is used below, because setModel is what
    // creates the selection model.
    m_view->setModel(m_model);
    auto *layout = new QHBoxLayout(this);
    // Zero margins let the view fill the whole control.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focus given to the control passes on to the view, which handles the keys.
    setFocusProxy(m_view);
    setFocusPolicy(Qt::StrongFocus);

    // The view may move its current item without selecting it (on getting
    // the focus); only a change of the selected item is news.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_quiet)
            return;
        const HTREEITEM now = GetSelectedItem();
        // The comparison is with the item last reported, not with the view's old selection, so
        // reselecting the same item stays silent; after that item is deleted, itemOld is 0.
        if (now == m_lastSelected)
            return;
        TreeViewNotify n;
        n.itemOld = m_lastSelected;
        n.itemNew = now;
        // m_selectAction is TVC_BYMOUSE or TVC_BYKEYBOARD only while an input handler runs
        // Default(), and TVC_UNKNOWN otherwise.
        n.action = m_selectAction;
        // This is stored before the emit, so a handler that selects again is compared against the
        // new item.
        m_lastSelected = now;
        emit selChanged(n);
    });
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        // Expansions made during quiet changes are not reported.
        if (!m_quiet)
            emit itemExpanded(handleAt(slotAt(index)), TVE_EXPAND);
    });
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (!m_quiet)
            emit itemExpanded(handleAt(slotAt(index)), TVE_COLLAPSE);
    });
    connect(&m_editTimer, &QTimer::timeout, this, [this] {
        // The armed item may have been deleted since the timer started; isValid refuses its stale
        // handle.
        if (isValid(m_editTimerItem))
            EditLabel(m_editTimerItem);
    });
    applyStyle();
}

CTreeCtrl::~CTreeCtrl()
{
    // Raised before the view goes, so selection or expansion signals during teardown emit nothing.
    m_quiet = true;
    // The view goes while the items it shows are still here.
    delete m_view;
    delete m_model;
}

void CTreeCtrl::applyStyle()
{
    // Of the style bits, only TVS_LINESATROOT is read here: it decides whether top-level items get
    // expand buttons.
    m_view->setRootIsDecorated(m_style & TVS_LINESATROOT);
    m_view->setItemsExpandable(true);
    // Icons take the normal image list's size, or 16 by 16 without a list; SetImageList calls this
    // again.
    m_view->setIconSize(m_images ? m_images->GetImageSize() : QSize(16, 16));
}

int32_t CTreeCtrl::parentSlot(HTREEITEM parent) const
{
    // Any other handle goes through slotOf, so a stale one gives kNone and the caller fails.
    return parent == TVI_ROOT || parent == 0 ? TreeStore::kTop : slotOf(parent);
}

QModelIndex CTreeCtrl::indexOf(int32_t slot) const
{
    return m_model->indexOf(slot);
}

int32_t CTreeCtrl::slotAt(const QModelIndex &index) const
{
    return index.isValid() ? TreeModel::slotOf(index) : TreeStore::kTop;
}

void CTreeCtrl::itemChanged(int32_t slot)
{
    m_model->changed(slot);
}

// ---- items -----------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(const QString &text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after)
{
    const int32_t parentAt = parentSlot(parent);
    if (parentAt == TreeStore::kNone)
        return 0;
    const std::vector<int32_t> &siblings = m_store.children(parentAt);
    // The default row is past the last child, which also covers TVI_LAST and an `after` that is
    // stale or sits under another parent.
    qsizetype row = qsizetype(siblings.size());
    if (after == TVI_FIRST) {
        row = 0;
    } else if (after == TVI_SORT) {
        // Example: with siblings apple, Banana, cherry, inserting banana passes apple and the
        // equal Banana, stops at cherry and lands at row 2, so equal labels go after the ones
        // already there.
        row = 0;
        while (size_t(row) < siblings.size() &&
               m_store.item(siblings[size_t(row)]).label.compare(text, Qt::CaseInsensitive) <= 0)
            ++row;
    } else if (after != TVI_LAST) {
        const int32_t sibling = slotOf(after);
        if (sibling >= 0 && m_store.item(sibling).parent == parentAt)
            row = m_store.item(sibling).row + 1;
    }

    // A stale parent has already returned above, so it uses up no handle.
    const int32_t slot = newItem(text, image, selectedImage);
    if (slot == TreeStore::kNone)
        return 0;
    // Quiet, so the view's reaction to the new row emits no selChanged or itemExpanded.
    m_quiet = true;
    m_model->insertRows(parentAt, int(row), int(row), [&] { m_store.link(parentAt, row, {slot}); });
    m_quiet = false;
    return handleAt(slot);
}

int32_t CTreeCtrl::newItem(const QString &text, int image, int selectedImage)
{
    const HTREEITEM handle = nextHandle();
    return handle ? m_store.create(handle, text, image, selectedImage) : TreeStore::kNone;
}

HTREEITEM CTreeCtrl::InsertItem(const QString &text, HTREEITEM parent, HTREEITEM after)
{
    // Both images default to index 0.
    return InsertItem(text, 0, 0, parent, after);
}

QVector<HTREEITEM> CTreeCtrl::AppendItems(const QVector<NewItem> &items)
{
    // Every entry starts at 0, which stays for items skipped for a stale parent and for all items
    // after the handles run out.
    QVector<HTREEITEM> handles(items.size(), 0);
    m_store.reserve(size_t(items.size()));
    // The children of each parent go in at once, in the order given. A
    // parent made in this same call is not in the tree yet: its children
    // are linked first and come in with it.
    std::vector<int32_t> parents;
    QHash<int32_t, std::vector<int32_t>> children;
    HTREEITEM firstMade = 0;
    // Items are made in order, so their handles follow the order of the input.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const NewItem &wanted = items[i];
        // A parent made earlier in this call already has a slot and resolves; one made later does
        // not yet, so the item is skipped.
        const int32_t parent = parentSlot(wanted.parent);
        if (parent == TreeStore::kNone)
            continue;
        // The normal image also serves as the selected image.
        const int32_t slot = newItem(wanted.text, wanted.image, wanted.image);
        if (slot == TreeStore::kNone)
            break;
        handles[i] = handleAt(slot);
        if (!firstMade)
            firstMade = handles[i];
        std::vector<int32_t> &siblings = children[parent];
        // The first child seen for a parent also records that parent, which keeps parents in
        // first-seen order.
        if (siblings.empty())
            parents.push_back(parent);
        siblings.push_back(slot);
    }
    // Handles only grow: the parents made here are those from the first on.
    const auto made = [&](int32_t parent) { return firstMade && handleAt(parent) >= firstMade; };
    // Example: A at the top, B under A and C at the top give parents top and A; A was made here,
    // so B is linked into A now without any model notice, and one insertRows at the top then
    // brings in A and C, with B under A.
    for (const int32_t parent : parents)
        if (made(parent))
            m_store.link(parent, 0, children.value(parent));
    m_quiet = true;
    for (const int32_t parent : parents) {
        if (made(parent))
            continue;
        const std::vector<int32_t> &added = children[parent];
        // New rows go after the children the parent already has.
        const int first = int(m_store.children(parent).size());
        // One insertRows per parent that already existed, however many items it gets.
        m_model->insertRows(parent, first, first + int(added.size()) - 1,
                            [&] { m_store.link(parent, first, added); });
    }
    m_quiet = false;
    return handles;
}

void CTreeCtrl::removeChildren(int32_t parent, qsizetype row, qsizetype count)
{
    std::vector<int32_t> taken;
    m_quiet = true;
    // unlink runs inside the removal brackets; release comes after, once the views no longer hold
    // the rows.
    m_model->removeRows(parent, int(row), int(row + count - 1), [&] { taken = m_store.unlink(parent, row, count); });
    m_quiet = false;
    for (const int32_t slot : taken)
        m_store.release(slot, [this](HTREEITEM handle) {
            m_itemData.remove(handle);
            if (m_dropTarget == handle)
                m_dropTarget = 0;
            if (m_lastSelected == handle)
                m_lastSelected = 0;
        });
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM handle)
{
    if (handle == TVI_ROOT)
        return DeleteAllItems();
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    // An open editor on the item or on anything below it is cancelled before the item goes.
    const int32_t editing = slotOf(m_editItem);
    if (GetEditControl() && editing >= 0 && m_store.within(editing, slot))
        finishLabelEdit(false);
    // The selection moves off the doomed items first, and says so.
    const int32_t current = slotOf(GetSelectedItem());
    const TreeStore::Item &item = m_store.item(slot);
    if (current >= 0 && m_store.within(current, slot)) {
        // The new selection is the next sibling, else the previous one, else the parent;
        // SelectItem runs outside quiet mode, so selChanged is emitted.
        int32_t next = m_store.childAt(item.parent, item.row + 1);
        if (next == TreeStore::kNone)
            next = item.row > 0 ? m_store.childAt(item.parent, item.row - 1) : item.parent;
        SelectItem(handleAt(next));
    }
    removeChildren(item.parent, item.row, 1);
    return TRUE;
}

BOOL CTreeCtrl::DeleteChildren(HTREEITEM handle)
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    // below leaves out the item itself, which stays.
    const auto below = [this, slot](int32_t other) { return other >= 0 && other != slot && m_store.within(other, slot); };
    if (GetEditControl() && below(slotOf(m_editItem)))
        finishLabelEdit(false);
    // The selection moves to the item itself and is reported through selChanged.
    if (below(slotOf(GetSelectedItem())))
        SelectItem(handle);
    const qsizetype count = qsizetype(m_store.children(slot).size());
    // With no children nothing is removed, so the model never gets an empty row range.
    if (count > 0)
        removeChildren(slot, 0, count);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // Any open edit is cancelled before its item goes.
    finishLabelEdit(false);
    m_quiet = true;
    // A reset replaces all rows at once, with no removal per item.
    m_model->reset([this] { m_store.clear(); });
    m_quiet = false;
    // No item survives, so every record kept per item is cleared.
    m_itemData.clear();
    m_dropTarget = 0;
    m_lastSelected = 0;
    return TRUE;
}

// ---- navigation ------------------------------------------------------------

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return handleAt(m_store.childAt(TreeStore::kTop, 0));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM handle) const
{
    const int32_t slot = slotOf(handle);
    return slot >= 0 ? handleAt(m_store.item(slot).parent) : 0;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM handle) const
{
    if (handle == TVI_ROOT || handle == 0)
        return GetRootItem();
    const int32_t slot = slotOf(handle);
    return slot >= 0 ? handleAt(m_store.childAt(slot, 0)) : 0;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM handle) const
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return 0;
    const TreeStore::Item &item = m_store.item(slot);
    return handleAt(m_store.childAt(item.parent, item.row + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM handle) const
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return 0;
    const TreeStore::Item &item = m_store.item(slot);
    return handleAt(m_store.childAt(item.parent, item.row - 1));
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    // A point just inside the viewport's top-left corner falls on the topmost row shown; when no
    // row is there, the first top-level item is returned.
    const QModelIndex top = m_view->indexAt(QPoint(1, 1));
    return top.isValid() ? handleAt(slotAt(top)) : GetRootItem();
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM handle) const
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return 0;
    // indexBelow follows the view's expansion, so rows inside collapsed branches are skipped.
    const QModelIndex next = m_view->below(indexOf(slot));
    return next.isValid() ? handleAt(slotAt(next)) : 0;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM handle) const
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return 0;
    const QModelIndex previous = m_view->above(indexOf(slot));
    return previous.isValid() ? handleAt(slotAt(previous)) : 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    // Single selection means the first selected index is the only one.
    return selected.isEmpty() ? 0 : handleAt(slotAt(selected.first()));
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM handle, UINT code) const
{
    switch (code) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(handle);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(handle);
    case TVGN_PARENT:
        return GetParentItem(handle);
    case TVGN_CHILD:
        return GetChildItem(handle);
    case TVGN_FIRSTVISIBLE:
        return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE:
        return GetNextVisibleItem(handle);
    case TVGN_PREVIOUSVISIBLE:
        return GetPrevVisibleItem(handle);
    case TVGN_DROPHILITE:
        // The drop target comes from m_dropTarget, not from a search of the store.
        return m_dropTarget;
    case TVGN_CARET:
        return GetSelectedItem();
    default:
        return 0;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM handle) const
{
    const int32_t slot = slotOf(handle);
    return slot >= 0 && !m_store.children(slot).empty() ? TRUE : FALSE;
}

// ---- item properties -------------------------------------------------------

QString CTreeCtrl::GetItemText(HTREEITEM handle) const
{
    const int32_t slot = slotOf(handle);
    return slot >= 0 ? m_store.item(slot).label : QString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM handle, const QString &text)
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    m_store.item(slot).label = text;
    itemChanged(slot);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const
{
    // Items without an entry, and stale handles, give 0.
    return isValid(handle) ? m_itemData.value(handle, 0) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data)
{
    if (!isValid(handle))
        return FALSE;
    // Storing 0 removes the entry, so only items with data take room in the hash; 0 and no data
    // read the same.
    if (data)
        m_itemData.insert(handle, data);
    else
        m_itemData.remove(handle);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM handle, int &image, int &selectedImage) const
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    image = m_store.item(slot).image;
    selectedImage = m_store.item(slot).selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM handle, int image, int selectedImage)
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    TreeStore::Item &item = m_store.item(slot);
    // Image indexes are kept in 16 bits.
    item.image = int16_t(image);
    item.selectedImage = int16_t(selectedImage);
    itemChanged(slot);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM handle, UINT mask) const
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return 0;
    // The stored bits are joined with selection and expansion read from the view, then masked.
    UINT state = m_store.item(slot).state;
    const QModelIndex index = indexOf(slot);
    if (m_view->selectionModel()->isSelected(index))
        state |= TVIS_SELECTED;
    if (m_view->isExpanded(index))
        state |= TVIS_EXPANDED;
    return state & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM handle, UINT state, UINT mask)
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    const QModelIndex index = indexOf(slot);
    // Selection and expansion are handed to the view and not stored.
    if (mask & TVIS_SELECTED)
        m_view->selectionModel()->select(index, state & TVIS_SELECTED ? QItemSelectionModel::Select
                                                                      : QItemSelectionModel::Deselect);
    if (mask & TVIS_EXPANDED)
        m_view->setExpanded(index, state & TVIS_EXPANDED);
    // Only the stored bits change the item; for example, state TVIS_BOLD with mask TVIS_BOLD |
    // TVIS_CUT clears both bits and then sets bold.
    const UINT own = mask & kStoredStates;
    if (own) {
        TreeStore::Item &item = m_store.item(slot);
        item.state = uint16_t((item.state & ~own) | (state & own));
        // m_dropTarget follows the flag, so GetDropHilightItem agrees with this state; clearing
        // the flag on another item leaves the target alone.
        if (own & TVIS_DROPHILITED) {
            if (state & TVIS_DROPHILITED)
                m_dropTarget = handle;
            else if (m_dropTarget == handle)
                m_dropTarget = 0;
        }
        itemChanged(slot);
    }
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM handle, UINT code)
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    const QModelIndex index = indexOf(slot);
    // Only the low two bits pick the action, and 0 fails; a real change emits itemExpanded,
    // because nothing here is quiet.
    switch (code & 3) {
    case TVE_EXPAND:
        m_view->setExpanded(index, true);
        break;
    case TVE_COLLAPSE:
        m_view->setExpanded(index, false);
        break;
    case TVE_TOGGLE:
        m_view->setExpanded(index, !m_view->isExpanded(index));
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM handle)
{
    if (handle == 0) {
        // Clearing both the current index and the selection makes selChanged report the old item
        // and 0.
        m_view->setCurrentIndex(QModelIndex());
        m_view->clearSelection();
        return TRUE;
    }
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    // Windows opens the way to the selected item.
    for (int32_t p = m_store.item(slot).parent; p >= 0; p = m_store.item(p).parent)
        m_view->setExpanded(indexOf(p), true);
    // ClearAndSelect makes the item current and the only one selected in one step, which emits
    // selChanged through the constructor's handler.
    const QModelIndex index = indexOf(slot);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
    return TRUE;
}

BOOL CTreeCtrl::Select(HTREEITEM handle, UINT code)
{
    switch (code) {
    case TVGN_CARET:
        return SelectItem(handle);
    case TVGN_DROPHILITE:
        return SelectDropTarget(handle);
    case TVGN_FIRSTVISIBLE: {
        const int32_t slot = slotOf(handle);
        if (slot < 0)
            return FALSE;
        // Scrolls the item to the top without opening its ancestors or selecting it.
        m_view->scrollTo(indexOf(slot), QAbstractItemView::PositionAtTop);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM handle)
{
    // 0 is accepted and only clears the old target.
    if (handle && !isValid(handle))
        return FALSE;
    if (m_dropTarget && m_dropTarget != handle)
        SetItemState(m_dropTarget, 0, TVIS_DROPHILITED);
    if (handle)
        SetItemState(handle, TVIS_DROPHILITED, TVIS_DROPHILITED);
    // Set again here, so the target is right for 0 as well.
    m_dropTarget = handle;
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM handle)
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return FALSE;
    // Every ancestor is expanded, as in SelectItem, but nothing is selected.
    for (int32_t p = m_store.item(slot).parent; p >= 0; p = m_store.item(p).parent)
        m_view->setExpanded(indexOf(p), true);
    m_view->scrollTo(indexOf(slot));
    return TRUE;
}

// ---- geometry --------------------------------------------------------------

QRect CTreeCtrl::labelRect(const QModelIndex &index) const
{
    return m_view->textRect(index);
}

QRect CTreeCtrl::iconRect(const QModelIndex &index) const
{
    return m_view->decorationRect(index);
}

HTREEITEM CTreeCtrl::HitTest(QPoint point, UINT *flags) const
{
    // The point arrives in control coordinates and is mapped into the viewport, where the view's
    // rows are measured.
    const QPoint p = m_view->viewport()->mapFrom(this, point);
    if (flags)
        *flags = TVHT_NOWHERE;
    // Points off the viewport, such as on the frame or a scroll bar, hit no item.
    if (!m_view->viewport()->rect().contains(p))
        return 0;
    const QModelIndex index = m_view->indexAt(p);
    if (!index.isValid())
        return 0;
    if (flags) {
        const QRect cell = m_view->visualRect(index);
        const QRect label = labelRect(index);
        // The icon is tested first, then the label, then the indent left of the cell, then the
        // space right of the label; anything left over, such as the gap between icon and text,
        // counts as the label.
        if (iconRect(index).contains(p))
            *flags = TVHT_ONITEMICON;
        else if (label.contains(p))
            *flags = TVHT_ONITEMLABEL;
        else if (p.x() < cell.left())
            *flags = TVHT_ONITEMINDENT;
        else if (p.x() > label.right())
            *flags = TVHT_ONITEMRIGHT;
        else
            *flags = TVHT_ONITEMLABEL;
    }
    return handleAt(slotAt(index));
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM handle, QRect *rect, BOOL textOnly) const
{
    const int32_t slot = slotOf(handle);
    if (slot < 0 || !rect)
        return FALSE;
    const QModelIndex index = indexOf(slot);
    QRect r = textOnly ? labelRect(index) : m_view->visualRect(index);
    // A whole-row rectangle starts at the viewport's left edge, so it takes in the indentation.
    if (!textOnly)
        r.setLeft(0);
    *rect = QRect(m_view->viewport()->mapTo(this, r.topLeft()), r.size());
    // An item inside a collapsed branch has an invalid rectangle; *rect is still written, but
    // FALSE comes back.
    return r.isValid() ? TRUE : FALSE;
}

CImageList *CTreeCtrl::CreateDragImage(HTREEITEM handle)
{
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return nullptr;
    const QModelIndex index = indexOf(slot);
    const QRect icon = iconRect(index);
    const QRect label = labelRect(index);
    const QRect bounds = icon.isValid() ? icon.united(label) : label;
    if (bounds.isEmpty())
        return nullptr;
    const TreeStore::Item &item = m_store.item(slot);
    QPixmap picture(bounds.size());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // Positions are shifted by the bounds' top-left, so the picture starts at the icon or at
        // the label.
        if (icon.isValid() && m_images)
            painter.drawPixmap(icon.topLeft() - bounds.topLeft(), m_images->pixmap(item.image));
        painter.setFont(font());
        painter.drawText(label.translated(-bounds.topLeft()), Qt::AlignCenter, item.label);
    }
    // The caller owns the new list.
    auto *list = new CImageList;
    list->Create(bounds.width(), bounds.height(), ILC_COLOR32 | ILC_MASK, 1, 1);
    list->Add(picture);
    return list;
}

CImageList *CTreeCtrl::SetImageList(CImageList *list, int type)
{
    CImageList *old = nullptr;
    if (type == TVSIL_NORMAL) {
        old = m_images;
        m_images = list;
    } else if (type == TVSIL_STATE) {
        old = m_stateImages;
        m_stateImages = list;
    } else {
        return nullptr;
    }
    applyStyle();
    // Rows are laid out again, because the icon size, and with it the row heights, may change.
    m_view->doItemsLayout();
    return old;
}

CImageList *CTreeCtrl::GetImageList(int type) const
{
    return type == TVSIL_NORMAL ? m_images : type == TVSIL_STATE ? m_stateImages : nullptr;
}

int CTreeCtrl::GetItemHeight() const
{
    return m_itemHeight > 0 ? m_itemHeight : m_view->defaultRowHeight();
}

int CTreeCtrl::SetItemHeight(int height)
{
    const int old = GetItemHeight();
    // Any height of 0 or less restores the default: SetItemHeight(0) stores -1, and later reads
    // give defaultRowHeight().
    m_itemHeight = height > 0 ? height : -1;
    // Rows of one set height need no size asked of each item, nor a height
    // kept for each row shown.
    m_view->setUniformRowHeights(m_itemHeight > 0);
    m_view->doItemsLayout();
    return old;
}

// ---- label editing ---------------------------------------------------------

CEdit *CTreeCtrl::EditLabel(HTREEITEM handle)
{
    endPendingEdit();
    const int32_t slot = slotOf(handle);
    if (slot < 0)
        return nullptr;
    // The item is scrolled into view first, so its label rectangle is real.
    EnsureVisible(handle);
    QRect rect = labelRect(indexOf(slot));
    // The editor is 20 pixels wider than the text and at least 80 wide; a 46-pixel label gets 80,
    // and a 100-pixel one gets 120.
    rect.setWidth(qMax(rect.width() + 20, 80));
    m_editItem = handle;
    // The callback emits beginLabelEdit and hands back the handler's result; when openEditor gives
    // no editor, m_editItem is cleared below.
    CEdit *editor = openEditor(m_view->viewport(), rect, m_store.item(slot).label, [this, handle] {
        TreeLabelEdit begin;
        begin.hItem = handle;
        begin.text = GetItemText(handle);
        begin.hasText = true;
        emit beginLabelEdit(begin);
        return begin.result;
    });
    if (!editor)
        m_editItem = 0;
    return editor;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    if (!GetEditControl())
        return FALSE;
    // cancel is inverted: finishing with true keeps the edited text.
    finishLabelEdit(!cancel);
    return TRUE;
}

QWidget *CTreeCtrl::itemView() const
{
    return m_view;
}

void CTreeCtrl::labelEditEnded(bool accepted, const QString &text)
{
    TreeLabelEdit end;
    end.hItem = m_editItem;
    end.hasText = accepted;
    end.text = text;
    emit endLabelEdit(end);
    // The text is kept only when the handler set result TRUE, and the handler may change end.text
    // before that.
    if (accepted && end.result)
        SetItemText(end.hItem, end.text);
    m_editItem = 0;
}

// ---- raw input -------------------------------------------------------------

void CTreeCtrl::OnLButtonDown(UINT, QPoint point)
{
    m_editTimer.stop();
    UINT where = 0;
    // Kept for the drag test in OnMouseMove and the click test in OnLButtonUp.
    m_pressItem = HitTest(point, &where);
    // The second argument is true only for a press on the label of the item already selected.
    pressAt(point, m_pressItem && m_pressItem == GetSelectedItem() && (where & TVHT_ONITEMLABEL));
    // Any selection change made by Default() is reported as made by mouse; the action is reset
    // right after.
    m_selectAction = TVC_BYMOUSE;
    Default();
    m_selectAction = TVC_UNKNOWN;
}

void CTreeCtrl::OnMouseMove(UINT nFlags, QPoint point)
{
    if (m_dragging)
        return; // the drag's owner follows the mouse now
    // A drag starts only from a press on an item, and only when TVS_DISABLEDRAGDROP is not set;
    // the move is then not passed to the view.
    if (m_pressItem && !(m_style & TVS_DISABLEDRAGDROP) && moveStartsDrag(nFlags, point)) {
        TreeViewNotify n;
        n.itemNew = m_pressItem;
        n.ptDrag = pressPoint();
        emit beginDrag(n);
        return;
    }
    Default();
}

void CTreeCtrl::OnLButtonUp(UINT, QPoint point)
{
    // The view handles the release first; m_pressItem is cleared whatever follows.
    Default();
    const HTREEITEM pressed = m_pressItem;
    m_pressItem = 0;
    if (releaseEndsDrag())
        return;
    const HTREEITEM item = HitTest(point);
    // Editing is armed only when release and press hit the same item, and the armed item is then
    // this one.
    if (releaseArmsEdit(item == pressed, TVS_EDITLABELS))
        m_editTimerItem = item;
    TreeViewNotify n;
    // click is emitted even when no item is hit, with itemNew 0.
    n.itemNew = item;
    n.ptDrag = point;
    emit click(n);
}

void CTreeCtrl::OnLButtonDblClk(UINT, QPoint point)
{
    // The second click stops any armed edit, so a double click never opens the editor.
    m_editTimer.stop();
    m_selectAction = TVC_BYMOUSE;
    Default();
    m_selectAction = TVC_UNKNOWN;
    TreeViewNotify n;
    n.itemNew = HitTest(point);
    n.ptDrag = point;
    emit dblClick(n);
}

// A right click does not select in a Windows tree; the handler decides.
void CTreeCtrl::OnRButtonDown(UINT, QPoint point)
{
    // Any armed edit is stopped here, as it is for the other presses.
    m_editTimer.stop();
    TreeViewNotify n;
    n.itemNew = HitTest(point);
    n.ptDrag = point;
    emit rightClick(n);
}

void CTreeCtrl::OnKeyDown(UINT nChar, UINT, UINT nFlags)
{
    // keyDown goes out before the view acts on the key, and a selection the key moves is reported
    // as made by keyboard.
    emit keyDown(nChar, nFlags);
    m_selectAction = TVC_BYKEYBOARD;
    Default();
    m_selectAction = TVC_UNKNOWN;
}
