/*
 * CListCtrl keeps its columns and items in a ListModel and shows them in one of two stacked views:
 * a table for the report style, and a list view for the icon and list styles. Both views share the
 * report view's selection model, so selection and focus are read from one place whichever view is
 * shown. LVIS_SELECTED and LVIS_FOCUSED come from that selection model, and the other state bits
 * are stored per item. m_lastStates holds the state last recorded for each row. trackStates
 * compares against it and emits itemChanged per changed row, while m_quiet holds it back during
 * multi-step changes. The mouse handlers pass press, drag and edit gestures to ItemControl.
 * EditLabel and labelEditEnded open the label editor and apply its text.
 */
#include "platform/framework/ListCtrl.h"

#include "platform/framework/CommonControls.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Wnd.h"
#include "platform/framework/ListCtrlViews.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace {

// COLORREF keeps red in the low byte, then green, then blue, so 0x0000FF becomes pure red.
QColor fromColorref(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A merge sort that stays in bounds whatever the callback answers.
void mergeSort(QVector<int> &order, const std::function<int(int, int)> &compare)
{
    // This is a bottom-up merge of widths 1, 2, 4 and so on. Each pass merges neighbouring runs
    // from `order` into `buffer`, and qMin clamps every bound, so a callback that answers
    // inconsistently can only give an odd order, never an out-of-range index. With 5 items, width
    // 1 merges [0,1], [2,3] and [4], width 2 merges [0..3] and [4], and width 4 merges [0..3] with
    // [4].
    QVector<int> buffer(order.size());
    for (qsizetype width = 1; width < order.size(); width *= 2) {
        for (qsizetype lo = 0; lo < order.size(); lo += 2 * width) {
            const qsizetype mid = qMin(lo + width, order.size());
            const qsizetype hi = qMin(lo + 2 * width, order.size());
            qsizetype a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                buffer[out++] = compare(order[b], order[a]) < 0 ? order[b++] : order[a++];
            while (a < mid)
                buffer[out++] = order[a++];
            while (b < hi)
                buffer[out++] = order[b++];
        }
        // Every slot of `buffer` was written in this pass, so swapping makes it the new order. The
        // old contents become scratch space that the next pass overwrites.
        order.swap(buffer);
    }
}

} // namespace

// ---------------------------------------------------------------------------

CListCtrl::CListCtrl(QWidget *parent, DWORD style)
    : ItemControl(parent, style), m_model(new ListModel(this)), m_report(new ListReportView(this)),
      m_icons(new ListIconView(this)), m_stack(new QStackedLayout(this))
{
    // The ListHeader becomes the report view's horizontal header. All column widths and the visual
    // order are read from it and set on it.
    m_header = new ListHeader(this, m_report);
    m_report->setHorizontalHeader(m_header);
    m_report->setModel(m_model);
    m_icons->setModel(m_model);
    // Sharing the selection model keeps the selection when the style switches views. Every
    // selection query below goes through m_report->selectionModel().
    m_icons->setSelectionModel(m_report->selectionModel());
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_icons);
    m_stack->addWidget(m_report);
    setFocusPolicy(Qt::StrongFocus);

    connect(m_header, &QHeaderView::sectionClicked, this, [this](int section) { emit columnClick(section); });
    QItemSelectionModel *selection = m_report->selectionModel();
    // Both selection and caret changes run trackStates with notification. It emits itemChanged
    // only for rows whose state differs from m_lastStates, unless m_quiet is set.
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { trackStates(true); });
    connect(selection, &QItemSelectionModel::currentChanged, this, [this] { trackStates(true); });

    // The timer is armed by releaseArmsEdit in OnLButtonUp. The item may have been deleted before
    // it fires, hence the validItem check.
    connect(&m_editTimer, &QTimer::timeout, this, [this] {
        if (validItem(m_editTimerItem))
            EditLabel(m_editTimerItem);
    });
    // applyStyle needs the views, the header and the model wired up first.
    applyStyle();
}

CListCtrl::~CListCtrl()
{
    // While child objects are torn down, their selection signals reach trackStates. The flag makes
    // it return before emitting anything.
    m_quiet = true;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    const DWORD old = m_exStyle;
    m_exStyle = exStyle;
    applyStyle();
    return old;
}

