#pragma once
// The device grid as a picker: every device the console reports, whatever
// its kind, with its name, address and Device Type text, for the Add Device
// dialog. It shares the grid's columns, rows and sorting, but neither polls
// nor paints cells nor keeps live state, and writes nothing to the document.
#include "monitor/grid/ListCtrlMib.h"

#include <optional>

class CListCtrlMibEx : public CListCtrlMib
{
    Q_OBJECT
public:
    explicit CListCtrlMibEx(QWidget *parent = nullptr, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS);

    // Refuses only a negative index; a column of a type present already
    // only takes the record's levels (-1).
    int InsertColumnData(int index, int width, const QString &caption, const CColumnData &column) override;
    // Unlisted device type codes are dropped.
    void AddDeviceRow(int row, const PipeDeviceRecord &record) override;
    void SwapRows(int a, int b) override;

    // Group, name and address columns also write the row's device record.
    BOOL SetItemText(const LVITEM &item);
    BOOL SetItemText(int row, int column, const QString &text);

    // 1 when a row went.
    int DeleteDevice(const PipeAddressRecord &record);
    void DeleteAllRows();
    // Stores the status with the row; the list shows no status.
    int UpdateStatus(const PipeStatusRecord &record);
    // The row's device as a pipe record; 0 for a row out of range or when
    // the list and its records are out of step ("Item Count not match !").
    int GetDeviceRecord(int row, PipeDeviceRecord &record) const;

protected:
    bool KeepsDocument() const override { return false; }
};
