#pragma once
// The Sorvik 8000 kind's thresholds (input voltage, input current, input
// frequency, output current: Critical, Warning, Above/Below) and the power
// state its outlets are expected in, kept in the Sorvik 8000 setting record.
#include "monitor/core/MonitorContext.h"
#include "monitor/params/ThresholdRowsDialog.h"

class CDlgSorvik8000Para : public CThresholdRowsDialog
{
public:
    explicit CDlgSorvik8000Para(const MonitorContext &context, framework::CWnd *parent = nullptr);

    void SetNotifyWindow(HWND hwnd) { m_hNotifyWnd = hwnd; }
    BOOL OnInitDialog() override;

    static constexpr int kRows = 4;

private:
    const MonitorContext &m_context;
    void LoadSettings();
    void OnBnClickedApply();

    HWND m_hNotifyWnd = 0;
};