void CListCtrl::applyStyle()
{
    const bool report = isReport();
    // LVS_SINGLESEL gives single selection in both views, and any other style gives extended
    // selection.
    const auto mode = (m_style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection;
    m_report->setSelectionMode(mode);
    m_icons->setSelectionMode(mode);
    m_report->setShowGrid(m_exStyle & LVS_EX_GRIDLINES);
    m_header->setSectionsMovable(m_exStyle & LVS_EX_HEADERDRAGDROP);
    m_header->setSectionsClickable(!(m_style & LVS_NOSORTHEADER));
    m_header->setVisible(!(m_style & LVS_NOCOLUMNHEADER));
    // LVS_ICON shows icons that can be moved freely. The other non-report types use a wrapping
    // list mode, which flows top to bottom for LVS_LIST and left to right otherwise.
    if ((m_style & LVS_TYPEMASK) == LVS_ICON) {
        m_icons->setViewMode(QListView::IconMode);
        m_icons->setMovement(QListView::Free);
    } else if (!report) {
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setFlow((m_style & LVS_TYPEMASK) == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
        m_icons->setWrapping(true);
    }
    m_icons->setDragEnabled(false);
    // The icon view takes its icon size from the normal images in LVS_ICON style and from the
    // small images otherwise, 32x32 without a list. The report view always uses the small images,
    // 16x16 without a list.
    const CImageList *icons = (m_style & LVS_TYPEMASK) == LVS_ICON ? m_normalImages : m_smallImages;
    m_icons->setIconSize(icons ? icons->GetImageSize() : QSize(32, 32));
    m_report->setIconSize(m_smallImages ? m_smallImages->GetImageSize() : QSize(16, 16));
    // The report view's rows are laid out by its row header, an entry per
    // item: a device list of tens of thousands shown as icons need not keep
    // one. The header follows the items again when the report is shown.
    QHeaderView *rows = m_report->verticalHeader();
    // The model is set only when it changes, so a call that keeps the same view does not rebuild
    // the row header.
    if (report != (rows->model() == m_model))
        rows->setModel(report ? m_model : nullptr);

    QWidget *wanted = report ? static_cast<QWidget *>(m_report) : static_cast<QWidget *>(m_icons);
    // Switching views moves keyboard focus along when the old view had it. The focus proxy sends
    // focus given to the control to the view being shown.
    if (m_stack->currentWidget() != wanted) {
        const bool focused = m_stack->currentWidget() && m_stack->currentWidget()->hasFocus();
        m_stack->setCurrentWidget(wanted);
        setFocusProxy(wanted);
        if (focused)
            wanted->setFocus();
    } else {
        setFocusProxy(wanted);
    }
    // Icons differ between the views.
    m_model->changedAll();
    currentView()->viewport()->update();
}

QAbstractItemView *CListCtrl::currentView() const
{
    return isReport() ? static_cast<QAbstractItemView *>(m_report) : static_cast<QAbstractItemView *>(m_icons);
}

QWidget *CListCtrl::viewportWidget() const
{
    return currentView()->viewport();
}

// ---- columns ---------------------------------------------------------------

int CListCtrl::InsertColumn(int nCol, const QString &heading, int format, int width)
{
    // A negative column index fails. The header section for the new column is sized to `width`, or
    // to the header's default when width is negative.
    if (nCol < 0)
        return -1;
    ListModel::Column column;
    column.text = heading;
    column.format = format;
    const int index = m_model->insertColumn(nCol, column);
    m_header->resizeSection(index, width >= 0 ? width : m_header->defaultSectionSize());
    return index;
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    if (nCol < 0 || nCol >= m_model->columns.size())
        return FALSE;
    m_model->removeColumn(nCol);
    return TRUE;
}

int CListCtrl::GetColumnCount() const
{
    return int(m_model->columns.size());
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    if (nCol < 0 || nCol >= m_model->columns.size())
        return 0;
    return m_header->sectionSize(nCol);
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    if (nCol < 0 || nCol >= m_model->columns.size())
        return FALSE;
    // LVSCW_AUTOSIZE fits the widest cell text. LVSCW_AUTOSIZE_USEHEADER also makes the column at
    // least as wide as the header's own hint.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int widest = cx == LVSCW_AUTOSIZE_USEHEADER ? m_header->sectionSizeHint(nCol) : 0;
        widest = qMax(widest, m_report->columnHint(nCol));
        cx = widest;
    }
    // Any other negative width is clamped to 0.
    m_header->resizeSection(nCol, qMax(0, cx));
    return TRUE;
}

QString CListCtrl::GetColumnText(int nCol) const
{
    return (nCol >= 0 && nCol < m_model->columns.size()) ? m_model->columns[nCol].text : QString();
}

BOOL CListCtrl::SetColumnText(int nCol, const QString &heading)
{
    if (nCol < 0 || nCol >= m_model->columns.size())
        return FALSE;
    m_model->columns[nCol].text = heading;
    m_model->changedHeader(nCol);
    return TRUE;
}

BOOL CListCtrl::SetColumnImage(int nCol, int image)
{
    if (nCol < 0 || nCol >= m_model->columns.size())
        return FALSE;
    m_model->columns[nCol].image = image;
    m_model->changedHeader(nCol);
    return TRUE;
}

BOOL CListCtrl::SetColumnBitmap(int nCol, const QPixmap &bitmap, bool onRight)
{
    if (nCol < 0 || nCol >= m_model->columns.size())
        return FALSE;
    m_model->columns[nCol].bitmap = bitmap;
    m_model->columns[nCol].bitmapRight = onRight;
    m_model->changedHeader(nCol);
    // The header's viewport is repainted as well, so the new bitmap shows at once.
    m_header->viewport()->update();
    return TRUE;
}

BOOL CListCtrl::GetColumnOrderArray(int *order, int count) const
{
    const int columns = GetColumnCount();
    // A negative count means all columns. A count larger than the number of columns fails.
    if (count < 0)
        count = columns;
    if (!order || count > columns)
        return FALSE;
    // order[v] receives the logical column shown at visual position v. After column 2 is dragged
    // to the front of three columns, order is {2, 0, 1}.
    for (int visual = 0; visual < count; ++visual)
        order[visual] = m_header->logicalIndex(visual);
    return TRUE;
}

BOOL CListCtrl::SetColumnOrderArray(int count, const int *order)
{
    const int columns = GetColumnCount();
    if (!order || count < 0 || count > columns)
        return FALSE;
    // Every entry is checked before anything moves, so a bad array leaves the column order
    // unchanged.
    for (int visual = 0; visual < count; ++visual)
        if (order[visual] < 0 || order[visual] >= columns)
            return FALSE;
    // Each step moves column order[v] to position v. Positions before v are already final, so when
    // the loop ends, position i shows column order[i].
    for (int visual = 0; visual < count; ++visual)
        m_header->moveSection(m_header->visualIndex(order[visual]), visual);
    return TRUE;
}

// ---- items -----------------------------------------------------------------

int CListCtrl::GetItemCount() const
{
    return int(m_model->items.size());
}

int CListCtrl::InsertItem(int nItem, const QString &text, int image)
{
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = nItem;
    item.pszText = text;
    item.iImage = image;
    return InsertItem(item);
}

int CListCtrl::InsertItem(const LVITEM &item)
{
    // Only subitem 0 creates an item. An index past the end is clamped, so it appends.
    if (item.iItem < 0 || item.iSubItem != 0)
        return -1;
    const int row = qMin(item.iItem, GetItemCount());
    ListModel::Item data;
    // Room for every column at once: grown column by column, each item's
    // texts would be rounded up to the next power of two.
    QVector<QString> &texts = data.texts.edit();
    texts.reserve(qMax(1, m_model->columnCount()));
    // Slot 0 always exists, and it stays empty when the mask lacks LVIF_TEXT.
    texts.append((item.mask & LVIF_TEXT) ? item.pszText : QString());
    if (item.mask & LVIF_IMAGE)
        data.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        data.data = item.lParam;
    // Inserting a row shifts selected rows in the selection model. Inserting a 0 into m_lastStates
    // moves the stored states along with their rows, and trackStates(false) then records the
    // result without notifying.
    m_quiet = true;
    m_model->insertItem(row, data);
    m_lastStates.insert(row, 0);
    m_quiet = false;
    trackStates(false);
    // The requested state is applied after the insert, so it is reported through SetItemState like
    // any other change.
    if (item.mask & LVIF_STATE)
        SetItemState(row, item.state, item.stateMask);
    return row;
}

void CListCtrl::AppendItems(const QVector<QVector<QString>> &texts, const QVector<LPARAM> &data)
{
    QVector<ListModel::Item> added(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // An empty text vector leaves the item's texts empty. SetItemText treats such an item as
        // taking its texts from the text callback. data.value(i) gives 0 when `data` is shorter
        // than `texts`.
        if (!texts[i].isEmpty())
            added[i].texts.edit() = texts[i];
        added[i].data = data.value(i);
    }
    m_quiet = true;
    m_model->appendItems(std::move(added));
    // New rows get state 0 with no notification, since appended items start out unselected.
    growLastStates();
    m_quiet = false;
}

void CListCtrl::growLastStates()
{
    // The first fill reserves exactly the item count, so one large append does not leave spare
    // room.
    if (m_lastStates.isEmpty())
        m_lastStates.reserve(GetItemCount());
    m_lastStates.resize(GetItemCount());
}

void CListCtrl::SetTextCallback(std::function<QString(LPARAM, int)> callback)
{
    m_textCallback = std::move(callback);
    // Every cell may get a different text from the new callback, so the whole model is marked
    // changed.
    m_model->changedAll();
}

void CListCtrl::AppendItems(const QVector<LPARAM> &data, const QVector<int> &images)
{
    QVector<ListModel::Item> added(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        added[i].data = data[i];
        // Items beyond the end of `images` get image -1.
        added[i].image = images.value(i, -1);
    }
    m_quiet = true;
    m_model->appendItems(std::move(added));
    growLastStates();
    m_quiet = false;
}

void CListCtrl::SetItemCount(int count)
{
    // Only memory is reserved; the item count does not change.
    m_model->items.reserve(count);
    m_lastStates.reserve(count);
}

int CListCtrl::DeleteItemsIf(const std::function<bool(int row)> &remove)
{
    // Any label edit is cancelled first, because the rows are renumbered.
    finishLabelEdit(false);
    QVector<ListModel::Item> kept;
    QVector<UINT> keptStates;
    // `remove` is called with each current row number in turn. Kept items take their recorded
    // states with them.
    for (int row = 0; row < GetItemCount(); ++row) {
        if (remove(row))
            continue;
        kept.append(m_model->items[row]);
        keptStates.append(m_lastStates.value(row));
    }
    const int removed = GetItemCount() - int(kept.size());
    if (removed == 0)
        return 0;
    m_quiet = true;
    // The reset clears the selection, so trackStates(true) then reports the loss for every kept
    // row that had a recorded state.
    m_model->resetItems(std::move(kept));
    m_lastStates = keptStates;
    m_quiet = false;
    // The reset took the selection: tell what it took.
    trackStates(true);
    return removed;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    if (!validItem(nItem))
        return FALSE;
    if (nItem == m_editItem)
        finishLabelEdit(false);
    m_quiet = true;
    // The row's recorded state is removed with it, so later rows keep theirs. No itemChanged is
    // sent for the removed item.
    m_lastStates.remove(nItem);
    m_model->removeItem(nItem);
    m_quiet = false;
    trackStates(false);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    finishLabelEdit(false);
    m_quiet = true;
    m_model->removeAll();
    m_lastStates.clear();
    m_quiet = false;
    // All items go without any itemChanged notification, and m_lastStates is emptied to match.
    return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const QString &text)
{
    if (!validItem(nItem) || nSubItem < 0)
        return FALSE;
    ListModel::Item &item = m_model->items[nItem];
    // When the item's texts come from the callback, all column texts are filled in from it first,
    // so setting one subitem keeps the others. With 3 columns, setting subitem 1 gives [callback
    // 0, text, callback 2].
    const bool fromCallback = item.texts.isEmpty() && m_textCallback;
    QVector<QString> &texts = item.texts.edit();
    if (fromCallback)
        for (int column = 0; column < m_model->columnCount(); ++column)
            texts.append(m_textCallback(item.data, column));
    // A subitem beyond the current texts extends them. Only subitems inside the column count are
    // repainted.
    if (nSubItem >= texts.size())
        texts.resize(nSubItem + 1);
    texts[nSubItem] = text;
    if (nSubItem < m_model->columnCount())
        emit m_model->dataChanged(m_model->index(nItem, nSubItem), m_model->index(nItem, nSubItem));
    return TRUE;
}

QString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    if (!validItem(nItem) || nSubItem < 0)
        return QString();
    return m_model->text(m_model->items[nItem], nSubItem);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR data)
{
    if (!validItem(nItem))
        return FALSE;
    m_model->items[nItem].data = LPARAM(data);
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    return validItem(nItem) ? DWORD_PTR(m_model->items[nItem].data) : 0;
}

