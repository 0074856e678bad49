#pragma once
// The devices' status file "sysinfo", read by one TFTP read request to port
// 69, and the text rules by which its values are found.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sys/socket.h>

class Node;
class UdpSocket;

// The values of one status text. A key can be present while its value is not
// (no "v" in the firmware line, no CR LF after a value).
struct SysinfoText
{
    QString modelCode;   // empty when the text has none
    bool hasFirmwareKey = false;
    bool hasMacKey = false;
    bool hasAddressKey = false;
    std::optional<QString> firmware;
    std::optional<QString> mac;
    std::optional<QString> address;

    bool hasAllKeys() const { return hasFirmwareKey && hasMacKey && hasAddressKey; }
};

// The 8-character model code after the first "ID?:" of the datagram; a NUL
// or the datagram's end cuts it.
QString ParseSysinfoModelCode(const uint8_t *data, size_t size);

// Every value of the datagram (header included, as the devices' text is
// searched whole). The address key is "+IP" on an IPv4 map and "+IPv6 A" on
// an IPv6 map. Values are cut at 39 characters.
SysinfoText ParseSysinfo(const uint8_t *data, size_t size, bool ipv4Map);

// What a read of `result` (TftpReadSysinfo's) and `text` give the node: the
// values in the text's key order up to the first missing key; 1 when the
// node became the device the text describes.
int ApplySysinfo(const SysinfoText &text, int result, Node &node);

// Reads "sysinfo" from the device at `address` (family of the open map),
// sending at most `tries` requests, 1.2 s apart. Without `text`: 1 when any
// datagram of 10 bytes or more came back. With `text`: the parsed reply, and
// 1 only when it holds the firmware, MAC and address keys. Holds the SNMP
// request lock for its whole run.
int TftpReadSysinfo(const QString &address, SysinfoText *text, int tries);

// The two calls the read makes on its socket: the read's UDP socket, or a
// stand-in that plays the device.
class TftpLink
{
public:
    virtual ~TftpLink() = default;
    virtual void send(const uint8_t *data, size_t size, const sockaddr_storage &to, socklen_t length) = 0;
    // A datagram from the device's address, from any port (the device
    // answers from its transfer port); -1 when none came in `milliseconds`.
    virtual int receive(uint8_t *buffer, size_t capacity, int milliseconds, const sockaddr_storage &device,
                        sockaddr_storage *sender, socklen_t *senderLength) = 0;
    // The acknowledgement that ends a read; a link may hold it back to send
    // it with its next request.
    virtual void acknowledge(const uint8_t *data, size_t size, const sockaddr_storage &to, socklen_t length)
    {
        send(data, size, to, length);
    }
};

// The exchange of TftpReadSysinfo on `link` with the device at `device`.
// `afterFirstRequest`, when given, runs once the first request is sent and
// before its answer is waited for; false gives the read up (0).
int TftpExchange(TftpLink &link, const sockaddr_storage &device, socklen_t deviceLength, SysinfoText *text,
                 int tries, bool ipv4Map, const std::function<bool()> &afterFirstRequest = {});

// The read as the callers use it with a map node: on 1 the node becomes an
// SNMP device with the firmware, MAC and address found, its name the
// address and its model code the text's. The firmware and MAC are written as
// soon as they are found, so a 0 may leave them changed.
int TftpUniReadReq(const QString &address, Node *node, int tries);

// Status reads of many devices in a row, as the poller makes them in a
// cycle: each read is TftpUniReadReq's, but one socket of each family serves
// them all. A device's answer is taken only from its own address, so one
// that comes late from an earlier device is passed over. A read's
// acknowledgement leaves with the next read's request, in one system call;
// alone when the next read must wait for the SNMP request lock or sends
// nothing; or at flush().
class TftpStatusReads
{
public:
    TftpStatusReads();
    ~TftpStatusReads();
    TftpStatusReads(const TftpStatusReads &) = delete;
    TftpStatusReads &operator=(const TftpStatusReads &) = delete;

    // TftpUniReadReq's read; `afterFirstRequest` as TftpExchange takes it,
    // run with the SNMP request lock left.
    int read(const QString &address, Node *node, int tries, const std::function<bool()> &afterFirstRequest = {});
    // Sends the last read's acknowledgement, if it still waits: before
    // anything that keeps the next read from following at once.
    void flush();

    // An acknowledgement held back, and the socket it goes out on.
    struct HeldAcknowledgement
    {
        UdpSocket *socket = nullptr;
        sockaddr_storage to{};
        socklen_t length = 0;
    };

private:
    std::unique_ptr<UdpSocket> m_ipv4, m_ipv6;
    HeldAcknowledgement m_held;
};
