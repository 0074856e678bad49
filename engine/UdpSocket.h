#pragma once
// The UDP socket of one request, or of a series of requests that keeps it:
// closed when its owner ends. Never shared: with the address-reuse option any
// local user could bind its port on our address and take the devices'
// answers, communities included.
#include <QString>
#include <cstdint>
#include <netinet/in.h>
#include <span>
#include <sys/socket.h>

class UdpSocket
{
public:
    // Parses a numeric device address of `family` (AF_INET: dotted text; AF_INET6:
    // IPv6 text, with a scope if it has one). False when the text is no such address.
    static bool ParseAddress(const QString &text, int family, uint16_t port, sockaddr_storage &address,
                             socklen_t &length);

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket &) = delete;
    UdpSocket &operator=(const UdpSocket &) = delete;

    bool Open(int family);
    // Sends `size` bytes; the socket's error number, or 0.
    int SendTo(const void *data, size_t size, const sockaddr_storage &to, socklen_t length);

    struct Datagram
    {
        const void *data;
        size_t size;
        const sockaddr_storage *to;
        socklen_t length;
    };
    // Sends each datagram in order, as SendTo would one by one, in as few
    // system calls as the system allows; one that fails does not hold back
    // those after it.
    void SendEach(std::span<const Datagram> datagrams);
    // Waits up to `milliseconds` for a datagram from `peer`'s address (and its
    // port when `samePort`); datagrams from anywhere else are dropped. Receives
    // at most `capacity` bytes; -1 when none came in time.
    int ReceiveFrom(uint8_t *buffer, size_t capacity, int milliseconds, const sockaddr_storage &peer,
                    bool samePort, sockaddr_storage *from = nullptr, socklen_t *fromLength = nullptr);

private:
    bool setWait(int milliseconds);

    int m_fd = -1;
    int m_waitMs = 0;   // the socket's receive time-out; 0 is none
};
