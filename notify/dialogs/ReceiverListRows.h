#pragma once

#include <QStringList>

class CListCtrl;

// Rows of the mail and the SMS receiver lists: one cell per column, from the
// first.

void SetReceiverRow(CListCtrl &list, int row, const QStringList &cells);

// Adds the receiver as the last row and selects it.
void AppendReceiverRow(CListCtrl &list, const QStringList &cells);
