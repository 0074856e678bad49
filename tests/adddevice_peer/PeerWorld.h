#pragma once
// What the Add Device peer tests share: a namespace per test with the
// console's globals pointed at it, and the devices' status texts.
#include "engine/AppGlobals.h"
#include "engine/Node.h"
#include "tests/harness/NetNamespace.h"

#include <QString>
#include <ostream>
#include <string>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace adddevicepeer {

inline std::string sysinfo(const std::string &model, const std::string &address, const std::string &address6 = "fd01::9")
{
    return "+ID : " + model + "\r\n+FW : v2.13\r\n+MAC Address: 00:11:22:33:44:55\r\n+IPv6 Address: " + address6
           + "\r\n+IP Address: " + address + "\r\n";
}

// An IPv4 map's status text lists its IPv4 line first, or its first "+IP"
// would be the IPv6 line.
inline std::string sysinfo4(const std::string &model, const std::string &address)
{
    return "+ID : " + model + "\r\n+FW : v2.13\r\n+MAC Address: 00:11:22:33:44:55\r\n+IP Address: " + address
           + "\r\n";
}

class AddDevicePeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        g_nIpMode = 1;
        g_strLocalAddress = QString::fromLatin1(harness::kHostIpv4);
        g_addDeviceList.clear();
    }
    void TearDown() override
    {
        g_nIpMode = 1;
        g_nLocalAddressCount = 0;
        g_addDeviceList.clear();
    }

    void setLocalAddresses(const QStringList &addresses)
    {
        for (int i = 0; i < addresses.size(); ++i)
            g_strLocalAddresses[size_t(i)] = addresses[i];
        g_nLocalAddressCount = int32_t(addresses.size());
    }
};

} // namespace adddevicepeer
