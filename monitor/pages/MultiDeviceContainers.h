#pragma once
// The five multi-device containers, each the shared container with its
// kind's template, pages and arrangement.
#include "monitor/pages/DeviceContainer.h"


class CDlgDrevan : public CDeviceContainer
{
public:
    explicit CDlgDrevan(MonitorContext &context);
};

// Four pages in two rows of two.
class CDlgTervalon2 : public CDeviceContainer
{
public:
    explicit CDlgTervalon2(MonitorContext &context);
    // Each page's labels reset and its device list emptied.
    void DeleteAll() override;
};

class CDlgNAS : public CDeviceContainer
{
public:
    explicit CDlgNAS(MonitorContext &context);
    void DeleteAll() override;
};

class CTervalonProDialog : public CDeviceContainer
{
public:
    explicit CTervalonProDialog(MonitorContext &context);

    void UpdateStatus(const PipeStatusRecord *record) override;
    void DeleteAll() override { ClearAll(); }
    // Every page cleared and every device slot of every group emptied; the
    // selected addresses and the current group stay, nothing is saved.
    void ClearAll();
    void SetAddDeviceDialog(framework::CWnd *dialog) { m_pAddDevice = dialog; }
    // Command 1001: shows the Add Device dialog.
    void OnBnClicked1001();

private:
    framework::CWnd *m_pAddDevice = nullptr;
};

class CSorvik8000Dialog : public CDeviceContainer
{
public:
    explicit CSorvik8000Dialog(MonitorContext &context);
    void DeleteAll() override;
};
