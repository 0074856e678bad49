/*
 * Holds a CListCtrl's items and columns in ListModel, one table model that both views share:
 * ListReportView shows it as rows under a ListHeader, and ListIconView shows column 0 as freely
 * placed icons. The model reads its owner's style, image lists and text callback at every data
 * request, so what it shows follows the owner's current settings. Row and column edits go through
 * the model's insert, remove, append, reset and reorder methods, which wrap each vector change in
 * Qt's begin and end notifications so that the views and persistent indexes (current item,
 * selection) follow. Both views paint the owner's background before their own contents, and the
 * header turns user resizes and moves into the owner's signals.
 */
#pragma once
// The list control's insides: its item model, header and the two views it
// switches between. Only ListCtrl.cpp uses them.
#include "platform/framework/ImageList.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/RoutedView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <vector>

// Only the low two bits count, and the result is always vertically centred; a value of 3 falls to
// the default and aligns left.
inline Qt::Alignment alignmentOf(int format)
{
    switch (format & 3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// ---------------------------------------------------------------------------

// An item's column texts, held apart: the longest lists take their texts
// from a callback and hold none, so such a row spends a pointer on them.
class RowTexts
{
public:
    RowTexts() = default;
    // Copies through operator=, so two rows never share one texts vector.
    RowTexts(const RowTexts &other) { *this = other; }
    RowTexts(RowTexts &&) noexcept = default;
    RowTexts &operator=(const RowTexts &other)
    {
        // An empty source copies as null rather than as an empty vector.
        if (this != &other)
            m_texts = other.isEmpty() ? nullptr : std::make_unique<QVector<QString>>(*other.m_texts);
        return *this;
    }
    RowTexts &operator=(RowTexts &&) noexcept = default;

    // Null and empty both count as empty, and an empty row is one the model fills from the text
    // callback; edit() alone does not change that until a text is added.
    bool isEmpty() const { return !m_texts || m_texts->isEmpty(); }
    qsizetype size() const { return m_texts ? m_texts->size() : 0; }
    QString value(qsizetype i) const { return m_texts ? m_texts->value(i) : QString(); }
    QVector<QString> &edit()
    {
        // Allocates on first write only, so rows that are never written keep just the null
        // pointer.
        if (!m_texts)
            m_texts = std::make_unique<QVector<QString>>();
        return *m_texts;
    }

private:
    std::unique_ptr<QVector<QString>> m_texts;
};

// The items and columns are public vectors; a change made to them directly reaches the views only
// through changedRow, changedAll or changedHeader.
class ListModel : public QAbstractTableModel
{
public:
    // A device list holds tens of thousands of these.
    struct Item
    {
        RowTexts texts;
        // The key under which the text callback is asked for this item's texts.
        LPARAM data = 0;
        int image = -1;
        UINT state = 0; // bits other than selected and focused
    };
    struct Column
    {
        QString text;
        int format = LVCFMT_LEFT;
        int image = -1;
        QPixmap bitmap;
        bool bitmapRight = false;
    };

    // The owner is also the QObject parent, so the model is deleted with the control.
    explicit ListModel(CListCtrl *owner) : QAbstractTableModel(owner), m_owner(owner) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(items.size());
    }
    // The icon view shows column 0, which must exist even without columns.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // With no columns this is 1, with three columns 3.
        return parent.isValid() ? 0 : qMax(1, int(columns.size()));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row past the end, as from an index that outlived a removal, gives no data.
        if (!index.isValid() || index.row() >= items.size())
            return QVariant();
        const Item &item = items[index.row()];
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return text(item, col);
        case Qt::DecorationRole: {
            if (col != 0)
                return QVariant();
            // The report view shows small images and the icon view normal ones, chosen by the
            // owner's style at each request.
            const CImageList *list = m_owner->isReport() ? m_owner->m_smallImages : m_owner->m_normalImages;
            if (!list)
                return QVariant();
            const QPixmap pixmap = list->pixmap(item.image);
            return pixmap.isNull() ? QVariant() : QVariant(pixmap);
        }
        case Qt::TextAlignmentRole:
            if (!m_owner->isReport())
                return QVariant();
            // Column 0 is always left-aligned in report view whatever its format; column 1 with
            // LVCFMT_RIGHT gives AlignRight | AlignVCenter.
            return col > 0 && col < columns.size() ? QVariant(alignmentOf(columns[col].format))
                                                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // A drop-highlighted row takes the application palette's highlight colours in place of
            // the view's own.
            if (item.state & LVIS_DROPHILITED)
                return QApplication::palette().highlight();
            return QVariant();
        case Qt::ForegroundRole:
            if (item.state & LVIS_DROPHILITED)
                return QApplication::palette().highlightedText();
            return QVariant();
        default:
            return QVariant();
        }
    }

    // An item given no texts asks its owner's text callback for them.
    QString text(const Item &item, int col) const
    {
        // For an item with data 42 and no texts, column 2 reads callback(42, 2); with no callback
        // set it reads an empty string.
        if (item.texts.isEmpty() && m_owner->m_textCallback)
            return m_owner->m_textCallback(item.data, col);
        return item.texts.value(col);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal sections that have a column carry data.
        if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
            return QVariant();
        const Column &column = columns[section];
        switch (role) {
        case Qt::DisplayRole:
            return column.text;
        case Qt::TextAlignmentRole:
            return QVariant(alignmentOf(column.format));
        case Qt::DecorationRole:
            // A left bitmap takes the place of the column image; a right bitmap is left to
            // ListHeader::paintSection and the column image is used here.
            if (!column.bitmap.isNull() && !column.bitmapRight)
                return column.bitmap;
            if (column.image >= 0 && m_owner->m_smallImages) {
                const QPixmap pixmap = m_owner->m_smallImages->pixmap(column.image);
                if (!pixmap.isNull())
                    return pixmap;
            }
            return QVariant();
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Without ItemIsEditable the views' own editors never start on a cell.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Spans every column of the row so that the whole row repaints.
    void changedRow(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }
    void changedAll()
    {
        if (!items.isEmpty())
            emit dataChanged(index(0, 0), index(int(items.size()) - 1, columnCount() - 1));
        // The header is told even when there are no items.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    void changedHeader(int section) { emit headerDataChanged(Qt::Horizontal, section, section); }

    void insertItem(int row, Item item)
    {
        // The row is not bounds-checked here; it must lie in 0..size.
        beginInsertRows(QModelIndex(), row, row);
        items.insert(row, std::move(item));
        endInsertRows();
    }
    void removeItem(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        items.remove(row);
        endRemoveRows();
    }
    void appendItems(QVector<Item> added)
    {
        if (added.isEmpty())
            return;
        // The new rows follow the old ones: 10 items plus 5 added become rows 10 to 14.
        beginInsertRows(QModelIndex(), int(items.size()), int(items.size() + added.size()) - 1);
        // Appending to an empty list would round its room up to a power of two.
        if (items.isEmpty())
            items = std::move(added);
        else
            items.append(std::move(added));
        endInsertRows();
    }
    void resetItems(QVector<Item> kept)
    {
        // One reset swaps in the whole vector, so the views drop their current item and selection
        // instead of following rows.
        beginResetModel();
        items.swap(kept);
        endResetModel();
    }
    void removeAll()
    {
        beginResetModel();
        items.clear();
        endResetModel();
    }
    int insertColumn(int col, Column column)
    {
        // An out-of-range column is clamped: 7 with three columns becomes 3.
        col = qBound(0, col, int(columns.size()));
        // With no columns the model already reports one, so the first column fills that place and
        // is signalled as a data change, not an insert.
        const bool structural = !columns.isEmpty();
        if (structural)
            beginInsertColumns(QModelIndex(), col, col);
        columns.insert(col, std::move(column));
        // Column data moves with its column, as on Windows.
        for (Item &item : items)
            if (col > 0 && col < item.texts.size())
                item.texts.edit().insert(col, QString());
        if (structural)
            endInsertColumns();
        else
            changedAll();
        return col;
    }
    void removeColumn(int col)
    {
        // Removing the only column leaves columnCount at 1, so that removal is signalled as a data
        // change instead.
        const bool structural = columns.size() > 1;
        if (structural)
            beginRemoveColumns(QModelIndex(), col, col);
        // The column is not bounds-checked here.
        columns.remove(col);
        for (Item &item : items)
            if (col > 0 && col < item.texts.size())
                item.texts.edit().remove(col);
        if (structural)
            endRemoveColumns();
        else
            changedAll();
    }
    // Puts the items in `order` (old row of each new row).
    void reorder(const QVector<int> &order)
    {
        // Sent before the items move so that the views note their persistent indexes at the old
        // rows.
        emit layoutAboutToBeChanged();
        permute(order);
        // Mostly few rows are held (the current and the selected ones):
        // looking each up in the order costs less than turning a long order
        // round, unless many rows are selected apart.
        const QModelIndexList old = persistentIndexList();
        QVector<int> newRowOf;
        // Past 16 held indexes an inverse map is built in one pass; below that each index searches
        // the order. With order {2, 0, 1} the map is newRowOf[2]=0, newRowOf[0]=1, newRowOf[1]=2,
        // so an index at old row 0 moves to row 1.
        if (old.size() > 16) {
            newRowOf.resize(order.size());
            for (int i = 0; i < order.size(); ++i)
                newRowOf[order[i]] = i;
        }
        QModelIndexList moved;
        for (const QModelIndex &index : old) {
            // The order is taken to name every row once.
            const int row = newRowOf.isEmpty() ? int(order.indexOf(index.row())) : newRowOf[index.row()];
            moved.append(this->index(row, index.column()));
        }
        changePersistentIndexList(old, moved);
        emit layoutChanged();
    }

    QVector<Item> items;
    QVector<Column> columns;

private:
    // In place: a copy of a list of a million items, or moving each through
    // memory at random, stalls the window for hundreds of milliseconds.
    // Items that differ in their data alone swap only that.
    void permute(const QVector<int> &order)
    {
        // One sweep over a long list tells both.
        bool dataOnly = true;
        // Only meaningful while dataOnly holds, since the sweep stops at the first item that
        // carries more than data.
        bool dataAreRows = true;
        for (qsizetype row = 0; row < items.size() && dataOnly; ++row) {
            const Item &item = items[row];
            dataOnly = item.texts.isEmpty() && item.image == -1 && item.state == 0;
            dataAreRows = dataAreRows && item.data == LPARAM(row);
        }
        if (dataOnly) {
            // Items whose data are their rows (a list filled in the order of
            // what it shows) take the order as their data in one sweep.
            if (dataAreRows) {
                // Data equal to rows make the new data of row i simply order[i]: order {2, 0, 1}
                // gives data 2, 0, 1.
                for (qsizetype i = 0; i < order.size(); ++i)
                    items[i].data = LPARAM(order[i]);
                return;
            }
            // Otherwise only the data are copied aside and gathered back, not whole items.
            std::vector<LPARAM> data(size_t(items.size()));
            for (qsizetype i = 0; i < items.size(); ++i)
                data[size_t(i)] = items[i].data;
            for (qsizetype i = 0; i < order.size(); ++i)
                items[i].data = data[size_t(order[i])];
            return;
        }
        // Follows each cycle of the permutation: every row takes the item from order[row] until
        // the cycle comes back to start, which receives the item saved first, so each item moves
        // once. With order {2, 0, 1}: row 0 takes old 2, row 2 takes old 1, and row 1 takes the
        // saved old 0.
        std::vector<bool> placed(size_t(items.size()));
        for (qsizetype start = 0; start < order.size(); ++start) {
            if (placed[size_t(start)])
                continue;
            Item first = std::move(items[start]);
            for (qsizetype row = start;;) {
                placed[size_t(row)] = true;
                const qsizetype from = order[row];
                if (from == start) {
                    items[row] = std::move(first);
                    break;
                }
                items[row] = std::move(items[from]);
                row = from;
            }
        }
    }

private:
    CListCtrl *m_owner;
};

// ---------------------------------------------------------------------------

// Reports the end of a user's column resize or move, and draws bitmaps that
// stand right of the header text.
class ListHeader : public QHeaderView
{
public:
    // Clickable sections are what give column clicks.
    ListHeader(CListCtrl *owner, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_owner(owner)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setStretchLastSection(false);
        // Resizes made outside a press, such as by code, are not recorded; only the last section
        // resized in a press is reported.
        connect(this, &QHeaderView::sectionResized, this, [this](int section) {
            if (m_pressed)
                m_resized = section;
        });
        connect(this, &QHeaderView::sectionMoved, this, [this] {
            if (m_pressed)
                m_moved = true;
        });
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressed = true;
        m_resized = -1;
        m_moved = false;
        QHeaderView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The base finishes the resize or move first; the press flag is cleared before emitting so
        // that widths set in code by a handler are not recorded as the user's.
        QHeaderView::mouseReleaseEvent(e);
        m_pressed = false;
        if (m_resized >= 0)
            emit m_owner->headerEndTrack(m_resized);
        if (m_moved)
            emit m_owner->headerEndDrag();
        m_resized = -1;
        m_moved = false;
    }
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The base leaves the painter's clip set to the region it found,
        // which is an empty one (everything clipped) when there was none.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        const auto &columns = m_owner->m_model->columns;
        if (logicalIndex < 0 || logicalIndex >= columns.size())
            return;
        const ListModel::Column &column = columns[logicalIndex];
        if (column.bitmap.isNull() || !column.bitmapRight)
            return;
        const int textWidth = fontMetrics().horizontalAdvance(column.text);
        const Qt::Alignment align = alignmentOf(column.format);
        // Left-aligned text with rect.left() 100 and text width 50 puts the bitmap at 160; centred
        // text puts it just past half the text right of the centre, and right-aligned text puts it
        // flush with the right edge.
        int x = rect.left() + 6 + textWidth + 4;
        if (align & Qt::AlignHCenter)
            x = rect.center().x() + textWidth / 2 + 4;
        else if (align & Qt::AlignRight)
            x = rect.right() - 4 - column.bitmap.width();
        const int y = rect.top() + (rect.height() - column.bitmap.height()) / 2;
        painter->save();
        painter->setClipRect(rect);
        // The bitmap never starts further right than its own width from the right edge, and the
        // clip cuts whatever would spill out of the section.
        painter->drawPixmap(qMin(x, rect.right() - column.bitmap.width()), y, column.bitmap);
        painter->restore();
    }

private:
    CListCtrl *m_owner;
    bool m_pressed = false;
    int m_resized = -1;
    bool m_moved = false;
};

class ListReportView : public RoutedView<QTableView>
{
public:
    explicit ListReportView(CListCtrl *owner) : RoutedView<QTableView>(owner, owner, owner), m_owner(owner)
    {
        // Whole rows are selected and cells are never edited in place.
        setSelectionBehavior(SelectRows);
        setEditTriggers(NoEditTriggers);
        setWordWrap(false);
        setTabKeyNavigation(false);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Every row is fixed at the font height plus 4, e.g. 16 gives 20.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    }

    // These expose protected QTableView members to the owner.
    int columnHint(int column) const { return sizeHintForColumn(column); }
    int xOffset() const { return horizontalOffset(); }

    QRect textRect(const QModelIndex &index) const
    {
        const QStyleOptionViewItem option = itemOption(index);
        return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    }
    QRect decorationRect(const QModelIndex &index) const
    {
        // A cell without a decoration gives a null rect rather than whatever the style would
        // place.
        if (!index.data(Qt::DecorationRole).isValid())
            return QRect();
        const QStyleOptionViewItem option = itemOption(index);
        return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            // The painter is scoped so it ends before the base paint opens its own on the same
            // viewport.
            QPainter painter(viewport());
            m_owner->paintBackground(painter, viewport()->rect());
        }
        if (!(m_owner->GetStyle() & LVS_OWNERDRAWFIXED)) {
            QTableView::paintEvent(e);
            return;
        }
        QPainter painter(viewport());
        // rowAt gives -1 where there is no row; a last row past the end falls back to the final
        // row, and an empty model gives first 0 and last -1, so nothing is drawn.
        const int first = qMax(0, rowAt(0));
        int last = rowAt(viewport()->height() - 1);
        if (last < 0)
            last = model()->rowCount() - 1;
        const QModelIndex current = currentIndex();
        for (int row = first; row <= last; ++row) {
            ListDrawItem item;
            item.painter = &painter;
            item.itemID = row;
            // The rectangle spans all columns across the header's length and moves left by the
            // horizontal scroll.
            item.rcItem = QRect(-horizontalOffset(), rowViewportPosition(row), horizontalHeader()->length(),
                                rowHeight(row));
            // Rows are selected whole, so column 0 stands for the row.
            if (selectionModel()->isSelected(model()->index(row, 0)))
                item.itemState |= ODS_SELECTED;
            // The focus state is given only while the view itself has focus.
            if (current.isValid() && current.row() == row && hasFocus())
                item.itemState |= ODS_FOCUS;
            // Saving and restoring keeps what DrawItem does to the painter from reaching the next
            // row.
            painter.save();
            m_owner->DrawItem(item);
            painter.restore();
        }
    }

private:
    CListCtrl *m_owner;
};

