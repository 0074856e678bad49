/*
 * Reads the interface list once with getifaddrs and turns each IPv4 and IPv6 entry into an
 * InterfaceAddress row, taking each row's hardware type from the same list's link-layer entry of
 * that interface name. The two selectors work only on such a table and keep no state between
 * calls: hostIPv4Addresses splits up IPv4 rows into reachable and 127.x ones and falls back to the
 * latter, and ipv6AdapterAddresses keeps one address per up interface that is not loopback, tunnel
 * or pseudo, preferring one that is not link-local.
 */
#include "platform/core/LocalAddresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <net/if.h>
#include <netinet/in.h>
#include <cstring>

namespace platform {
namespace {

constexpr int hardwareIp6Gre = 823; // ARPHRD_IP6GRE, which glibc's header lacks

// The link-layer entry that getifaddrs gives for each interface carries its
// hardware type; /sys would answer for the namespace it was mounted in.
int hardwareTypeOf(const ifaddrs *list, const char *interfaceName)
{
    // The whole list is scanned for each lookup, so building the table costs the square of its
    // entry count.
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next)
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_PACKET && std::strcmp(entry->ifa_name, interfaceName) == 0)
            return reinterpret_cast<const sockaddr_ll *>(entry->ifa_addr)->sll_hatype;
    // 0 matches none of the cases in isTunnelOrPseudo, so an interface without a link-layer entry
    // is judged by its name alone.
    return 0;
}

bool isTunnelOrPseudo(const InterfaceAddress &entry)
{
    switch (entry.hardwareType) {
    case ARPHRD_LOOPBACK:
    case ARPHRD_SIT:
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_IPGRE:
    case hardwareIp6Gre:
    case ARPHRD_NONE:
    case ARPHRD_VOID:
        return true;
    default:
        // Only the name marks vmnet interfaces: "vmnet8" is passed over, an Ethernet "eth0" is
        // kept.
        return entry.interfaceName.startsWith(QStringLiteral("vmnet"));
    }
}

bool isLinkLocal(const QString &address)
{
    in6_addr parsed{};
    // The table holds only text, so the address is parsed back here; text that fails to parse
    // counts as not link-local.
    return inet_pton(AF_INET6, address.toLatin1().constData(), &parsed) == 1
        && IN6_IS_ADDR_LINKLOCAL(&parsed);
}

} // namespace

std::vector<InterfaceAddress> interfaceAddresses()
{
    std::vector<InterfaceAddress> table;
    ifaddrs *list = nullptr;
    // On failure the caller gets an empty table and no error.
    if (getifaddrs(&list) != 0)
        return table;
    for (ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr)
            continue;
        const int family = entry->ifa_addr->sa_family;
        char text[INET6_ADDRSTRLEN] = {};
        // Only IPv4 and IPv6 entries become rows; the AF_PACKET entries serve only hardwareTypeOf.
        if (family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(entry->ifa_addr)->sin_addr, text, sizeof text);
        else if (family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(entry->ifa_addr)->sin6_addr, text, sizeof text);
        else
            continue;
        InterfaceAddress address;
        address.interfaceName = QString::fromLocal8Bit(entry->ifa_name);
        address.ipv6 = family == AF_INET6;
        address.address = QString::fromLatin1(text);
        address.loopbackInterface = entry->ifa_flags & IFF_LOOPBACK;
        address.up = entry->ifa_flags & IFF_UP;
        address.hardwareType = hardwareTypeOf(list, entry->ifa_name);
        table.push_back(address);
    }
    // Freed only after every string is copied into a QString, so no row points into the list.
    freeifaddrs(list);
    return table;
}

std::vector<QString> hostIPv4Addresses(const std::vector<InterfaceAddress> &table)
{
    std::vector<QString> reachable;
    std::vector<QString> loopback;
    for (const InterfaceAddress &entry : table) {
        if (entry.ipv6 || !entry.up)
            continue;
        (entry.address.startsWith(QStringLiteral("127.")) ? loopback : reachable).push_back(entry.address);
    }
    return reachable.empty() ? loopback : reachable;
}

std::vector<Ipv6Adapter> ipv6AdapterAddresses(const std::vector<InterfaceAddress> &table)
{
    std::vector<Ipv6Adapter> adapters;
    for (const InterfaceAddress &entry : table) {
        if (!entry.ipv6 || !entry.up || entry.loopbackInterface || isTunnelOrPseudo(entry))
            continue;
        auto known = std::find_if(adapters.begin(), adapters.end(),
                                  [&](const Ipv6Adapter &a) { return a.interfaceName == entry.interfaceName; });
        // The first address of an interface is kept; a later one replaces it only when the kept
        // one is link-local and the new one is not, so fe80::1 then 2001:db8::5 keeps 2001:db8::5,
        // while a second global address never displaces the first.
        if (known == adapters.end())
            adapters.push_back({entry.interfaceName, entry.address});
        else if (isLinkLocal(known->address) && !isLinkLocal(entry.address))
            known->address = entry.address;
    }
    return adapters;
}

} // namespace platform
