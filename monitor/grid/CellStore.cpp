/*
 * Turns the text written into a grid cell into the row's live state. By column type it parses a
 * status digit, a button state, a measured number, a sensor or Fenn value, or a DI, DO, alarm or
 * ATS state word, and stores the result in the row's item record. The returned CellStore case
 * tells the grid whether to set the cell, warn or repaint. Group, name and address are left to the
 * caller. IsReadingColumn and NoReadingCellText name the columns that can expire and the text they
 * expire to, which parses back into each column's no-reading value.
 */
#include "monitor/grid/CellStore.h"

#include <cstdlib>

namespace {

// The number the text begins with ("12.5V" is 12.5); text that is no
// number counts as 0, as the C conversion gives it, but for the text of no
// reading.
double number(const QString &text)
{
    // N/A yields the NaN marker rather than the 0 that strtod would give, so a missing reading
    // never looks like a measured 0.
    if (text == kNoReadingText)
        return kNoReading;
    return std::strtod(text.toLatin1().constData(), nullptr);
}

} // namespace

CellStore StoreCellText(int colType, const QString &text, CItemData &item)
{
    // Group, name and address are not parsed here; the caller keeps them in the device record.
    if (colType == 1 || colType == 2 || colType == 30)
        return CellStore::RowText;
    if (colType == 3) {
        // Only a single digit counts: "12" or "x" store nothing.
        if (text.size() != 1 || !text[0].isDigit())
            return CellStore::BadStatusText;
        // The digit is stored before the range test, so 7 to 9 stay in the byte even though the
        // caller does not set the cell.
        item.m_byStatus = uint8_t(text[0].digitValue());
        if (item.m_byStatus > 6)
            return CellStore::StatusTooHigh;
        // Status 2 clears the row's readings within this same call.
        if (item.m_byStatus == 2) {
            item.Reset();
            return CellStore::StatusReset;
        }
        return CellStore::Stored;
    }
    if (colType == 4 || colType == 9) {
        // Browse and Set share one button field; text that is not a number stores 0.
        item.m_bButtonDown = int32_t(std::strtol(text.toLatin1().constData(), nullptr, 10));
        return CellStore::Stored;
    }
    // Slots are shared. Types 31 to 38 and 65 to 72 both use value slots 0 to 7, 39 to 42 use
    // slots 8 to 11, and 73 uses slot 9 like 40. Types 61 and 62 use sensor slots 2 and 3, 267
    // uses slot 0 like 51, and 268 uses slot 2 like 61. A word a state column does not know stores
    // -1 for DI and DO, 1 for a Fenn alarm and 0 for an ATS state.
    if (colType >= 5 && colType <= 8)
        item.m_strText[colType - 5] = text;
    else if (colType >= 31 && colType <= 38)
        item.m_dValue[colType - 31] = number(text);
    else if (colType >= 65 && colType <= 72)
        item.m_dValue[colType - 65] = number(text);
    else if (colType >= 39 && colType <= 42)
        item.m_dValue[colType - 31] = number(text);
    else if (colType == 73)
        item.m_dValue[9] = number(text);
    else if (colType == 51 || colType == 52)
        item.m_dSensor[colType - 51] = number(text);
    else if (colType == 61 || colType == 62)
        item.m_dSensor[colType - 59] = number(text);
    else if (colType >= 100 && colType <= 103)
        item.m_dSpare[colType - 100] = number(text);
    else if (colType >= 105 && colType <= 108)
        item.m_fFenn[colType - 105] = text == kNoReadingText ? kNoFennReading : float(number(text));
    else if (colType == 109 || colType == 110)
        item.m_nFennAlarm[colType - 109] = text == kNoReadingText ? -1 : text == u"Normal" ? 0 : 1;
    else if (colType >= 200 && colType <= 203)
        item.m_nAlarmState[colType - 200] = text == kNoReadingText ? -1 : int32_t(number(text));
    else if (colType >= 251 && colType <= 258)
        item.m_nDI[colType - 251] = text == u"Disable" ? 1 : text == u"Open" ? 2 : text == u"Close" ? 3 : -1;
    else if (colType >= 259 && colType <= 262)
        item.m_nDO[colType - 259] = text == u"ON" ? 1 : text == u"OFF" ? 2 : -1;
    else if (colType >= 263 && colType <= 266)
        item.m_fAI[colType - 263] = float(number(text));
    else if (colType == 267)
        item.m_dSensor[0] = number(text);
    else if (colType == 268)
        item.m_dSensor[2] = number(text);
    else if (colType >= 303 && colType <= 311)
        item.m_dAts[colType - 303] = number(text);
    else if (colType == 312 || colType == 313)
        item.m_nAtsState[colType - 312] = text == kNoReadingText ? -1 : text == u"ok" ? 2 : text == u"fail" ? 1 : 0;
    else
        return CellStore::UnknownType;
    return CellStore::Stored;
}

bool IsReadingColumn(int colType)
{
    // Texts, spare values, types 65 to 73, status and buttons never expire.
    return (colType >= 31 && colType <= 42) || colType == 51 || colType == 52 || colType == 61 || colType == 62
        || (colType >= 105 && colType <= 110) || (colType >= 200 && colType <= 203)
        || (colType >= 251 && colType <= 268) || (colType >= 303 && colType <= 313);
}

QString NoReadingCellText(int colType)
{
    // The states of inputs and outputs are written as "-1".
    if (colType >= 251 && colType <= 262)
        return QStringLiteral("-1");
    // Stored back, N/A gives NaN, the Fenn no-reading value or -1, depending on how the column
    // parses it.
    return kNoReadingText.toString();
}
