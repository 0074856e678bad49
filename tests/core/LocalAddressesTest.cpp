/*
 * Tests the choice of host IPv4 addresses and IPv6 adapter addresses from an interface table. The
 * table is built by hand for the pure cases and read from the machine for the rest. One test sets
 * up a private network namespace with the `ip` tool to check real interfaces end to end.
 */
#include "platform/core/LocalAddresses.h"
#include "tests/harness/TimeScale.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <net/if_arp.h>
#include <sched.h>
#include <unistd.h>

using namespace platform;

namespace {

// Builds one table row, treating the address as IPv6 if it contains a colon and marking the row as
// loopback only when the hardware type is ARPHRD_LOOPBACK. Rows default to an up Ethernet
// interface.
InterfaceAddress entry(const char *name, const char *address, int hardware = ARPHRD_ETHER, bool up = true)
{
    InterfaceAddress a;
    a.interfaceName = QString::fromLatin1(name);
    a.address = QString::fromLatin1(address);
    a.ipv6 = a.address.contains(u':');
    a.hardwareType = hardware;
    a.loopbackInterface = hardware == ARPHRD_LOOPBACK;
    a.up = up;
    return a;
}

// Succeeds only when `ip` finishes within the time limit, exits normally and returns code 0.
bool ip(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ip"), arguments);
    return process.waitForFinished(harness::stretchedMs(10000)) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

TEST(LocalAddresses, DevicesSeeTheFirstIPv4AddressOutsideLoopback)
{
    const struct
    {
        const char *why;
        std::vector<InterfaceAddress> table;
        std::vector<QString> expected;
    } cases[] = {
        {"loopback passed over, interface order kept",
         {entry("lo", "127.0.0.1", ARPHRD_LOOPBACK), entry("eth0", "192.168.1.20"), entry("wlan0", "10.0.0.7")},
         {QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.7")}},
        {"an address outside 127/8 on lo counts, Debian's 127.0.1.1 does not",
         {entry("lo", "127.0.1.1", ARPHRD_LOOPBACK), entry("lo", "198.18.0.1", ARPHRD_LOOPBACK)},
         {QStringLiteral("198.18.0.1")}},
        {"down interfaces and IPv6 are passed over",
         {entry("eth0", "192.168.1.20", ARPHRD_ETHER, false), entry("eth1", "2001:db8::1"), entry("eth2", "172.16.0.1")},
         {QStringLiteral("172.16.0.1")}},
        {"only loopback: the loopback addresses, as a host lookup gives",
         {entry("lo", "127.0.0.1", ARPHRD_LOOPBACK)},
         {QStringLiteral("127.0.0.1")}},
        {"nothing up", {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hostIPv4Addresses(c.table), c.expected) << c.why;
}

TEST(LocalAddresses, IPv6AdaptersSkipLoopbackTunnelsAndPseudoInterfaces)
{
    // The expected list shows one address per interface: a global address is chosen ahead of a
    // link-local one, and a link-local one is used when it is the only address. Loopback, SIT,
    // IPv6 tunnels, GRE, ARPHRD_NONE, vmnet1 and down interfaces all yield nothing.
    const std::vector<InterfaceAddress> table = {
        entry("lo", "::1", ARPHRD_LOOPBACK),
        entry("eth0", "fe80::1"),
        entry("eth0", "2001:db8::10"),
        entry("eth0", "2001:db8::11"),
        entry("sit0", "::192.168.1.20", ARPHRD_SIT),
        entry("ip6tnl0", "2001:db8:1::1", ARPHRD_TUNNEL6),
        entry("gre0", "2001:db8:2::1", ARPHRD_IPGRE),
        entry("tun0", "2001:db8:3::1", ARPHRD_NONE),
        entry("vmnet1", "2001:db8:4::1"),
        entry("eth1", "2001:db8:5::1", ARPHRD_ETHER, false),
        entry("eth2", "fe80::2"),
        entry("eth2", "10.0.0.1"),
        entry("wlan0", "fd00::5"),
    };
    const std::vector<Ipv6Adapter> adapters = ipv6AdapterAddresses(table);
    std::vector<QString> seen;
    for (const Ipv6Adapter &a : adapters)
        seen.push_back(a.interfaceName + u'=' + a.address);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("eth0=2001:db8::10"), QStringLiteral("eth2=fe80::2"),
                                         QStringLiteral("wlan0=fd00::5")}));
}

TEST(LocalAddresses, TheMachinesTableHasTheLoopbackInterface)
{
    bool found = false;
    for (const InterfaceAddress &a : interfaceAddresses())
        if (a.address == QStringLiteral("127.0.0.1"))
            found = a.loopbackInterface && a.hardwareType == ARPHRD_LOOPBACK && !a.ipv6;
    EXPECT_TRUE(found);
}

TEST(LocalAddresses, AFreshNamespaceShowsItsOwnAddresses)
{
    // Without root, or when unshare fails, the test is skipped. Otherwise it runs in a new network
    // namespace where only a down loopback exists.
    if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0)
        GTEST_SKIP() << "needs root for a network namespace of its own";
    ASSERT_TRUE(ip({"link", "set", "lo", "up"}));
    ASSERT_TRUE(ip({"addr", "add", "198.18.0.1/32", "dev", "lo"}));
    ASSERT_TRUE(ip({"link", "add", "veth0", "type", "veth", "peer", "name", "veth1"}));
    // `nodad` skips duplicate address detection, so the address can be used at once rather than
    // staying tentative.
    ASSERT_TRUE(ip({"addr", "add", "2001:db8::5/64", "dev", "veth0", "nodad"}));
    ASSERT_TRUE(ip({"link", "set", "veth0", "up"}));

    const std::vector<InterfaceAddress> table = interfaceAddresses();
    EXPECT_EQ(hostIPv4Addresses(table), std::vector<QString>{QStringLiteral("198.18.0.1")});
    const std::vector<Ipv6Adapter> adapters = ipv6AdapterAddresses(table);
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].interfaceName, QStringLiteral("veth0")) << "veth1 is down";
    EXPECT_EQ(adapters[0].address, QStringLiteral("2001:db8::5"));
}
