/*
 * Keeps a device list whose rows run in step with m_arrDeviceData and whose columns run in step
 * with m_arrColumns, so each insert, swap and delete below changes the array and the list control
 * together. Rows come in as pipe device records and go out again as pipe records through
 * GetDeviceRecord, which refuses when the two have fallen out of step. SetItemText routes a cell
 * write back into the row's record by column type, and UpdateStatus keeps the status only in the
 * record.
 */
#include "monitor/grid/ListCtrlMibEx.h"

#include "monitor/core/DeviceKind.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/ColumnTypes.h"
#include "platform/core/MessageBoxService.h"

#include <algorithm>

CListCtrlMibEx::CListCtrlMibEx(QWidget *parent, DWORD style) : CListCtrlMib(parent, style) {}

int CListCtrlMibEx::InsertColumnData(int index, int width, const QString &caption, const CColumnData &column)
{
    if (index < 0)
        return -1;
    // A column type may appear once: a second insert of the same type hands its alarm levels to
    // the existing column through TakeAlarmLevels and adds no column.
    const int existing = FindColumn(column.m_iColType);
    if (existing >= 0) {
        m_arrColumns[existing].TakeAlarmLevels(column);
        return -1;
    }
    // An index past the end appends, so with 4 columns index 10 becomes 4. The column record goes
    // in before the list column so both share the same index.
    index = std::min(index, int(m_arrColumns.size()));
    m_arrColumns.insert(index, column);
    return InsertColumn(index, caption, LVCFMT_CENTER, width);
}

void CListCtrlMibEx::AddDeviceRow(int row, const PipeDeviceRecord &record)
{
    const auto type = DeviceTypeOf(record.ipc_dwType);
    // DeviceTypeOf gives nothing for a type code it does not list, and such a record adds no row.
    if (!type)
        return;
    CDeviceData device = DeviceFromRecord(record);
    // The type's index and the interface index ride in the two spare settings; GetDeviceRecord
    // writes them back as ipc_dwReserved and ipc_dwInterfaceIndex.
    device.m_nV3Setting4 = type->index;
    device.m_nV3Setting5 = int32_t(record.ipc_dwInterfaceIndex);
    // Row is clamped to 0..item count: -3 becomes 0, and 99 in a 5-row list becomes 5. The record
    // goes in before the item so the SetItemText calls below find it.
    row = std::clamp(row, 0, GetItemCount());
    m_arrDeviceData.insert(row, device);
    InsertItem(row, device.m_strName);
    // Columns 1 and 2 are set by position; the override also copies the text into the record when
    // that column's type is group, name or address.
    SetItemText(row, 1, device.m_strIP);
    SetItemText(row, 2, QString::fromLatin1(type->text));
    resortAll();
}

void CListCtrlMibEx::SwapRows(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= m_arrDeviceData.size() || b >= m_arrDeviceData.size())
        return;
    // Texts and records are swapped together so row a's record still describes row a's cells.
    swapRowTexts(a, b);
    m_arrDeviceData.swapItemsAt(a, b);
}

BOOL CListCtrlMibEx::SetItemText(int row, int column, const QString &text)
{
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = text;
    return SetItemText(item);
}

BOOL CListCtrlMibEx::SetItemText(const LVITEM &item)
{
    // A row without a record is refused before any cell changes; a column outside m_arrColumns
    // still writes the cell but touches no record field.
    if (item.iItem < 0 || item.iItem >= m_arrDeviceData.size())
        return FALSE;
    CDeviceData &device = m_arrDeviceData[item.iItem];
    if (item.iSubItem >= 0 && item.iSubItem < m_arrColumns.size()) {
        switch (m_arrColumns[item.iSubItem].m_iColType) {
        case COL_TYPE_GROUP: device.m_strGroup = item.pszText; break;
        case COL_TYPE_NAME: device.m_strName = item.pszText; break;
        case COL_TYPE_IP: device.m_strIP = item.pszText; break;
        default: break;
        }
    }
    return setCell(item.iItem, item.iSubItem, item.pszText);
}

int CListCtrlMibEx::DeleteDevice(const PipeAddressRecord &record)
{
    const QString address = PipeText(record.ipc_szIP);
    // Only the first row with the address goes, even if several match.
    for (int row = 0; row < m_arrDeviceData.size(); ++row) {
        if (m_arrDeviceData[row].m_strIP == address) {
            m_arrDeviceData.removeAt(row);
            DeleteItem(row);
            return 1;
        }
    }
    return 0;
}

void CListCtrlMibEx::DeleteAllRows()
{
    DeleteAllItems();
    m_arrDeviceData.clear();
}

int CListCtrlMibEx::UpdateStatus(const PipeStatusRecord &record)
{
    const QString address = PipeText(record.ipc_szIP);
    // Only the first matching row takes the status, and the result is 0 whether or not any row
    // matched.
    for (CDeviceData &device : m_arrDeviceData) {
        if (device.m_strIP == address) {
            device.m_byStatus = record.ipc_cStatus;
            break;
        }
    }
    return 0;
}

int CListCtrlMibEx::GetDeviceRecord(int row, PipeDeviceRecord &record) const
{
    // On either refusal below, record is left as the caller passed it.
    if (row < 0 || row >= m_arrDeviceData.size())
        return 0;
    // A list row count differing from the record count means the two are out of step, so the user
    // gets a stop box and no record is copied.
    if (GetItemCount() != m_arrDeviceData.size()) {
        platform::MessageBox(0, LoadLangString2(IDS_ITEM_COUNT_NOT_MATCH), QString(), MB_OK | MB_ICONSTOP);
        return 0;
    }
    const CDeviceData &device = m_arrDeviceData[row];
    // Zeroed first so every field not copied below is 0.
    record = PipeDeviceRecord {};
    record.ipc_dwLen = sizeof(PipeDeviceRecord);
    record.ipc_cStatus = device.m_byStatus;
    record.ipc_dwType = device.m_dwTypeCode;
    SetPipeText(record.ipc_szGroup, device.m_strGroup);
    SetPipeText(record.ipc_szIP, device.m_strIP);
    SetPipeText(record.ipc_szName, device.m_strName);
    SetPipeText(record.ipc_szReadCommunity, device.m_strReadCommunity);
    SetPipeText(record.ipc_szWriteCommunity, device.m_strWriteCommunity);
    record.ipc_dwSnmpVersion = uint32_t(device.m_nSNMP);
    SetPipeText(record.ipc_szV3User, device.m_strV3User);
    SetPipeText(record.ipc_szAuthPassword, device.m_strV3AuthPass);
    SetPipeText(record.ipc_szPrivPassword, device.m_strV3PrivPass);
    record.ipc_dwSecurityLevel = uint32_t(device.m_nV3Setting1);
    record.ipc_dwAuthProtocol = uint32_t(device.m_nV3Setting2);
    record.ipc_dwV3Option = uint32_t(device.m_nV3Setting3);
    record.ipc_dwReserved = uint32_t(device.m_nV3Setting4);
    record.ipc_dwInterfaceIndex = uint32_t(device.m_nV3Setting5);
    return 1;
}
