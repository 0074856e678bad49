#pragma once
// The Add Device dialog's list: every device the console reports, with its
// name, address and Device Type, one row per address, sortable by column.
#include "engine/PipeRecords.h"
#include "platform/framework/ListCtrl.h"

#include <QHash>
#include <optional>

class CAddDeviceList : public CListCtrl
{
public:
    CAddDeviceList();

    // The three columns: "Device Name", "IP", "Device Type".
    void InsertColumns();

    // A row for the record unless its address is a row already or its type
    // code is not one the list shows. TRUE when a row was added.
    BOOL AddDevice(const PipeDeviceRecord &record);
    void DeleteDevice(const PipeAddressRecord &record);
    void UpdateStatus(const PipeStatusRecord &record);
    void DeleteAllRows();

    // The record of a row as it came, with its status as last updated.
    std::optional<PipeDeviceRecord> GetDeviceRecord(int row) const;
    QString DeviceTypeText(int row) const { return GetItemText(row, 2); }

    // A header click: that column sorts, again reversing the order.
    void SortByColumn(int column);

private:
    static int compareRows(LPARAM a, LPARAM b, LPARAM list);
    int rowOfAddress(const QString &address) const;

    QHash<quint64, PipeDeviceRecord> m_records; // by item data
    quint64 m_nextKey = 1;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
