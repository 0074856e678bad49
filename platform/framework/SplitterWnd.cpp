/*
 * Wraps a QSplitter as a static two-pane splitter. CreateStatic fixes the shape and inserts two
 * placeholders, CreateView swaps a view in for one of them, and the row or column info calls
 * record an ideal and a minimum size for each pane. RecalcLayout turns m_ideal into splitter sizes
 * after each change. paneIndex rejects every position while m_rows is 0, so no pane can be
 * addressed before CreateStatic.
 */
#include "platform/framework/SplitterWnd.h"

#include <QLayout>

CSplitterWnd::CSplitterWnd(QWidget *parent) : QSplitter(parent)
{
    setChildrenCollapsible(false);
}

BOOL CSplitterWnd::CreateStatic(QWidget *parent, int rows, int cols)
{
    // Two panes side by side or one above the other.
    if (rows * cols != 2 || rows < 1 || cols < 1 || m_rows)
        return FALSE;
    if (parent && parent != parentWidget())
        setParent(parent);
    m_rows = rows;
    m_cols = cols;
    setOrientation(cols == 2 ? Qt::Horizontal : Qt::Vertical);
    // Both lists are sized to the two panes here so that setInfo can index them, and a second
    // CreateStatic is refused above, so they are not reset under views already placed.
    m_ideal = {0, 0};
    m_minimum = {0, 0};
    for (int i = 0; i < 2; ++i)
        addWidget(new QWidget(this)); // placeholders until the views come
    return TRUE;
}

int CSplitterWnd::paneIndex(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return -1;
    return row * m_cols + col;
}

BOOL CSplitterWnd::CreateView(int row, int col, QWidget *view, QSize initialSize)
{
    const int index = paneIndex(row, col);
    if (index < 0 || !view)
        return FALSE;
    // The placeholder comes back and is deleted. The pane's minimum stays as set; only its ideal
    // size comes from initialSize.
    QWidget *old = replaceWidget(index, view);
    delete old;
    setInfo(index, orientation() == Qt::Horizontal ? initialSize.width() : initialSize.height(), m_minimum[index]);
    return TRUE;
}

QWidget *CSplitterWnd::GetPane(int row, int col) const
{
    const int index = paneIndex(row, col);
    return index < 0 ? nullptr : widget(index);
}

void CSplitterWnd::setInfo(int index, int ideal, int minimum)
{
    m_ideal[index] = qMax(0, ideal);
    m_minimum[index] = qMax(0, minimum);
    QWidget *pane = widget(index);
    if (orientation() == Qt::Horizontal)
        pane->setMinimumWidth(m_minimum[index]);
    else
        pane->setMinimumHeight(m_minimum[index]);
    RecalcLayout();
}

void CSplitterWnd::getInfo(int index, int &current, int &minimum) const
{
    current = sizes().value(index);
    minimum = m_minimum.value(index);
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum)
{
    // Only a one-row splitter has columns to set, and there the column number is the pane index.
    if (orientation() == Qt::Horizontal && paneIndex(0, col) >= 0)
        setInfo(col, ideal, minimum);
}

void CSplitterWnd::GetColumnInfo(int col, int &current, int &minimum) const
{
    if (orientation() == Qt::Horizontal && paneIndex(0, col) >= 0)
        getInfo(col, current, minimum);
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (orientation() == Qt::Vertical && paneIndex(row, 0) >= 0)
        setInfo(row, ideal, minimum);
}

void CSplitterWnd::GetRowInfo(int row, int &current, int &minimum) const
{
    if (orientation() == Qt::Vertical && paneIndex(row, 0) >= 0)
        getInfo(row, current, minimum);
}

void CSplitterWnd::RecalcLayout()
{
    // The first pane gets its ideal size, the last one takes the rest.
    const int total = orientation() == Qt::Horizontal ? width() : height();
    const int first = m_ideal.value(0);
    // For example, with width 500, a first ideal of 200 and a handle of 5, the sizes are 200 and
    // max(second ideal, 295).
    setSizes({first, qMax(m_ideal.value(1), total - first - handleWidth())});
}
