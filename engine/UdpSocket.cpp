/*
 * Wraps one POSIX UDP socket that sends requests to a device and reads only that device's answers.
 * ParseAddress fills the sockaddr_storage that SendTo, SendEach and ReceiveFrom then take.
 * ReceiveFrom uses sameSender to drop datagrams from anyone else. setWait caches the receive
 * time-out in m_waitMs, so the socket option is set only when the wait changes.
 */
#include "engine/UdpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Compares the family, the address and, when samePort, the port, each in network byte order. Any
// family other than AF_INET is read as IPv6, and its scope id is not compared.
bool sameSender(const sockaddr_storage &a, const sockaddr_storage &b, bool samePort)
{
    if (a.ss_family != b.ss_family)
        return false;
    if (a.ss_family == AF_INET) {
        const auto &x = reinterpret_cast<const sockaddr_in &>(a);
        const auto &y = reinterpret_cast<const sockaddr_in &>(b);
        return x.sin_addr.s_addr == y.sin_addr.s_addr && (!samePort || x.sin_port == y.sin_port);
    }
    const auto &x = reinterpret_cast<const sockaddr_in6 &>(a);
    const auto &y = reinterpret_cast<const sockaddr_in6 &>(b);
    return std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof x.sin6_addr) == 0
           && (!samePort || x.sin6_port == y.sin6_port);
}

} // namespace

bool UdpSocket::ParseAddress(const QString &text, int family, uint16_t port, sockaddr_storage &address,
                             socklen_t &length)
{
    std::memset(&address, 0, sizeof address);
    const QByteArray host = text.toLatin1();
    if (family == AF_INET) {
        auto &v4 = reinterpret_cast<sockaddr_in &>(address);
        if (inet_pton(AF_INET, host.constData(), &v4.sin_addr) != 1)
            return false;
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        length = sizeof v4;
        return true;
    }
    // AI_NUMERICHOST makes getaddrinfo do no name lookup, and its result keeps any scope the text
    // names. With no service given, the port comes back 0, so the port is written after the copy.
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo *found = nullptr;
    if (host.isEmpty() || getaddrinfo(host.constData(), nullptr, &hints, &found) != 0)
        return false;
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    freeaddrinfo(found);
    reinterpret_cast<sockaddr_in6 &>(address).sin6_port = htons(port);
    return true;
}

UdpSocket::~UdpSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool UdpSocket::Open(int family)
{
    m_fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return m_fd >= 0;
}

int UdpSocket::SendTo(const void *data, size_t size, const sockaddr_storage &to, socklen_t length)
{
    if (::sendto(m_fd, data, size, 0, reinterpret_cast<const sockaddr *>(&to), length) < 0)
        return errno;
    return 0;
}

void UdpSocket::SendEach(std::span<const Datagram> datagrams)
{
    constexpr size_t kBatch = 16;
    // Sends in batches of up to 16, and sendmmsg reports how many it sent. A positive count
    // advances past those. A failure or a count of 0 advances by one, so the loop always ends.
    // EINTR repeats the same batch. With 20 datagrams all accepted, two calls send 16 and then 4.
    while (!datagrams.empty()) {
        const size_t count = std::min(datagrams.size(), kBatch);
        std::array<iovec, kBatch> parts{};
        std::array<mmsghdr, kBatch> messages{};
        for (size_t i = 0; i < count; ++i) {
            parts[i] = {const_cast<void *>(datagrams[i].data), datagrams[i].size};
            messages[i].msg_hdr.msg_name = const_cast<sockaddr_storage *>(datagrams[i].to);
            messages[i].msg_hdr.msg_namelen = datagrams[i].length;
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int sent = ::sendmmsg(m_fd, messages.data(), unsigned(count), 0);
        if (sent < 0 && errno == EINTR)
            continue;
        // The call stops at a datagram that fails: it is passed over, as a
        // failed SendTo would be.
        datagrams = datagrams.subspan(sent > 0 ? size_t(sent) : 1);
    }
}

bool UdpSocket::setWait(int milliseconds)
{
    if (milliseconds == m_waitMs)
        return true;
    // 1500 ms, for example, becomes 1 s and 500000 µs.
    const timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0)
        return false;
    m_waitMs = milliseconds;
    return true;
}

int UdpSocket::ReceiveFrom(uint8_t *buffer, size_t capacity, int milliseconds, const sockaddr_storage &peer,
                           bool samePort, sockaddr_storage *from, socklen_t *fromLength)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so datagrams from other senders and interruptions shorten the
    // remaining wait instead of restarting it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    int left = milliseconds;
    for (;;) {
        if (left < 0)
            return -1;
        // The wait is the socket's own receive time-out: one system call
        // waits and reads, where a readiness wait and a read took two for
        // every answer of every device of a cycle.
        if (left > 0 && !setWait(left))
            return -1;
        sockaddr_storage sender{};
        socklen_t senderLength = sizeof sender;
        // With no time left, one non-blocking read still takes a datagram that is already queued.
        // When the receive time-out runs out, the error is not EINTR, so the call returns -1.
        const ssize_t n = ::recvfrom(m_fd, buffer, capacity, left > 0 ? 0 : MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr *>(&sender), &senderLength);
        if (n < 0 && errno != EINTR)
            return -1;
        if (n >= 0 && sameSender(sender, peer, samePort)) {
            if (from)
                *from = sender;
            if (fromLength)
                *fromLength = senderLength;
            return int(n);
        }
        left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    }
}