BOOL CListCtrl::SetItem(const LVITEM &item)
{
    if (!validItem(item.iItem))
        return FALSE;
    // Text can be set on any subitem. Image, parameter and state are applied only when iSubItem is
    // 0.
    if ((item.mask & LVIF_TEXT) && !SetItemText(item.iItem, item.iSubItem, item.pszText))
        return FALSE;
    if (item.iSubItem == 0) {
        if (item.mask & LVIF_IMAGE)
            SetItemImage(item.iItem, item.iImage);
        if (item.mask & LVIF_PARAM)
            m_model->items[item.iItem].data = item.lParam;
        if (item.mask & LVIF_STATE)
            SetItemState(item.iItem, item.state, item.stateMask);
    }
    return TRUE;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT mask, const QString &text, int image, UINT state,
                        UINT stateMask, LPARAM lParam)
{
    LVITEM item;
    item.mask = mask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = text;
    item.iImage = image;
    item.state = state;
    item.stateMask = stateMask;
    item.lParam = lParam;
    return SetItem(item);
}

BOOL CListCtrl::GetItem(LVITEM &item) const
{
    if (!validItem(item.iItem))
        return FALSE;
    // Only the fields named in the mask are filled in, and the state is limited to stateMask.
    if (item.mask & LVIF_TEXT)
        item.pszText = GetItemText(item.iItem, item.iSubItem);
    if (item.mask & LVIF_IMAGE)
        item.iImage = m_model->items[item.iItem].image;
    if (item.mask & LVIF_PARAM)
        item.lParam = m_model->items[item.iItem].data;
    if (item.mask & LVIF_STATE)
        item.state = GetItemState(item.iItem, item.stateMask);
    return TRUE;
}

