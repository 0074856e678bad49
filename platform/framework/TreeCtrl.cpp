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
#include <QTreeWidget>

namespace {

constexpr UINT kStoredStates = TVIS_CUT | TVIS_DROPHILITED | TVIS_BOLD | TVIS_STATEIMAGEMASK;

// Handles are numbered for the whole program and never reused.
HTREEITEM nextHandle()
{
    static HTREEITEM next = 1;
    if (next >= TVI_ROOT)
        return 0;
    return next++;
}

} // namespace

class TreeItem : public QTreeWidgetItem
{
public:
    explicit TreeItem(HTREEITEM handle) : handle(handle) {}

    // The label is held here rather than in the item's table of roles,
    // which costs two allocations an item: a map has tens of thousands.
    void setData(int column, int role, const QVariant &value) override
    {
        if (column != 0 || (role != Qt::DisplayRole && role != Qt::EditRole)) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        label = value.toString();
        emitDataChanged();
    }

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return column == 0 ? QVariant(label) : QTreeWidgetItem::data(column, role);
        // The control is asked through the view rather than kept in every
        // item: a map has tens of thousands of them.
        const CTreeCtrl *owner = treeWidget() ? static_cast<const CTreeCtrl *>(treeWidget()->parentWidget()) : nullptr;
        if (!owner)
            return QTreeWidgetItem::data(column, role);
        switch (role) {
        case Qt::DecorationRole: {
            const CImageList *list = owner->m_images;
            if (!list)
                return QVariant();
            const QPixmap normal = list->pixmap(image);
            if (normal.isNull())
                return QVariant();
            QIcon icon(normal);
            const QPixmap selected = list->pixmap(selectedImage);
            if (selectedImage != image && !selected.isNull())
                icon.addPixmap(selected, QIcon::Selected);
            return icon;
        }
        case Qt::BackgroundRole:
            if (state & TVIS_DROPHILITED)
                return QApplication::palette().highlight();
            return QVariant();
        case Qt::ForegroundRole:
            if (state & TVIS_DROPHILITED)
                return QApplication::palette().highlightedText();
            return QVariant();
        case Qt::FontRole:
            if (state & TVIS_BOLD) {
                QFont font = owner->font();
                font.setBold(true);
                return font;
            }
            return QVariant();
        case Qt::SizeHintRole:
            if (owner->m_itemHeight > 0)
                return QSize(-1, owner->m_itemHeight);
            return QVariant();
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

    void changed() { emitDataChanged(); }

    const HTREEITEM handle;
    QString label;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
};

class TreeView : public RoutedView<QTreeWidget>
{
public:
    explicit TreeView(CTreeCtrl *owner) : RoutedView<QTreeWidget>(owner, owner, owner)
    {
        setHeaderHidden(true);
        setColumnCount(1);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        setDragEnabled(false);
        setExpandsOnDoubleClick(true);
    }

    QRect decorationRect(QTreeWidgetItem *item) const
    {
        const QModelIndex index = indexFromItem(item);
        if (!index.data(Qt::DecorationRole).isValid())
            return QRect();
        const QStyleOptionViewItem option = itemOption(index);
        return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    }
    // The text itself, not the room right of it.
    QRect textRect(QTreeWidgetItem *item) const
    {
        const QModelIndex index = indexFromItem(item);
        const QStyleOptionViewItem option = itemOption(index);
        QRect rect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
        const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : this->font();
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        rect.setWidth(qMin(rect.width(), QFontMetrics(font).horizontalAdvance(item->text(0)) + 2 * margin));
        return rect;
    }
    int defaultRowHeight() const
    {
        const int icon = iconSize().isValid() ? iconSize().height() : 16;
        return qMax(fontMetrics().height(), icon) + 2;
    }

};

// ---------------------------------------------------------------------------

CTreeCtrl::CTreeCtrl(QWidget *parent, DWORD style) : ItemControl(parent, style), m_view(new TreeView(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    setFocusPolicy(Qt::StrongFocus);

    // The view may move its current item without selecting it (on getting
    // the focus); only a change of the selected item is news.
    connect(m_view, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_quiet)
            return;
        const HTREEITEM now = GetSelectedItem();
        if (now == m_lastSelected)
            return;
        TreeViewNotify n;
        n.itemOld = m_lastSelected;
        n.itemNew = now;
        n.action = m_selectAction;
        m_lastSelected = now;
        emit selChanged(n);
    });
    connect(m_view, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!m_quiet)
            emit itemExpanded(handleOf(item), TVE_EXPAND);
    });
    connect(m_view, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!m_quiet)
            emit itemExpanded(handleOf(item), TVE_COLLAPSE);
    });
    connect(&m_editTimer, &QTimer::timeout, this, [this] {
        if (isValid(m_editTimerItem))
            EditLabel(m_editTimerItem);
    });
    applyStyle();
}

