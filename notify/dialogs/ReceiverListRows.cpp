/*
 * Fills one row of a receiver list by column, from the first cell; the appended row is also
 * selected and focused.
 */
#include "notify/dialogs/ReceiverListRows.h"

#include "platform/framework/ListCtrl.h"

void SetReceiverRow(CListCtrl &list, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        list.SetItemText(row, column, cells.at(column));
}

void AppendReceiverRow(CListCtrl &list, const QStringList &cells)
{
    // `cells` must not be empty; its first text creates the row.
    const int row = list.InsertItem(list.GetItemCount(), cells.first());
    for (int column = 1; column < cells.size(); ++column)
        list.SetItemText(row, column, cells.at(column));
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
