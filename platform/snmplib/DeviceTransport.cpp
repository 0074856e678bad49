/*
 * Wraps a UDP socket connected to one device's port 161 as a net-snmp transport whose send,
 * receive and close callbacks act on that socket alone. deviceTransport accepts numeric address
 * text only and picks the UDP or UDP/IPv6 domain by the address family.
 */
#include "platform/snmplib/DeviceTransport.h"

#include <net-snmp/library/snmpUDPIPv6Domain.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace snmplib {

namespace {

constexpr int kUdpIpv6DomainLength = 9; // transportDomainUdpIpv6, 1.3.6.1.2.1.100.1.2
// Largest SNMP message over UDP/IPv6.
constexpr size_t kMaxMessage = 65535 - 8 - 40;

int sendToDevice(netsnmp_transport *t, const void *buffer, int size, void **, int *)
{
    return static_cast<int>(send(t->sock, buffer, static_cast<size_t>(size), 0));
}

// Never blocks: with nothing queued, recv returns -1. No source address is handed back, because
// the connected socket takes datagrams from the device alone.
int receiveFromDevice(netsnmp_transport *t, void *buffer, int size, void **opaque, int *length)
{
    *opaque = nullptr;
    *length = 0;
    return static_cast<int>(recv(t->sock, buffer, static_cast<size_t>(size), MSG_DONTWAIT));
}

int closeSocket(netsnmp_transport *t)
{
    // sock is set to -1, so a second close does nothing.
    if (t->sock >= 0)
        close(t->sock);
    t->sock = -1;
    return 0;
}

} // namespace

netsnmp_transport *deviceTransport(const std::string &address)
{
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    // AI_NUMERICHOST means no name lookup is made, and only the first result is used.
    if (getaddrinfo(address.c_str(), "161", &hints, &found) != 0)
        return nullptr;
    const int family = found->ai_family;
    const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    bool ok = fd >= 0
        && (family != AF_INET6 || setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one) == 0)
        && connect(fd, found->ai_addr, found->ai_addrlen) == 0;
    freeaddrinfo(found);
    // SNMP_MALLOC_TYPEDEF gives zeroed memory, so each field not set below stays null or zero.
    netsnmp_transport *t = ok ? SNMP_MALLOC_TYPEDEF(netsnmp_transport) : nullptr;
    if (!t) {
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    if (family == AF_INET6) {
        t->domain = netsnmp_UDPIPv6Domain;
        t->domain_length = kUdpIpv6DomainLength;
    } else {
        t->domain = netsnmpUDPDomain;
        t->domain_length = static_cast<int>(netsnmpUDPDomain_len);
    }
    t->sock = fd;
    t->msgMaxSize = kMaxMessage;
    t->f_send = sendToDevice;
    t->f_recv = receiveFromDevice;
    t->f_close = closeSocket;
    return t;
}

} // namespace snmplib