CTreeCtrl::~CTreeCtrl()
{
    m_quiet = true;
}

void CTreeCtrl::applyStyle()
{
    m_view->setRootIsDecorated(m_style & TVS_LINESATROOT);
    m_view->setItemsExpandable(true);
    m_view->setIconSize(m_images ? m_images->GetImageSize() : QSize(16, 16));
}

HTREEITEM CTreeCtrl::handleOf(const QTreeWidgetItem *item) const
{
    return item ? static_cast<const TreeItem *>(item)->handle : 0;
}

// ---- items -----------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(const QString &text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after)
{
    QTreeWidgetItem *parentItem = nullptr;
    if (parent == TVI_ROOT || parent == 0)
        parentItem = m_view->invisibleRootItem();
    else if (TreeItem *p = itemOf(parent))
        parentItem = p;
    else
        return 0;

    int index = parentItem->childCount();
    if (after == TVI_FIRST) {
        index = 0;
    } else if (after == TVI_SORT) {
        index = 0;
        while (index < parentItem->childCount() &&
               parentItem->child(index)->text(0).compare(text, Qt::CaseInsensitive) <= 0)
            ++index;
    } else if (after != TVI_LAST) {
        TreeItem *sibling = itemOf(after);
        if (sibling && sibling->parent() == (parentItem == m_view->invisibleRootItem() ? nullptr : parentItem))
            index = parentItem->indexOfChild(sibling) + 1;
    }

    TreeItem *item = newItem(text, image, selectedImage);
    if (!item)
        return 0;
    m_quiet = true;
    parentItem->insertChild(index, item);
    m_quiet = false;
    return item->handle;
}

TreeItem *CTreeCtrl::newItem(const QString &text, int image, int selectedImage)
{
    const HTREEITEM handle = nextHandle();
    if (!handle)
        return nullptr;
    auto *item = new TreeItem(handle);
    item->label = text;
    item->image = image;
    item->selectedImage = selectedImage;
    m_items.insert(handle, item);
    return item;
}

HTREEITEM CTreeCtrl::InsertItem(const QString &text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(text, 0, 0, parent, after);
}

QVector<HTREEITEM> CTreeCtrl::AppendItems(const QVector<NewItem> &items)
{
    QVector<HTREEITEM> handles(items.size(), 0);
    // The children of each parent go in at once, in the order given.
    QList<QTreeWidgetItem *> parents;
    QHash<QTreeWidgetItem *, QList<QTreeWidgetItem *>> children;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const NewItem &wanted = items[i];
        QTreeWidgetItem *parent = nullptr;
        if (wanted.parent == TVI_ROOT || wanted.parent == 0)
            parent = m_view->invisibleRootItem();
        else if (TreeItem *p = itemOf(wanted.parent))
            parent = p;
        else
            continue;
        TreeItem *item = newItem(wanted.text, wanted.image, wanted.image);
        if (!item)
            break;
        handles[i] = item->handle;
        QList<QTreeWidgetItem *> &siblings = children[parent];
        if (siblings.isEmpty())
            parents.append(parent);
        siblings.append(item);
    }
    m_quiet = true;
    for (QTreeWidgetItem *parent : std::as_const(parents))
        parent->addChildren(children.value(parent));
    m_quiet = false;
    return handles;
}

void CTreeCtrl::forget(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    const HTREEITEM handle = handleOf(item);
    m_items.remove(handle);
    m_itemData.remove(handle);
    if (m_dropTarget == handle)
        m_dropTarget = 0;
    if (m_lastSelected == handle)
        m_lastSelected = 0;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM handle)
{
    if (handle == TVI_ROOT)
        return DeleteAllItems();
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    auto within = [item](QTreeWidgetItem *other) {
        for (; other; other = other->parent())
            if (other == item)
                return true;
        return false;
    };
    if (GetEditControl() && within(itemOf(m_editItem)))
        finishLabelEdit(false);
    // The selection moves off the doomed items first, and says so.
    QTreeWidgetItem *current = itemOf(GetSelectedItem());
    if (current && within(current)) {
        QTreeWidgetItem *parent = item->parent() ? item->parent() : m_view->invisibleRootItem();
        const int at = parent->indexOfChild(item);
        QTreeWidgetItem *next = parent->child(at + 1);
        if (!next)
            next = at > 0 ? parent->child(at - 1) : item->parent();
        SelectItem(handleOf(next));
    }
    forget(item);
    m_quiet = true;
    delete item;
    m_quiet = false;
    return TRUE;
}

