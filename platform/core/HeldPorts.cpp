#include "platform/core/HeldPorts.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex g_lock;
// Sockets not yet taken; they stay open until taken or the process ends.
std::map<std::pair<int, uint16_t>, int> g_held;

} // namespace

int BindUdpPort(int family, uint16_t port)
{
    const int socket = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    int bound;
    if (family == AF_INET6) {
        // The IPv4 port is one of its own.
        const int on = 1;
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(port);
        bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(port);
        bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    if (bound != 0) {
        const int error = errno;
        ::close(socket);
        errno = error;
        return -1;
    }
    return socket;
}

bool HoldUdpPort(int family, uint16_t port)
{
    // A socket held already has the port: this bind fails as any other would.
    const int socket = BindUdpPort(family, port);
    if (socket < 0)
        return false;
    std::lock_guard lock(g_lock);
    g_held[{family, port}] = socket;
    return true;
}

int TakeHeldUdpPort(int family, uint16_t port)
{
    std::lock_guard lock(g_lock);
    const auto held = g_held.find({family, port});
    if (held == g_held.end())
        return -1;
    const int socket = held->second;
    g_held.erase(held);
    return socket;
}

bool HoldsUdpPort(int family, uint16_t port)
{
    std::lock_guard lock(g_lock);
    return g_held.count({family, port}) != 0;
}

} // namespace platform