int CListCtrl::GetItemImage(int nItem) const
{
    return validItem(nItem) ? m_model->items[nItem].image : -1;
}

BOOL CListCtrl::SetItemImage(int nItem, int image)
{
    if (!validItem(nItem))
        return FALSE;
    m_model->items[nItem].image = image;
    emit m_model->dataChanged(m_model->index(nItem, 0), m_model->index(nItem, 0));
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int first, int last)
{
    if (!validItem(first) || !validItem(last) || first > last)
        return FALSE;
    // Every column of rows first through last, inclusive, is marked changed.
    emit m_model->dataChanged(m_model->index(first, 0), m_model->index(last, m_model->columnCount() - 1));
    return TRUE;
}

// LVIS_SELECTED is set when column 0 of the row is selected, and LVIS_FOCUSED when the row is the
// selection model's current row.
UINT CListCtrl::selectionState(int row) const
{
    UINT state = 0;
    QItemSelectionModel *selection = m_report->selectionModel();
    if (selection->isSelected(m_model->index(row, 0)))
        state |= LVIS_SELECTED;
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && current.row() == row)
        state |= LVIS_FOCUSED;
    return state;
}

BOOL CListCtrl::SetItemState(int nItem, UINT state, UINT mask)
{
    // nItem -1 applies the state to each item in turn, and each call reports its own changes.
    if (nItem == -1) {
        for (int i = 0; i < GetItemCount(); ++i)
            SetItemState(i, state, mask);
        return TRUE;
    }
    if (!validItem(nItem))
        return FALSE;
    // One notification for the whole change, as on Windows.
    const bool wasQuiet = m_quiet;
    // The earlier flag is restored afterwards, so a call made during a quiet phase stays quiet.
    // Otherwise the single trackStates(true) at the end reports the change once.
    m_quiet = true;
    QItemSelectionModel *selection = m_report->selectionModel();
    const QModelIndex index = m_model->index(nItem, 0);
    if (mask & LVIS_SELECTED) {
        if (state & LVIS_SELECTED) {
            // Under LVS_SINGLESEL, selecting an item deselects all the others.
            const auto how = (m_style & LVS_SINGLESEL) ? QItemSelectionModel::ClearAndSelect
                                                       : QItemSelectionModel::Select;
            selection->select(index, how | QItemSelectionModel::Rows);
        } else {
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
    // Focus moves only the caret, with NoUpdate, so the selection is unchanged. Clearing focus has
    // an effect only when this item holds it.
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (selection->currentIndex().row() == nItem)
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    // Bits other than selected and focused are stored in the item, and only the masked bits are
    // replaced. Stored 0x6000, mask 0x3000 and state 0x1000 give 0x5000.
    const UINT own = mask & ~(LVIS_SELECTED | LVIS_FOCUSED);
    if (own) {
        UINT &stored = m_model->items[nItem].state;
        stored = (stored & ~own) | (state & own);
        m_model->changedRow(nItem);
    }
    m_quiet = wasQuiet;
    trackStates(true);
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT mask) const
{
    if (!validItem(nItem))
        return 0;
    return (selectionState(nItem) | m_model->items[nItem].state) & mask;
}

void CListCtrl::trackStates(bool notify)
{
    // While quiet, nothing is recorded. The next call without the flag compares against the old
    // records and catches up.
    if (m_quiet)
        return;
    // Rows and the sorted, merged runs are walked together, and a row is selected when it lies
    // inside the current run. With runs (2,4) and (7,7), rows 2 to 4 and row 7 are selected.
    const std::vector<std::pair<int, int>> runs = selectedRuns();
    const QModelIndex currentIndex = m_report->selectionModel()->currentIndex();
    const int current = currentIndex.isValid() ? currentIndex.row() : -1;
    // A handler that changes the selection runs trackStates again, which raises m_trackPass. This
    // loop then sees the change and stops, because the inner pass has already brought every row up
    // to date.
    const quint64 pass = ++m_trackPass;
    // Rows added without tracking start at state 0.
    m_lastStates.resize(GetItemCount());
    auto run = runs.cbegin();
    for (int row = 0; row < GetItemCount(); ++row) {
        while (run != runs.cend() && run->second < row)
            ++run;
        UINT now = run != runs.cend() && run->first <= row ? LVIS_SELECTED : 0;
        if (row == current)
            now |= LVIS_FOCUSED;
        const UINT before = m_lastStates[row];
        if (now == before)
            continue;
        // The new state is stored before the signal, so a reentrant pass does not report this row
        // twice.
        m_lastStates[row] = now;
        // Without notify, the change is only recorded. Inserts, removals and reorders use this so
        // that states which moved with their rows are not reported.
        if (!notify)
            continue;
        ListViewNotify n;
        n.iItem = row;
        n.uNewState = now;
        n.uOldState = before;
        n.uChanged = LVIF_STATE;
        n.lParam = m_model->items[row].data;
        emit itemChanged(n);
        // A handler that changed the selection or the list had every row tracked again.
        if (pass != m_trackPass || row >= GetItemCount())
            break;
    }
}

std::vector<std::pair<int, int>> CListCtrl::selectedRuns() const
{
    std::vector<std::pair<int, int>> runs;
    // Only top-level ranges that include column 0 count, since that is where selectionState looks.
    for (const QItemSelectionRange &range : m_report->selectionModel()->selection())
        if (range.left() <= 0 && range.right() >= 0 && !range.parent().isValid())
            runs.emplace_back(range.top(), range.bottom());
    // Sorting and merging overlapping or adjacent runs makes them disjoint. (1,3), (2,2) and (4,5)
    // become (1,5).
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<int, int>> separate;
    for (const auto &run : runs) {
        if (!separate.empty() && run.first <= separate.back().second + 1)
            separate.back().second = std::max(separate.back().second, run.second);
        else
            separate.push_back(run);
    }
    return separate;
}

UINT CListCtrl::GetSelectedCount() const
{
    UINT n = 0;
    // The count is the sum of the run lengths, so runs (1,5) and (8,8) count 6.
    for (const auto &[first, last] : selectedRuns())
        n += UINT(last - first + 1);
    return n;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    // A POSITION holds row + 1, so "none" (-1) is a null position and row 0 is 1.
    return reinterpret_cast<POSITION>(uintptr_t(first + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION &pos) const
{
    // The row the position points to is returned, and pos moves on to the next selected row. It
    // becomes null after the last one.
    const int item = int(reinterpret_cast<uintptr_t>(pos)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(uintptr_t(next + 1));
    return item;
}

int CListCtrl::GetNextItem(int nItem, UINT flags) const
{
    // The search starts after nItem. Any nItem below 0 starts at row 0.
    const int from = qMax(-1, nItem) + 1;
    if (from >= GetItemCount())
        return -1;
    // LVNI_FOCUSED only ever answers with the current row. The row must lie at or after the start,
    // and must also be selected when LVNI_SELECTED is set.
    if (flags & LVNI_FOCUSED) {
        const QModelIndex current = m_report->selectionModel()->currentIndex();
        const int row = current.isValid() ? current.row() : -1;
        if (row < from || ((flags & LVNI_SELECTED) && !(selectionState(row) & LVIS_SELECTED)))
            return -1;
        return row;
    }
    // Without either flag, the answer is simply the next row.
    if (!(flags & LVNI_SELECTED))
        return from;
    // The first run that ends at or after `from` holds the answer. With runs (1,5) and (8,8), from
    // 3 gives 3 and from 6 gives 8.
    for (const auto &[first, last] : selectedRuns())
        if (last >= from)
            return qMax(first, from);
    return -1;
}

int CListCtrl::FindItem(const LVFINDINFO &find, int nStart) const
{
    const int n = GetItemCount();
    // An out-of-range start searches from row 0.
    if (nStart < -1 || nStart >= n)
        nStart = -1;
    // Without LVFI_WRAP, only the rows after nStart are searched. With it, all n rows are
    // searched, ending at nStart itself. For n=5 and nStart=3, that is row 4 alone, or rows 4, 0,
    // 1, 2 and 3.
    const int span = (find.flags & LVFI_WRAP) ? n : n - (nStart + 1);
    for (int step = 1; step <= span; ++step) {
        const int row = (nStart + step) % n;
        const ListModel::Item &item = m_model->items[row];
        // The criteria must all match. With none of the search flags set, the first row searched
        // matches.
        if ((find.flags & LVFI_PARAM) && item.data != find.lParam)
            continue;
        if (find.flags & (LVFI_STRING | LVFI_PARTIAL)) {
            const QString text = m_model->text(item, 0);
            // LVFI_PARTIAL matches a case-insensitive prefix of the item text. Otherwise the whole
            // text must match, ignoring case.
            const bool hit = (find.flags & LVFI_PARTIAL) ? text.startsWith(find.psz, Qt::CaseInsensitive)
                                                         : text.compare(find.psz, Qt::CaseInsensitive) == 0;
            if (!hit)
                continue;
        }
        return row;
    }
    return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    if (!compare)
        return FALSE;
    // A list of row numbers is sorted, and the callback gets the two items' data values plus the
    // caller's `data`. OrderItems then applies the result.
    QVector<int> order(GetItemCount());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto &items = m_model->items;
    mergeSort(order, [&](int a, int b) { return compare(items[a].data, items[b].data, LPARAM(data)); });
    return OrderItems(order);
}

BOOL CListCtrl::OrderItems(const QVector<int> &order)
{
    // order[i] is the old row that becomes row i, and it must be a permutation of all rows.
    // Duplicates, gaps or a wrong length return FALSE without changing anything.
    if (order.size() != GetItemCount())
        return FALSE;
    std::vector<bool> taken(size_t(order.size()));
    for (const int row : order) {
        if (row < 0 || row >= order.size() || taken[size_t(row)])
            return FALSE;
        taken[size_t(row)] = true;
    }
    // States go with their items; when none is set there is nothing to move.
    const bool anyState = std::any_of(m_lastStates.cbegin(), m_lastStates.cend(), [](UINT state) { return state != 0; });
    QVector<UINT> states;
    if (anyState) {
        // New row i takes the recorded state of old row order[i].
        states.resize(order.size());
        for (int i = 0; i < order.size(); ++i)
            states[i] = m_lastStates.value(order[i]);
    }
    // The rows and their states move together, so trackStates(false) finds nothing new to report.
    m_quiet = true;
    m_model->reorder(order);
    if (anyState)
        m_lastStates = states;
    m_quiet = false;
    trackStates(false);
    return TRUE;
}

// ---- geometry --------------------------------------------------------------

BOOL CListCtrl::EnsureVisible(int nItem, BOOL partialOK)
{
    if (!validItem(nItem))
        return FALSE;
    if (!isReport())
        m_icons->settle();
    const QModelIndex index = m_model->index(nItem, 0);
    const QRect rect = currentView()->visualRect(index);
    // With partialOK, any overlap with the viewport is enough. Otherwise the view scrolls until
    // the item is shown.
    if (partialOK && rect.intersects(viewportWidget()->rect()))
        return TRUE;
    currentView()->scrollTo(index, QAbstractItemView::EnsureVisible);
    return TRUE;
}

int CListCtrl::SubItemHitTest(QPoint point, int *subItem, UINT *flags) const
{
    // The point is in control coordinates and is mapped into the current viewport before the hit
    // test.
    const QPoint p = viewportWidget()->mapFrom(this, point);
    if (subItem)
        *subItem = -1;
    if (flags)
        *flags = LVHT_NOWHERE;
    if (!viewportWidget()->rect().contains(p))
        return -1;
    if (!isReport())
        m_icons->settle();
    const QModelIndex index = currentView()->indexAt(p);
    if (!index.isValid())
        return -1;
    const QModelIndex first = m_model->index(index.row(), 0);
    // Any part of an item other than its icon counts as the label. In the report view, only the
    // icon of column 0 answers LVHT_ONITEMICON.
    UINT where = LVHT_ONITEMLABEL;
    if (isReport()) {
        if (index.column() == 0 && m_report->decorationRect(first).contains(p))
            where = LVHT_ONITEMICON;
        else if (index.column() == 0 && !m_report->textRect(first).contains(p))
            where = LVHT_ONITEMLABEL;
    } else if (m_icons->decorationRect(first).contains(p)) {
        where = LVHT_ONITEMICON;
    } else if (!m_icons->textRect(first).contains(p)) {
        // Between the icon and its label of the same item.
        where = LVHT_ONITEMLABEL;
    }
    // The subitem is the hit column in the report view, and 0 in the other views.
    if (subItem)
        *subItem = isReport() ? index.column() : 0;
    if (flags)
        *flags = where;
    return index.row();
}

int CListCtrl::HitTest(QPoint point, UINT *flags) const
{
    return SubItemHitTest(point, nullptr, flags);
}

QRect CListCtrl::itemRect(int row, UINT code) const
{
    const QModelIndex first = m_model->index(row, 0);
    if (isReport()) {
        const QRect cell = m_report->visualRect(first);
        switch (code) {
        case LVIR_ICON:
            return m_report->decorationRect(first);
        case LVIR_LABEL:
            return m_report->textRect(first);
        default: {
            // The bounds reach from column 0 to the end of the header and are shifted by the
            // horizontal scroll. A row's bounds therefore cover all its columns, even those
            // scrolled out of view.
            const int right = m_report->horizontalHeader()->length() - m_report->xOffset();
            return QRect(QPoint(-m_report->xOffset(), cell.top()), QPoint(right - 1, cell.bottom()));
        }
        }
    }
    switch (code) {
    case LVIR_ICON:
        return m_icons->decorationRect(first);
    case LVIR_LABEL:
        return m_icons->textRect(first);
    default:
        m_icons->settle();
        return m_icons->visualRect(first);
    }
}

// The rectangle is mapped from viewport coordinates into control coordinates.
BOOL CListCtrl::GetItemRect(int nItem, QRect *rect, UINT code) const
{
    if (!validItem(nItem) || !rect)
        return FALSE;
    const QRect r = itemRect(nItem, code);
    *rect = QRect(viewportWidget()->mapTo(this, r.topLeft()), r.size());
    return TRUE;
}

BOOL CListCtrl::GetItemPosition(int nItem, QPoint *point) const
{
    if (!validItem(nItem) || !point)
        return FALSE;
    const QModelIndex index = m_model->index(nItem, 0);
    *point = isReport() ? m_report->visualRect(index).topLeft() : m_icons->itemBounds(index).topLeft();
    return TRUE;
}

BOOL CListCtrl::SetItemPosition(int nItem, QPoint point)
{
    // Positions can be set only in LVS_ICON style.
    if (!validItem(nItem) || (m_style & LVS_TYPEMASK) != LVS_ICON)
        return FALSE;
    m_icons->placeItem(m_model->index(nItem, 0), point);
    return TRUE;
}

BOOL CListCtrl::Arrange(UINT)
{
    if (isReport())
        return FALSE;
    m_icons->doItemsLayout();
    m_icons->settle();
    return TRUE;
}

CImageList *CListCtrl::SetImageList(CImageList *list, int type)
{
    // An unknown list type changes nothing and returns null. applyStyle then derives the icon
    // sizes again.
    CImageList **slot = type == LVSIL_NORMAL ? &m_normalImages
                        : type == LVSIL_SMALL ? &m_smallImages
                        : type == LVSIL_STATE ? &m_stateImages
                                              : nullptr;
    if (!slot)
        return nullptr;
    CImageList *old = *slot;
    *slot = list;
    applyStyle();
    return old;
}

CImageList *CListCtrl::GetImageList(int type) const
{
    switch (type) {
    case LVSIL_NORMAL:
        return m_normalImages;
    case LVSIL_SMALL:
        return m_smallImages;
    case LVSIL_STATE:
        return m_stateImages;
    default:
        return nullptr;
    }
}

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    // Only the low 24 bits are kept. Both views get the colour, so it remains when the view
    // switches.
    m_bkColor = color & 0xFFFFFF;
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_report), static_cast<QAbstractItemView *>(m_icons)}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, fromColorref(m_bkColor));
        view->setPalette(palette);
        view->viewport()->update();
    }
    return TRUE;
}

