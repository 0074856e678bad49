#include "monitor/ui/AddDeviceList.h"

#include "monitor/core/DeviceKind.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/core/AddressText.h"
#include "platform/framework/WindowStyles.h"

#include <cstring>

namespace {

constexpr int kIpColumn = 1;

// Addresses compare as numbers: IPv4 before IPv6, each by its bytes.
QByteArray addressKey(const QString &text)
{
    platform::Ipv6Bytes v6 {};
    const QStringList parts = text.split(u'.');
    if (parts.size() == 4) {
        QByteArray key(1, '\0');
        for (const QString &part : parts)
            key.append(char(part.toUInt() & 0xFF));
        return key;
    }
    if (platform::parseIPv6Address(text, &v6))
        return QByteArray(1, '\1') + QByteArray(reinterpret_cast<const char *>(v6.data()), int(v6.size()));
    return QByteArray(1, '\2') + text.toUtf8();
}

} // namespace

CAddDeviceList::CAddDeviceList() : CListCtrl(nullptr, LVS_REPORT | LVS_SHOWSELALWAYS) {}

void CAddDeviceList::InsertColumns()
{
    InsertColumn(0, LoadLangString2(IDS_COL_DEVICE_NAME), LVCFMT_LEFT, 135);
    InsertColumn(1, LoadLangString2(IDS_COL_IP), LVCFMT_LEFT, 125);
    InsertColumn(2, LoadLangString2(IDS_COL_DEVICE_TYPE), LVCFMT_LEFT, 100);
}

int CAddDeviceList::rowOfAddress(const QString &address) const
{
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetItemText(row, kIpColumn) == address)
            return row;
    }
    return -1;
}

BOOL CAddDeviceList::AddDevice(const PipeDeviceRecord &record)
{
    const auto type = DeviceTypeOf(record.ipc_dwType);
    const QString address = PipeText(record.ipc_szIP);
    if (!type || rowOfAddress(address) >= 0)
        return FALSE;
    const int row = InsertItem(GetItemCount(), PipeText(record.ipc_szName));
    SetItemText(row, kIpColumn, address);
    SetItemText(row, 2, QString::fromLatin1(type->text));
    const quint64 key = m_nextKey++;
    m_records.insert(key, record);
    SetItemData(row, DWORD_PTR(key));
    return TRUE;
}

void CAddDeviceList::DeleteDevice(const PipeAddressRecord &record)
{
    const QString address = PipeText(record.ipc_szIP);
    for (int row = GetItemCount() - 1; row >= 0; --row) {
        if (GetItemText(row, kIpColumn) == address) {
            m_records.remove(quint64(GetItemData(row)));
            DeleteItem(row);
        }
    }
}

void CAddDeviceList::UpdateStatus(const PipeStatusRecord &record)
{
    const int row = rowOfAddress(PipeText(record.ipc_szIP));
    if (row < 0)
        return;
    const auto it = m_records.find(quint64(GetItemData(row)));
    if (it != m_records.end())
        it->ipc_cStatus = record.ipc_cStatus;
}

void CAddDeviceList::DeleteAllRows()
{
    DeleteAllItems();
    m_records.clear();
}

std::optional<PipeDeviceRecord> CAddDeviceList::GetDeviceRecord(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return std::nullopt;
    const auto it = m_records.constFind(quint64(GetItemData(row)));
    if (it == m_records.constEnd())
        return std::nullopt;
    return *it;
}

void CAddDeviceList::SortByColumn(int column)
{
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    SortItems(&CAddDeviceList::compareRows, DWORD_PTR(this));
}

int CAddDeviceList::compareRows(LPARAM a, LPARAM b, LPARAM list)
{
    const auto *self = reinterpret_cast<const CAddDeviceList *>(list);
    const PipeDeviceRecord &first = self->m_records.value(quint64(a));
    const PipeDeviceRecord &second = self->m_records.value(quint64(b));
    int order = 0;
    switch (self->m_sortColumn) {
    case 0:
        order = QString::compare(PipeText(first.ipc_szName), PipeText(second.ipc_szName));
        break;
    case kIpColumn:
        order = addressKey(PipeText(first.ipc_szIP)).compare(addressKey(PipeText(second.ipc_szIP)));
        break;
    default: {
        const auto t1 = DeviceTypeOf(first.ipc_dwType);
        const auto t2 = DeviceTypeOf(second.ipc_dwType);
        order = std::strcmp(t1 ? t1->text : "", t2 ? t2->text : "");
        break;
    }
    }
    return self->m_ascending ? order : -order;
}
