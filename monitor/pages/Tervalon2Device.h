#pragma once
// The Tervalon II device page: sensor type, temperature, humidity and two
// alarm inputs of each of the box's four EMD ports, its two DC voltage
// sensors, two relays and the 9 V output or water sensor. Readings are
// coloured against the kind's thresholds in the configuration.
#include "monitor/pages/DevicePage.h"
#include "monitor/pages/Tervalon2Readings.h"

#include <array>

class CDlgTervalon2Device : public CDevicePage
{
public:
    explicit CDlgTervalon2Device(MonitorContext &context, framework::CWnd *parent = nullptr);

    static DevicePageKind PageKind();

    BOOL OnInitDialog() override;
    void DoDataExchange(framework::CDataExchange *dx) override;
    // The skeleton's reset, and the port headings in their own colour.
    void ResetDisplay() override;

protected:
    // Only INTEGERs of up to 4 bytes are shown, each in its threshold colour.
    void OnReply(const CInfoSnmp &info) override;

private:
    Tervalon2Readings &readings() { return static_cast<Tervalon2Readings &>(Rules()); }

    std::array<CLabel, 4> m_portHeadings;
};