BOOL CListCtrl::SetBkImage(const QString &path, BOOL tile, int xOffsetPercent, int yOffsetPercent)
{
    // An empty path removes the image. A path that fails to load returns FALSE and keeps the
    // previous image.
    if (path.isEmpty()) {
        m_bkImagePath.clear();
        m_bkImage = QPixmap();
    } else {
        QPixmap image(path);
        if (image.isNull())
            return FALSE;
        m_bkImagePath = path;
        m_bkImage = image;
    }
    m_bkTile = tile != FALSE;
    m_bkOffsetPercent = QPoint(xOffsetPercent, yOffsetPercent);
    viewportWidget()->update();
    return TRUE;
}

void CListCtrl::paintBackground(QPainter &painter, const QRect &area) const
{
    if (m_bkImage.isNull())
        return;
    if (m_bkTile) {
        painter.drawTiledPixmap(area, m_bkImage);
        return;
    }
    // The offset is a percentage of the space left over. An area 200 wide, an image 50 wide and
    // 50% give x = 150 * 50 / 100 = 75. An image larger than the area gives a negative offset,
    // which is clamped to 0.
    const QPoint at((area.width() - m_bkImage.width()) * m_bkOffsetPercent.x() / 100,
                    (area.height() - m_bkImage.height()) * m_bkOffsetPercent.y() / 100);
    painter.drawPixmap(area.topLeft() + QPoint(qMax(0, at.x()), qMax(0, at.y())), m_bkImage);
}

