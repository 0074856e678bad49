#pragma once
// Sends SET requests of four INTEGER varbinds to one device row through a
// dialog's own socket, with the row's address, communities and version, and
// tells why a device got nothing.
#include "monitor/params/Io2400SetRequests.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <QStringList>
#include <vector>

class CDeviceData;
class CSocketIPv6;

enum class SetOutcome {
    Sent,
    CommunityTooLong, // would not fit the one-byte lengths of the request
    NotOverV3,        // SNMPv3 devices take no SET from the device monitor
    NotSent,          // no usable address or version
};

SetOutcome SendDeviceSets(CSocketIPv6 &socket, HWND owner, const CDeviceData &device,
                          const std::vector<SnmpSetRequest> &requests);

// Collects the devices that got nothing and tells the operator once.
class SetReport
{
public:
    void add(const CDeviceData &device, SetOutcome outcome);
    // One box with a line per device left out; none when all went out.
    void show() const;
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};
