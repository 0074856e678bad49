#pragma once
// The Sorvik 8000 unit page: one unit's inlet (voltage, current, frequency)
// and its eight outlets (name, location, power state, current), coloured
// against the kind's thresholds and expected power state. The outlet
// columns widen to the names and locations the unit reports.
#include "monitor/pages/DevicePage.h"
#include "monitor/pages/PacedRequests.h"
#include "monitor/pages/Sorvik8000Readings.h"

class CSorvik8000Device : public CDevicePage
{
public:
    explicit CSorvik8000Device(MonitorContext &context, framework::CWnd *parent = nullptr);
    ~CSorvik8000Device() override;

    static DevicePageKind PageKind();

    BOOL OnInitDialog() override;
    // Labels back to "N/A" (the columns keep their widths); measures the
    // minimum column width and the gap from the labels as they stand.
    void ResetDisplay() override;
    void ResetValueLabels() { ResetDisplay(); }
    void SetState(uint8_t code) override;
    void PollDevice() override;
    void ApplyIntegerValue(QByteArrayView oid, int64_t value) override;
    void ApplyStringValue(QByteArrayView oid, const QByteArray &text) override;
    void RelayoutOutletColumns(int n);

    int MinimumColumnWidth() const { return m_nMinWidth; }
    int ColumnGap() const { return m_nGap; }

protected:
    void OnReply(const CInfoSnmp &info) override;

private:
    void sendRequest(const sorvik8000::Request &r);
    void show(const SorvikValue &value);

    int m_nMinWidth = 0;
    int m_nGap = 0;
    // GETs of the current poll still to go, and the device they are for;
    // pauses are a timer, never a sleep of the user-interface thread.
    QString m_pendingFor;
    PacedRequests<sorvik8000::Request> m_pace;
};