CImageList *CListCtrl::CreateDragImage(int nItem, QPoint *upperLeft)
{
    if (!validItem(nItem))
        return nullptr;
    // The picture is the size of the item's bounds. The icon and label are drawn relative to the
    // top-left of those bounds.
    const QRect bounds = itemRect(nItem, LVIR_BOUNDS);
    if (bounds.isEmpty())
        return nullptr;
    QPixmap picture(bounds.size());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        const QModelIndex index = m_model->index(nItem, 0);
        const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
        const QRect iconRect = itemRect(nItem, LVIR_ICON).translated(-bounds.topLeft());
        if (!icon.isNull())
            painter.drawPixmap(iconRect.topLeft(), icon);
        painter.drawText(itemRect(nItem, LVIR_LABEL).translated(-bounds.topLeft()),
                         Qt::AlignCenter | Qt::TextWordWrap, GetItemText(nItem, 0));
    }
    auto *list = new CImageList;
    list->Create(bounds.width(), bounds.height(), ILC_COLOR32 | ILC_MASK, 1, 1);
    list->Add(picture);
    // upperLeft receives the top-left corner of the bounds in control coordinates.
    if (upperLeft)
        *upperLeft = viewportWidget()->mapTo(this, bounds.topLeft());
    return list;
}

void CListCtrl::DrawItem(ListDrawItem &) {}

