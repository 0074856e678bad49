#pragma once
// The Tervalon Pro kind's EMD sensor settings: temperature and humidity
// levels with their Above/Below choice, the expected state of the two alarm
// inputs and of the two outputs. Edits the configuration's record directly.
#include "monitor/core/MonitorContext.h"
#include "monitor/params/ParamDialogSupport.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Dialog.h"

#include <array>

class CTervalonProEMDSettingDlg : public framework::CDialog
{
public:
    explicit CTervalonProEMDSettingDlg(const MonitorContext &context, framework::CWnd *parent = nullptr);

    BOOL OnInitDialog() override;

    // Temperature mode, humidity mode, Alarm-1, Alarm-2, DO-1, DO-2; -1 for
    // a group without a set button.
    const std::array<int, 6> &Choices() const { return m_nChoice; }

protected:
    void DoDataExchange(framework::CDataExchange *dx) override;

private:
    const MonitorContext &m_context;
    void ShowValues();
    void OnEditChange(size_t index);
    void OnEditKillFocus(size_t index);
    // Warns about the edit's text when it is no number; false then.
    bool ValidateEdit(size_t index);
    void OnBnClickedApply();

    std::array<int, 6> m_nChoice = {-1, -1, -1, -1, -1, -1};
    IllegalInputWarning m_illegalInput;
};
