#pragma once
// What writing a cell's text means for the row's live state: the value,
// state or text of the column type, parsed from the text.
#include "monitor/grid/ItemData.h"

#include <QString>

enum class CellStore {
    Stored,        // the item record holds the text's meaning; set the cell
    StatusReset,   // stored, and the row went Disconnect: its values were reset
    BadStatusText, // a status that is not one character: nothing stored, cell not set
    StatusTooHigh, // a status above 6: the byte is stored, cell not set
    UnknownType,   // a type no grid shows; the cell is set all the same
    RowText,       // group, name or address: the device record takes it
};

CellStore StoreCellText(int colType, const QString &text, CItemData &item);

// A column that a device's answers fill: once the device no longer gives a
// usable answer for it, it shows no reading.
bool IsReadingColumn(int colType);
// The text of such a column without a reading, as an answer without a value
// writes it; stored, it gives the column's no-reply value.
QString NoReadingCellText(int colType);