// ---- label editing ---------------------------------------------------------

CEdit *CListCtrl::EditLabel(int nItem)
{
    // Any edit in progress or armed is ended before the new one starts.
    endPendingEdit();
    if (!validItem(nItem))
        return nullptr;
    EnsureVisible(nItem, FALSE);
    QRect rect = itemRect(nItem, LVIR_LABEL);
    // The editor is at least 80 pixels wide, even for a short label.
    rect.setWidth(qMax(rect.width(), 80));
    m_editItem = nItem;
    // The begin callback runs with the editor in place. A handler that sets result to TRUE refuses
    // the edit, and openEditor then returns null.
    CEdit *editor = openEditor(viewportWidget(), rect, GetItemText(nItem, 0), [this, nItem] {
        ListLabelEdit begin;
        begin.iItem = nItem;
        begin.text = GetItemText(nItem, 0);
        begin.hasText = true;
        emit beginLabelEdit(begin);
        return begin.result;
    });
    // A refused edit leaves no item marked as being edited.
    if (!editor)
        m_editItem = -1;
    return editor;
}

BOOL CListCtrl::CancelEditLabel()
{
    if (!GetEditControl())
        return FALSE;
    finishLabelEdit(false);
    return TRUE;
}

QWidget *CListCtrl::itemView() const
{
    return currentView();
}

