#include "platform/core/RouteSource.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

std::optional<QString> sourceAddressToward(const QString &address)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    // The port only completes the socket address; a UDP connect sends nothing.
    if (address.isEmpty() || getaddrinfo(address.toLatin1().constData(), "161", &hints, &found) != 0)
        return std::nullopt;
    std::optional<QString> source;
    const int fd = ::socket(found->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) == 0) {
        char text[INET6_ADDRSTRLEN] = {};
        const void *bytes = local.ss_family == AF_INET6
                                ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 *>(&local)->sin6_addr)
                                : static_cast<const void *>(&reinterpret_cast<const sockaddr_in *>(&local)->sin_addr);
        if (inet_ntop(local.ss_family, bytes, text, sizeof text))
            source = QString::fromLatin1(text);
    }
    if (fd >= 0)
        ::close(fd);
    freeaddrinfo(found);
    return source;
}

} // namespace platform
