#pragma once
// The Sorvik 1200 kind's thresholds: seven inlet rows (input voltage,
// current, frequency, power, kWh, EMD temperature and humidity) and five
// outlet rows (voltage, current, power, kWh, power factor), each Critical,
// Warning and Above/Below, kept in the Sorvik 1200 setting record.
#include "monitor/core/MonitorContext.h"
#include "monitor/params/ThresholdRowsDialog.h"

#include <cstdint>

class CDlgSorvik1200Para : public CThresholdRowsDialog
{
public:
    explicit CDlgSorvik1200Para(const MonitorContext &context, framework::CWnd *parent = nullptr);

    void SetNotifyWindow(HWND hwnd) { m_hNotifyWnd = hwnd; }
    BOOL OnInitDialog() override;

    static constexpr int kRows = 12;

private:
    const MonitorContext &m_context;
    void LoadSettings();
    void OnBnClickedApply();

    HWND m_hNotifyWnd = 0;
    // The record's two values that nothing interprets, written back as loaded.
    int32_t m_nUnused[2] = {};
};
