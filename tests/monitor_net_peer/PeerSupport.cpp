/*
 * Implements the scripted device for the peer tests. The constructor binds a nonblocking UDP
 * socket to an address text and port, choosing IPv4 or IPv6 by whether the text has a colon.
 * `receive` polls that socket through `harness::pumpUntil`, so the test's own events keep running
 * while it waits, and it reports the sender's address and port. `sendTo` answers to any address.
 * The socket handle is owned by the peer and closed with it.
 */
#include "PeerSupport.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A text containing ':' is taken as IPv6, any other as IPv4. `length` is set to the matching
// structure size, which bind and sendto need.
sockaddr_storage endpoint(const std::string &address, uint16_t port, socklen_t &length)
{
    sockaddr_storage s{};
    if (address.find(':') != std::string::npos) {
        auto &a = reinterpret_cast<sockaddr_in6 &>(s);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        inet_pton(AF_INET6, address.c_str(), &a.sin6_addr);
        length = sizeof a;
    } else {
        auto &a = reinterpret_cast<sockaddr_in &>(s);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        length = sizeof a;
    }
    return s;
}

} // namespace

ScriptedPeer::ScriptedPeer(const std::string &address, uint16_t port)
{
    socklen_t length = 0;
    const sockaddr_storage self = endpoint(address, port, length);
    family_ = self.ss_family;
    // SOCK_NONBLOCK makes recvfrom return at once with -1 when nothing has arrived, so the poll
    // step below can report "not yet" instead of blocking the event loop.
    fd_ = ::socket(family_, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A failed socket or bind throws, so a test cannot go on with a peer that receives nothing.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr *>(&self), length) != 0)
        throw std::runtime_error("cannot bind " + address + ":" + std::to_string(port));
}

ScriptedPeer::~ScriptedPeer()
{
    ::close(fd_);
}

std::optional<ScriptedPeer::Datagram> ScriptedPeer::receive(std::chrono::milliseconds timeout)
{
    std::optional<Datagram> out;
    // The lambda is called repeatedly until it returns true or the timeout passes. On timeout
    // `out` stays empty.
    harness::pumpUntil(
        [&] {
            // A datagram longer than 2048 bytes is cut to the buffer by recvfrom, since UDP drops
            // the rest.
            char buffer[2048];
            sockaddr_storage from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length);
            if (got < 0)
                return false;
            Datagram d;
            d.bytes = QByteArray(buffer, qsizetype(got));
            char text[INET6_ADDRSTRLEN] = {};
            // The sender's family decides which structure to read the address and port from. Ports
            // arrive in network order, hence ntohs.
            if (from.ss_family == AF_INET6) {
                const auto &a = reinterpret_cast<const sockaddr_in6 &>(from);
                inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
                d.fromPort = ntohs(a.sin6_port);
            } else {
                const auto &a = reinterpret_cast<const sockaddr_in &>(from);
                inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
                d.fromPort = ntohs(a.sin_port);
            }
            d.fromAddress = text;
            out = d;
            return true;
        },
        timeout);
    return out;
}

void ScriptedPeer::sendTo(const QByteArray &bytes, const std::string &address, uint16_t port)
{
    socklen_t length = 0;
    // The destination family follows the address text, in the same way as for the constructor's
    // bind.
    const sockaddr_storage to = endpoint(address, port, length);
    ::sendto(fd_, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<const sockaddr *>(&to), length);
}

QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(text);
}