class ListIconView : public RoutedView<QListView>
{
public:
    static constexpr int kLayoutBatch = 1000;

    explicit ListIconView(CListCtrl *owner) : RoutedView<QListView>(owner, owner, owner), m_owner(owner)
    {
        setViewMode(IconMode);
        // Free movement lets items keep positions set for them.
        setMovement(Free);
        setDragEnabled(false);
        setEditTriggers(NoEditTriggers);
        setSelectionBehavior(SelectRows);
        // Fixed resize mode keeps the view from laying the items out anew when it is resized.
        setResizeMode(Fixed);
        setWordWrap(true);
        setSpacing(8);
        // Thousands of labels are measured and placed a batch at a time,
        // the window answering between two; a shorter list in one go.
        setLayoutMode(Batched);
        setBatchSize(kLayoutBatch);
    }

    // Lays out what batches have not reached yet, so that every item has
    // its place before one is asked for or set.
    void settle()
    {
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        // Nothing is done when the list fits in one batch or its last item already has a place,
        // which means the batches are done; otherwise all remaining items are laid out in one pass
        // before batching resumes.
        if (rows <= kLayoutBatch || rectForIndex(model()->index(rows - 1, modelColumn(), rootIndex())).isValid())
            return;
        setLayoutMode(SinglePass);
        doItemsLayout();
        setLayoutMode(Batched);
    }

    QRect itemBounds(const QModelIndex &index)
    {
        settle();
        return rectForIndex(index);
    }
    void placeItem(const QModelIndex &index, QPoint position)
    {
        settle();
        setPositionForIndex(position, index);
    }
    QRect decorationRect(const QModelIndex &index)
    {
        settle();
        const QStyleOptionViewItem option = itemOption(index, true);
        return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    }
    QRect textRect(const QModelIndex &index)
    {
        settle();
        const QStyleOptionViewItem option = itemOption(index, true);
        return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            // The background painter ends before the base paint opens its own on the viewport.
            QPainter painter(viewport());
            m_owner->paintBackground(painter, viewport()->rect());
        }
        QListView::paintEvent(e);
    }

private:
    CListCtrl *m_owner;
};
