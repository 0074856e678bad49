#pragma once
// The Drevan device page: blade load, disks, network port and power unit of
// one Drevan device.
#include "monitor/pages/DevicePage.h"

class CDlgDrevanDevice : public CDevicePage
{
public:
    explicit CDlgDrevanDevice(MonitorContext &context, framework::CWnd *parent = nullptr);

    static DevicePageKind PageKind();
};