void CListCtrl::labelEditEnded(bool accepted, const QString &text)
{
    ListLabelEdit end;
    end.iItem = m_editItem;
    end.hasText = accepted;
    end.text = text;
    emit endLabelEdit(end);
    // The text is applied only when the edit was accepted, the handler set result and the item
    // still exists. The handler may change end.text before it is stored.
    if (accepted && end.result && validItem(end.iItem))
        SetItemText(end.iItem, 0, end.text);
    m_editItem = -1;
}

// ---- raw input -------------------------------------------------------------

// A click or key changes selection and focus in several steps; each item
// hears of the change once, when the handling is over.
void CListCtrl::defaultBatched()
{
    // The earlier flag is restored, not cleared, so a call made during a quiet phase stays quiet.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    Default();
    m_quiet = wasQuiet;
    trackStates(true);
}

void CListCtrl::OnLButtonDown(UINT, QPoint point)
{
    // A new press stops any label edit that was armed by the previous click.
    m_editTimer.stop();
    UINT where = 0;
    // The pressed row is kept for starting a drag and for checking, at release, whether the button
    // went up over the same item.
    m_pressItem = HitTest(point, &where);
    // A click on the label of the only selected, focused item edits it.
    pressAt(point, m_pressItem >= 0 && (where & LVHT_ONITEMLABEL) &&
                       GetItemState(m_pressItem, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED) &&
                       GetSelectedCount() == 1);
    defaultBatched();
}

void CListCtrl::OnMouseMove(UINT nFlags, QPoint point)
{
    if (m_dragging)
        return; // the drag's owner follows the mouse now
    // beginDrag carries the press point, not the current point. The default handling is skipped,
    // so the view does not extend the selection while dragging.
    if (m_pressItem >= 0 && moveStartsDrag(nFlags, point)) {
        ListViewNotify n;
        n.iItem = m_pressItem;
        n.ptAction = pressPoint();
        n.lParam = LPARAM(GetItemData(m_pressItem));
        emit beginDrag(n);
        return;
    }
    defaultBatched();
}

void CListCtrl::OnLButtonUp(UINT, QPoint point)
{
    // Default handling runs first, so the selection is final before the click is reported.
    defaultBatched();
    if (releaseEndsDrag()) {
        m_pressItem = -1;
        return;
    }
    const ListViewNotify n = notifyAt(point);
    // An edit is armed only when the release is over the pressed item, and the timer later edits
    // the row stored in m_editTimerItem.
    if (releaseArmsEdit(n.iItem == m_pressItem, LVS_EDITLABELS))
        m_editTimerItem = n.iItem;
    m_pressItem = -1;
    emit click(n);
}

void CListCtrl::OnLButtonDblClk(UINT, QPoint point)
{
    // A double click stops the pending edit, so the first click of the pair does not open the
    // editor.
    m_editTimer.stop();
    defaultBatched();
    emit dblClick(notifyAt(point));
}

void CListCtrl::OnRButtonDown(UINT, QPoint point)
{
    m_editTimer.stop();
    defaultBatched();
    emit rightClick(notifyAt(point));
}

ListViewNotify CListCtrl::notifyAt(QPoint point) const
{
    int subItem = -1;
    ListViewNotify n;
    n.iItem = SubItemHitTest(point, &subItem);
    // A miss gives iItem -1, and iSubItem is clamped to 0.
    n.iSubItem = qMax(0, subItem);
    n.ptAction = point;
    return n;
}

void CListCtrl::OnKeyDown(UINT nChar, UINT, UINT nFlags)
{
    // keyDown is emitted before the default handling moves the selection, so its handler sees the
    // state from before the key.
    emit keyDown(nChar, nFlags);
    defaultBatched();
}
