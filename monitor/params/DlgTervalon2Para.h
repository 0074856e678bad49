#pragma once
// The Tervalon II kind's thresholds: temperature and humidity of the four EMD
// ports and the two VDC sensors, each a Critical and a Warning level with an
// Above/Below choice, kept in the configuration's Tervalon II setting record.
#include "monitor/core/MonitorContext.h"
#include "monitor/params/ThresholdRowsDialog.h"
#include "monitor/common/Label.h"

#include <array>

class CCDlgTervalon2Para : public CThresholdRowsDialog
{
public:
    explicit CCDlgTervalon2Para(const MonitorContext &context, framework::CWnd *parent = nullptr);

    void SetNotifyWindow(HWND hwnd) { m_hNotifyWnd = hwnd; }
    BOOL OnInitDialog() override;

    // Row order: temperature of EMD-1 to EMD-4, humidity of EMD-1 to EMD-4,
    // VDC sensor 1 and 2; each Critical, then Warning.
    static constexpr int kRows = 10;

protected:
    void DoDataExchange(framework::CDataExchange *dx) override;

private:
    const MonitorContext &m_context;
    void InitLabels();
    void LoadSettings();
    void OnBnClickedApply();

    HWND m_hNotifyWnd = 0;
    std::array<CLabel, 14> m_captions;
};
