#pragma once
// The sensor page of a Tervalon Pro device page: polls one EMD unit of the
// shown device every 10 s and shows its eight ports, sixteen alarm inputs and
// two outputs. The device page says which device and unit, and when to poll.
#include "monitor/core/IpcDevice.h"
#include "monitor/net/SnmpSocket.h"
#include "monitor/pages/PacedRequests.h"
#include "monitor/pages/TervalonProSensorReadings.h"
#include "monitor/common/Label.h"
#include "platform/framework/Dialog.h"

#include <array>

class CTervalonProEMDDlg : public framework::CDialog
{
public:
    // One id for every sensor page's poll timer, each on its own window.
    static constexpr UINT_PTR TIMER_GETSNMPDATA = 0x1001;
    static constexpr UINT kPollPeriodMs = 10000;
    // The pause inside each pair of requests.
    static constexpr int kPairPauseMs = 50;

    // `settings` is the configuration's record, read at every reply; null
    // judges against the defaults.
    explicit CTervalonProEMDDlg(const CTervalonProEMDSettingData *settings = nullptr, framework::CWnd *parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(framework::CDataExchange *dx) override;

    void SetDevice(const CIPC_DEVICE &device);
    void ClearDevice();
    void SetEmdUnit(int unit);
    // Asks the device for the unit's values; replies fill the cells later.
    void PollDevice();
    void StartPollTimer();
    void StopPollTimer();
    // Every value cell back to "N/A" in black.
    void ResetDisplay();

    const CIPC_DEVICE &Device() const { return m_device; }
    int EmdUnit() const { return m_nEmdUnit; }
    bool PollTimerRunning() const { return m_timerRunning; }
    // The value cell of control `id`; null for any other id.
    CLabel *ValueLabel(UINT id);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void applyReply(const CInfoSnmp &reply);

    const CTervalonProEMDSettingData *m_settings;
    CIPC_DEVICE m_device;
    int m_nEmdUnit = -1;
    CSocketIPv6 m_socket;
    std::array<CLabel, 6> m_captions;
    std::array<CLabel, 34> m_values; // in the order of TervalonProSensorReadings::Cells()
    TervalonProSensorReadings m_readings;
    PacedRequests<TervalonProSensorReadings::Request> m_poll;
    bool m_timerRunning = false;
};
