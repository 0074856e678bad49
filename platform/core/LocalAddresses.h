#pragma once
// This computer's own addresses, from its network interfaces.
#include <QString>
#include <vector>

namespace platform {

struct InterfaceAddress
{
    QString interfaceName;
    bool ipv6 = false;
    QString address;        // numeric text, without a scope
    bool loopbackInterface = false;
    bool up = false;
    int hardwareType = 0;   // ARPHRD_* of the interface, 0 when unknown
};

// Every IPv4 and IPv6 address of the machine's interfaces, in the order the
// kernel lists them.
std::vector<InterfaceAddress> interfaceAddresses();

// The IPv4 addresses devices can reach this computer at: those of up
// interfaces outside 127.0.0.0/8, in interface order; when there is none,
// the loopback ones, as a host-name lookup gives. The first entry is "this
// computer's address as the devices see it".
std::vector<QString> hostIPv4Addresses(const std::vector<InterfaceAddress> &table);

struct Ipv6Adapter
{
    QString interfaceName;
    QString address;
};

// One address for each up interface that can carry IPv6 to the devices,
// in interface order: loopback, tunnel and pseudo interfaces (6to4/ISATAP
// "sit", IPv6-in-IPv6, GRE, tun and other interfaces without hardware,
// VMware's vmnet) are passed over. An interface's first address that is not
// link-local is taken, else its first link-local one.
std::vector<Ipv6Adapter> ipv6AdapterAddresses(const std::vector<InterfaceAddress> &table);

} // namespace platform
