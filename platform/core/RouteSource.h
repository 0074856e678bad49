#pragma once
// The address this computer sends from toward another host: the source the
// system picks on its route there, as a connected UDP socket shows it. No
// packet is sent.
#include <QString>
#include <optional>

namespace platform {

// `address` is IPv4 or IPv6 text (an IPv6 one may carry a "%scope").
// Nothing when it is no address or there is no route to it.
std::optional<QString> sourceAddressToward(const QString &address);

// The same lookup for many hosts in a row: one socket of each family serves
// every lookup, connected anew for each host.
class RouteSource
{
public:
    RouteSource() = default;
    RouteSource(const RouteSource &) = delete;
    RouteSource &operator=(const RouteSource &) = delete;
    ~RouteSource();

    std::optional<QString> sourceToward(const QString &address);

private:
    int socketOf(int family);

    int m_ipv4 = -1;
    int m_ipv6 = -1;
};

} // namespace platform
