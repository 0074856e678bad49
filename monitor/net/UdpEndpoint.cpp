/*
 * Converts device address text to socket addresses, compares and prints senders, and wraps a
 * non-blocking datagram socket. ParseUdpAddress yields the UdpAddress that UdpSocketHandle::SendTo
 * needs, and Receive fills one with the sender. SendTo refuses an address of another family than
 * the socket's.
 */
#include "monitor/net/UdpEndpoint.h"

#include "platform/core/AddressText.h"

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

// The interface of a link-local address ("fe80::1%eth0", "[fe80::1%2]"), which
// a send needs; 0 when the text names none or names no interface here.
uint32_t scopeOf(const QString &text)
{
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    if (percent < 0)
        return 0;
    // For "[fe80::1%2]" the scope becomes "2", an interface index taken as is; "fe80::1%eth0" goes
    // through if_nametoindex, which gives 0 for an unknown name.
    QString scope = text.mid(percent + 1);
    scope.truncate(scope.indexOf(QLatin1Char(']')) < 0 ? scope.size() : scope.indexOf(QLatin1Char(']')));
    bool number = false;
    const uint index = scope.toUInt(&number);
    return number ? index : if_nametoindex(scope.toLatin1().constData());
}

} // namespace

uint16_t UdpAddress::port() const
{
    if (family() == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(storage).sin_port);
    if (family() == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(storage).sin6_port);
    return 0;
}

// The port and the IPv6 scope id are ignored, so a reply from any port of the asked host matches.
bool UdpAddress::sameHost(const UdpAddress &other) const
{
    if (family() != other.family())
        return false;
    if (family() == AF_INET)
        return reinterpret_cast<const sockaddr_in &>(storage).sin_addr.s_addr
               == reinterpret_cast<const sockaddr_in &>(other.storage).sin_addr.s_addr;
    if (family() == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6 &>(storage).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6 &>(other.storage).sin6_addr, 16)
               == 0;
    return false;
}

QString UdpAddress::hostText() const
{
    char text[INET6_ADDRSTRLEN] = {};
    if (family() == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(storage).sin_addr, text, sizeof text);
        return QString::fromLatin1(text);
    }
    if (family() == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 &>(storage).sin6_addr, text, sizeof text);
        // Without a port, "fe80::1" prints as "[fe80::1]".
        return QLatin1Char('[') + QString::fromLatin1(text) + QLatin1Char(']');
    }
    return {};
}

std::optional<UdpAddress> ParseUdpAddress(const QString &text, int family, uint16_t port)
{
    UdpAddress out;
    if (family == AF_INET) {
        sockaddr_in &a = reinterpret_cast<sockaddr_in &>(out.storage);
        if (inet_pton(AF_INET, text.toLatin1().constData(), &a.sin_addr) != 1 || text.contains(QChar(0)))
            return std::nullopt;
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        out.length = sizeof(sockaddr_in);
        return out;
    }
    if (family == AF_INET6) {
        platform::Ipv6Bytes bytes;
        if (!platform::parseIPv6Address(text, &bytes))
            return std::nullopt;
        sockaddr_in6 &a = reinterpret_cast<sockaddr_in6 &>(out.storage);
        std::memcpy(&a.sin6_addr, bytes.data(), 16);
        // Storage starts zeroed, so the flow info stays 0 and an address without '%' gets scope 0.
        a.sin6_scope_id = scopeOf(text);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        out.length = sizeof(sockaddr_in6);
        return out;
    }
    return std::nullopt;
}

bool UdpSocketHandle::Create(int family)
{
    // Any earlier descriptor is released first, so a failed Create leaves the handle invalid with
    // family 0.
    Close();
    // Non-blocking, so a receive with nothing waiting returns at once instead of holding the
    // user-interface thread.
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_family = family;
    return true;
}

void UdpSocketHandle::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_family = 0;
}

bool UdpSocketHandle::SendTo(const QByteArray &bytes, const UdpAddress &to) const
{
    // A send counts as done only when the whole datagram was written.
    if (m_fd < 0 || to.family() != m_family)
        return false;
    return ::sendto(m_fd, bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr *>(&to.storage), to.length)
           == bytes.size();
}

std::optional<UdpSocketHandle::Datagram> UdpSocketHandle::Receive(size_t limit) const
{
    if (m_fd < 0)
        return std::nullopt;
    Datagram d;
    d.bytes.resize(qsizetype(limit));
    // The address length is in and out: the buffer's size in, the sender's real length out.
    d.from.length = sizeof d.from.storage;
    // MSG_TRUNC makes recvfrom return the datagram's full length even when it passes `limit`; a
    // failure, including nothing waiting, gives none.
    const ssize_t got = ::recvfrom(m_fd, d.bytes.data(), limit, MSG_DONTWAIT | MSG_TRUNC,
                                   reinterpret_cast<sockaddr *>(&d.from.storage), &d.from.length);
    if (got < 0)
        return std::nullopt;
    d.size = size_t(got);
    // With limit 517, a 600-byte datagram keeps 517 bytes and size 600.
    d.bytes.truncate(qsizetype(std::min(d.size, limit)));
    return d;
}
