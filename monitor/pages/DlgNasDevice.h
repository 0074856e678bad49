#pragma once
// The Halvendor device page: system information, network settings of one
// interface and the first volume of one storage box.
#include "monitor/pages/DevicePage.h"

class CDlgNasDevice : public CDevicePage
{
public:
    explicit CDlgNasDevice(MonitorContext &context, framework::CWnd *parent = nullptr);

    // The main dialog resets the page by this name on DELETE_ALL_DEVICE.
    void InitControls() { ResetDisplay(); }

    static DevicePageKind PageKind();
};
