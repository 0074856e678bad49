#pragma once
// The plain UDP work both device-monitor sockets share: reading a device's
// address text for one family, a non-blocking datagram socket, and the
// sender of what arrives.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <sys/socket.h>

struct UdpAddress
{
    sockaddr_storage storage{};
    socklen_t length = 0;

    int family() const { return storage.ss_family; }
    uint16_t port() const;
    // The same host: the IPv4 address or the 16 IPv6 address bytes.
    bool sameHost(const UdpAddress &other) const;
    // IPv4 dotted, IPv6 in brackets, without the port.
    QString hostText() const;
};

// The address text as `family` (AF_INET: dotted quad; AF_INET6: the texts
// platform::parseIPv6Address takes) with `port`; none for anything else.
std::optional<UdpAddress> ParseUdpAddress(const QString &text, int family, uint16_t port);

// One non-blocking datagram socket; closed with its object.
class UdpSocketHandle
{
public:
    UdpSocketHandle() = default;
    ~UdpSocketHandle() { Close(); }
    UdpSocketHandle(const UdpSocketHandle &) = delete;
    UdpSocketHandle &operator=(const UdpSocketHandle &) = delete;

    // A socket of `family`; false, and none, on failure. Never with the
    // address-reuse option: another local user could then bind its port on
    // our address and take the devices' answers, communities included.
    bool Create(int family);
    void Close();
    bool IsValid() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    int Family() const { return m_family; }

    bool SendTo(const QByteArray &bytes, const UdpAddress &to) const;
    // One waiting datagram, whole: its true size even when it passes
    // `limit` (then only `limit` bytes are kept). None when nothing waits.
    struct Datagram
    {
        QByteArray bytes;
        size_t size = 0;
        UdpAddress from;
    };
    std::optional<Datagram> Receive(size_t limit) const;

private:
    int m_fd = -1;
    int m_family = 0;
};