BOOL CTreeCtrl::DeleteChildren(HTREEITEM handle)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    auto below = [item](QTreeWidgetItem *other) {
        for (other = other ? other->parent() : nullptr; other; other = other->parent())
            if (other == item)
                return true;
        return false;
    };
    if (GetEditControl() && below(itemOf(m_editItem)))
        finishLabelEdit(false);
    if (below(itemOf(GetSelectedItem())))
        SelectItem(handle);
    m_quiet = true;
    const QList<QTreeWidgetItem *> children = item->takeChildren();
    m_quiet = false;
    for (QTreeWidgetItem *child : children)
        forget(child);
    m_quiet = true;
    qDeleteAll(children);
    m_quiet = false;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    finishLabelEdit(false);
    m_quiet = true;
    m_view->clear();
    m_quiet = false;
    m_items.clear();
    m_itemData.clear();
    m_dropTarget = 0;
    m_lastSelected = 0;
    return TRUE;
}

// ---- navigation ------------------------------------------------------------

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return handleOf(m_view->topLevelItem(0));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    return item ? handleOf(item->parent()) : 0;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM handle) const
{
    if (handle == TVI_ROOT || handle == 0)
        return GetRootItem();
    TreeItem *item = itemOf(handle);
    return item ? handleOf(item->child(0)) : 0;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return 0;
    QTreeWidgetItem *parent = item->parent() ? item->parent() : m_view->invisibleRootItem();
    return handleOf(parent->child(parent->indexOfChild(item) + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return 0;
    QTreeWidgetItem *parent = item->parent() ? item->parent() : m_view->invisibleRootItem();
    const int at = parent->indexOfChild(item);
    return at > 0 ? handleOf(parent->child(at - 1)) : 0;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    QTreeWidgetItem *top = m_view->itemAt(QPoint(1, 1));
    return handleOf(top ? top : m_view->topLevelItem(0));
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    return item ? handleOf(m_view->itemBelow(item)) : 0;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    return item ? handleOf(m_view->itemAbove(item)) : 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    return selected.isEmpty() ? 0 : handleOf(selected.first());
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
        return m_dropTarget;
    case TVGN_CARET:
        return GetSelectedItem();
    default:
        return 0;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    return item && item->childCount() > 0 ? TRUE : FALSE;
}

// ---- item properties -------------------------------------------------------

QString CTreeCtrl::GetItemText(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    return item ? item->text(0) : QString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM handle, const QString &text)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    item->setText(0, text);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const
{
    TreeItem *item = itemOf(handle);
    return item ? m_itemData.value(handle, 0) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    if (data)
        m_itemData.insert(handle, data);
    else
        m_itemData.remove(handle);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM handle, int &image, int &selectedImage) const
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    image = item->image;
    selectedImage = item->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM handle, int image, int selectedImage)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    item->image = image;
    item->selectedImage = selectedImage;
    item->changed();
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM handle, UINT mask) const
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return 0;
    UINT state = item->state;
    if (item->isSelected())
        state |= TVIS_SELECTED;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    return state & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM handle, UINT state, UINT mask)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    if (mask & TVIS_SELECTED)
        item->setSelected(state & TVIS_SELECTED);
    if (mask & TVIS_EXPANDED)
        item->setExpanded(state & TVIS_EXPANDED);
    const UINT own = mask & kStoredStates;
    if (own) {
        item->state = (item->state & ~own) | (state & own);
        if (own & TVIS_DROPHILITED) {
            if (state & TVIS_DROPHILITED)
                m_dropTarget = handle;
            else if (m_dropTarget == handle)
                m_dropTarget = 0;
        }
        item->changed();
    }
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM handle, UINT code)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    switch (code & 3) {
    case TVE_EXPAND:
        item->setExpanded(true);
        break;
    case TVE_COLLAPSE:
        item->setExpanded(false);
        break;
    case TVE_TOGGLE:
        item->setExpanded(!item->isExpanded());
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM handle)
{
    if (handle == 0) {
        m_view->setCurrentItem(nullptr);
        m_view->clearSelection();
        return TRUE;
    }
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    // Windows opens the way to the selected item.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_view->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    m_view->scrollToItem(item);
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
        TreeItem *item = itemOf(handle);
        if (!item)
            return FALSE;
        m_view->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM handle)
{
    if (handle && !itemOf(handle))
        return FALSE;
    if (m_dropTarget && m_dropTarget != handle)
        SetItemState(m_dropTarget, 0, TVIS_DROPHILITED);
    if (handle)
        SetItemState(handle, TVIS_DROPHILITED, TVIS_DROPHILITED);
    m_dropTarget = handle;
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM handle)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return FALSE;
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_view->scrollToItem(item);
    return TRUE;
}

// ---- geometry --------------------------------------------------------------

QRect CTreeCtrl::labelRect(TreeItem *item) const
{
    return m_view->textRect(item);
}

QRect CTreeCtrl::iconRect(TreeItem *item) const
{
    return m_view->decorationRect(item);
}

