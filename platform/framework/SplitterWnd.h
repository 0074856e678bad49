#pragma once
// Static splitter of one row and two columns, or two rows and one column;
// the panes are given as made widgets.
#include "platform/framework/WindowStyles.h"

#include <QSplitter>

class CSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    explicit CSplitterWnd(QWidget *parent = nullptr);

    BOOL CreateStatic(QWidget *parent, int rows, int cols);
    // Places `view` in the pane; `initialSize` is its wanted width (columns)
    // or height (rows).
    BOOL CreateView(int row, int col, QWidget *view, QSize initialSize);
    QWidget *GetPane(int row, int col) const;
    // The Windows numbering: 0xE900 for row 0, column 0, plus row * 16 + column.
    int IdFromRowCol(int row, int col) const { return 0xE900 + row * 16 + col; }
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }

    void SetColumnInfo(int col, int ideal, int minimum);
    void GetColumnInfo(int col, int &current, int &minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    void GetRowInfo(int row, int &current, int &minimum) const;
    void RecalcLayout();

private:
    int paneIndex(int row, int col) const;
    void setInfo(int index, int ideal, int minimum);
    void getInfo(int index, int &current, int &minimum) const;

    int m_rows = 0;
    int m_cols = 0;
    QList<int> m_ideal;
    QList<int> m_minimum;
};
