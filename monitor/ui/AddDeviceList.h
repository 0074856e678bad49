#pragma once
// The Add Device dialog's list: the device picker grid with its three
// columns, "Device Name", "IP" and "Device Type".
#include "monitor/grid/ListCtrlMibEx.h"

#include <optional>

class CAddDeviceList : public CListCtrlMibEx
{
public:
    CAddDeviceList();

    void InsertColumns();

    using CListCtrlMibEx::GetDeviceRecord;
    std::optional<PipeDeviceRecord> GetDeviceRecord(int row) const;
    QString DeviceTypeText(int row) const { return GetItemText(row, 2); }

    // A header click: that column sorts, the same column again reverses.
    void SortByColumn(int column);
};