HTREEITEM CTreeCtrl::HitTest(QPoint point, UINT *flags) const
{
    const QPoint p = m_view->viewport()->mapFrom(this, point);
    if (flags)
        *flags = TVHT_NOWHERE;
    if (!m_view->viewport()->rect().contains(p))
        return 0;
    auto *item = static_cast<TreeItem *>(m_view->itemAt(p));
    if (!item)
        return 0;
    if (flags) {
        const QRect cell = m_view->visualItemRect(item);
        if (iconRect(item).contains(p))
            *flags = TVHT_ONITEMICON;
        else if (labelRect(item).contains(p))
            *flags = TVHT_ONITEMLABEL;
        else if (p.x() < cell.left())
            *flags = TVHT_ONITEMINDENT;
        else if (p.x() > labelRect(item).right())
            *flags = TVHT_ONITEMRIGHT;
        else
            *flags = TVHT_ONITEMLABEL;
    }
    return item->handle;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM handle, QRect *rect, BOOL textOnly) const
{
    TreeItem *item = itemOf(handle);
    if (!item || !rect)
        return FALSE;
    QRect r = textOnly ? labelRect(item) : m_view->visualItemRect(item);
    if (!textOnly)
        r.setLeft(0);
    *rect = QRect(m_view->viewport()->mapTo(this, r.topLeft()), r.size());
    return r.isValid() ? TRUE : FALSE;
}

CImageList *CTreeCtrl::CreateDragImage(HTREEITEM handle)
{
    TreeItem *item = itemOf(handle);
    if (!item)
        return nullptr;
    const QRect icon = iconRect(item);
    const QRect label = labelRect(item);
    const QRect bounds = icon.isValid() ? icon.united(label) : label;
    if (bounds.isEmpty())
        return nullptr;
    QPixmap picture(bounds.size());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        if (icon.isValid() && m_images)
            painter.drawPixmap(icon.topLeft() - bounds.topLeft(), m_images->pixmap(item->image));
        painter.setFont(font());
        painter.drawText(label.translated(-bounds.topLeft()), Qt::AlignCenter, item->text(0));
    }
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
    for (TreeItem *item : std::as_const(m_items))
        item->changed();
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
    m_itemHeight = height > 0 ? height : -1;
    m_view->setUniformRowHeights(false);
    for (TreeItem *item : std::as_const(m_items))
        item->changed();
    m_view->doItemsLayout();
    return old;
}

// ---- label editing ---------------------------------------------------------

CEdit *CTreeCtrl::EditLabel(HTREEITEM handle)
{
    endPendingEdit();
    TreeItem *item = itemOf(handle);
    if (!item)
        return nullptr;
    EnsureVisible(handle);
    QRect rect = labelRect(item);
    rect.setWidth(qMax(rect.width() + 20, 80));
    m_editItem = handle;
    CEdit *editor = openEditor(m_view->viewport(), rect, item->text(0), [this, handle, item] {
        TreeLabelEdit begin;
        begin.hItem = handle;
        begin.text = item->text(0);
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
    if (accepted && end.result)
        SetItemText(end.hItem, end.text);
    m_editItem = 0;
}

// ---- raw input -------------------------------------------------------------

void CTreeCtrl::OnLButtonDown(UINT, QPoint point)
{
    m_editTimer.stop();
    UINT where = 0;
    m_pressItem = HitTest(point, &where);
    pressAt(point, m_pressItem && m_pressItem == GetSelectedItem() && (where & TVHT_ONITEMLABEL));
    m_selectAction = TVC_BYMOUSE;
    Default();
    m_selectAction = TVC_UNKNOWN;
}

void CTreeCtrl::OnMouseMove(UINT nFlags, QPoint point)
{
    if (m_dragging)
        return; // the drag's owner follows the mouse now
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
    Default();
    const HTREEITEM pressed = m_pressItem;
    m_pressItem = 0;
    if (releaseEndsDrag())
        return;
    const HTREEITEM item = HitTest(point);
    if (releaseArmsEdit(item == pressed, TVS_EDITLABELS))
        m_editTimerItem = item;
    TreeViewNotify n;
    n.itemNew = item;
    n.ptDrag = point;
    emit click(n);
}

void CTreeCtrl::OnLButtonDblClk(UINT, QPoint point)
{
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
    m_editTimer.stop();
    TreeViewNotify n;
    n.itemNew = HitTest(point);
    n.ptDrag = point;
    emit rightClick(n);
}

void CTreeCtrl::OnKeyDown(UINT nChar, UINT, UINT nFlags)
{
    emit keyDown(nChar, nFlags);
    m_selectAction = TVC_BYKEYBOARD;
    Default();
    m_selectAction = TVC_UNKNOWN;
}
