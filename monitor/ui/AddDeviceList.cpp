/*
 * Builds the Add Device grid's three columns, wraps the base list's record lookup, and gates its
 * sorting.
 */
#include "monitor/ui/AddDeviceList.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/ColumnTypes.h"

namespace {

CColumnData listColumn(int type, int width, int compareKind)
{
    CColumnData column;
    column.m_iColType = type;
    column.m_nWidth = width;
    column.m_nCompareKind = compareKind;
    return column;
}

} // namespace

CAddDeviceList::CAddDeviceList() = default;

void CAddDeviceList::InsertColumns()
{
    // Each width goes both to the header and to the column data; the IP column compares by kind 2,
    // the two text columns by kind 1.
    InsertColumnData(0, 135, LoadLangString2(IDS_COL_DEVICE_NAME), listColumn(COL_TYPE_NAME, 135, 1));
    InsertColumnData(1, 125, LoadLangString2(IDS_COL_IP), listColumn(COL_TYPE_IP, 125, 2));
    InsertColumnData(2, 100, LoadLangString2(IDS_COL_DEVICE_TYPE), listColumn(COL_TYPE_TEXT1, 100, 1));
}

std::optional<PipeDeviceRecord> CAddDeviceList::GetDeviceRecord(int row) const
{
    PipeDeviceRecord record {};
    // A failed lookup gives nothing rather than the zeroed record.
    if (!GetDeviceRecord(row, record))
        return std::nullopt;
    return record;
}

void CAddDeviceList::SortByColumn(int column)
{
    // The base sort runs only when SetSortColumn returns true.
    if (SetSortColumn(column, true))
        CListCtrlMibEx::SortByColumn(column);
}
