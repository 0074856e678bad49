/*
 * Checks that deviceTransport opens IPv6 sockets with IPV6_V6ONLY set and returns null for host
 * names or other non-numeric text.
 */
#include "platform/snmplib/DeviceTransport.h"
#include "platform/snmplib/NetSnmpLibrary.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

using namespace snmplib;

TEST(DeviceTransport, Ipv6SocketsAreIpv6OnlyAndNamesAreNumeric)
{
    ensureNetSnmp();
    netsnmp_transport *t = deviceTransport("::1");
    if (!t)
        GTEST_SKIP() << "no IPv6 loopback here";
    int only = 0;
    socklen_t size = sizeof only;
    ASSERT_EQ(getsockopt(t->sock, IPPROTO_IPV6, IPV6_V6ONLY, &only, &size), 0);
    EXPECT_EQ(only, 1);
    t->f_close(t);
    netsnmp_transport_free(t);

    EXPECT_EQ(deviceTransport("device.example"), nullptr);
    EXPECT_EQ(deviceTransport("127.0.0.1; rm"), nullptr);
}
