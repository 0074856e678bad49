#pragma once
// The Tervalon Pro device page: which device of its slot and which of the
// device's three EMD units is shown, the device's status and name. The
// values, their polling and their socket belong to its sensor page, which
// takes the place of a placeholder control.
#include "monitor/pages/DevicePage.h"
#include "monitor/pages/TervalonProEMDDlg.h"

#include <memory>

class CTervalonProDeviceDialog : public CDevicePage
{
public:
    explicit CTervalonProDeviceDialog(MonitorContext &context, framework::CWnd *parent = nullptr);
    ~CTervalonProDeviceDialog() override;

    static DevicePageKind PageKind();

    BOOL OnInitDialog() override;
    void DoDataExchange(framework::CDataExchange *dx) override;

    // The sensor page's values back to "N/A"; the status stays.
    void ResetDisplay() override;
    void LoadGroup(int n) override;
    void HandleDeviceRecord(const PipeDeviceRecord *record) override;
    void UpdateStatus(const PipeStatusRecord *record) override;
    void OnBnClickedDelete() override;
    void OnCbnSelchangeDevice() override;
    void OnCbnSelchange1096();
    // DELETE_ALL_DEVICE: the shown device and every combo entry go.
    void Clear() override;
    // No device: status "None", no name, the sensor page's values reset.
    void ShowNoDevice();
    void StartPollTimer() override;
    void StopPollTimer() override;
    void PollDevice() override;

    CTervalonProEMDDlg *SensorPage() const { return m_sensor.get(); }
    CComboBox *UnitCombo() const { return m_pUnitCombo; }

private:
    // Removes the device from the slot and shows none, on this page and its sensor page.
    void removeShownDevice(const QString &address);

    CComboBox *m_pUnitCombo = nullptr;
    std::unique_ptr<CTervalonProEMDDlg> m_sensor;
    CLabel m_caption;
};
