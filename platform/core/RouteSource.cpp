/*
 * Finds the local address the system would send from toward a numeric IPv4 or IPv6 address. parse
 * turns the text into a socket address, and sourceToward takes a UDP socket of that family from
 * socketOf, dissolves its earlier connection, and lets connectedSource connect it and read back
 * the bound address with getsockname. A RouteSource keeps one socket per family until its
 * destructor closes them, while sourceAddressToward makes a new RouteSource, and so new sockets,
 * on every call.
 */
#include "platform/core/RouteSource.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

// The address text with port 161; false when it is no numeric address.
bool parse(const QString &address, sockaddr_storage &out, socklen_t &length)
{
    // An empty text is refused before inet_pton or the resolver sees it.
    if (address.isEmpty())
        return false;
    const QByteArray text = address.toLatin1();
    // The common case without the resolver's allocations.
    auto &v4 = reinterpret_cast<sockaddr_in &>(out);
    // inet_pton fills only the address, so the family and port are set after it succeeds; IPv6
    // text, with or without a "%scope", fails here and goes to getaddrinfo.
    if (inet_pton(AF_INET, text.constData(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(161);
        length = sizeof v4;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    // The port only completes the socket address; a UDP connect sends nothing.
    if (getaddrinfo(text.constData(), "161", &hints, &found) != 0)
        return false;
    // Only the first result is taken; sockaddr_storage holds either family's address.
    std::memcpy(&out, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    freeaddrinfo(found);
    return true;
}

std::optional<QString> connectedSource(int fd, const sockaddr_storage &to, socklen_t length)
{
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), length) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) != 0)
        return std::nullopt;
    char text[INET6_ADDRSTRLEN] = {};
    // The address bytes are read from sin6_addr for IPv6 and from sin_addr otherwise; the buffer
    // fits the longest IPv6 text.
    const void *bytes = local.ss_family == AF_INET6
                            ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 *>(&local)->sin6_addr)
                            : static_cast<const void *>(&reinterpret_cast<const sockaddr_in *>(&local)->sin_addr);
    if (!inet_ntop(local.ss_family, bytes, text, sizeof text))
        return std::nullopt;
    return QString::fromLatin1(text);
}

} // namespace

std::optional<QString> sourceAddressToward(const QString &address)
{
    return RouteSource().sourceToward(address);
}

RouteSource::~RouteSource()
{
    // Only sockets that socketOf actually opened are closed; the others are still -1.
    if (m_ipv4 >= 0)
        ::close(m_ipv4);
    if (m_ipv6 >= 0)
        ::close(m_ipv6);
}

int RouteSource::socketOf(int family)
{
    // A reference to the member, so a socket made here is kept for later lookups; a failed
    // socket() leaves -1 and the next call tries again.
    int &fd = family == AF_INET6 ? m_ipv6 : m_ipv4;
    if (fd < 0)
        fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return fd;
}

std::optional<QString> RouteSource::sourceToward(const QString &address)
{
    sockaddr_storage to{};
    socklen_t length = 0;
    if (!parse(address, to, length))
        return std::nullopt;
    // The family that parse wrote picks the socket.
    const int fd = socketOf(to.ss_family);
    if (fd < 0)
        return std::nullopt;
    // A connected socket keeps the source of its first route: dissolving
    // the last connection lets the system choose again.
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    ::connect(fd, &unspecified, sizeof unspecified);
    return connectedSource(fd, to, length);
}

} // namespace platform
