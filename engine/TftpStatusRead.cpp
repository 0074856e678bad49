#include "engine/TftpStatusRead.h"

#include "engine/AppGlobals.h"
#include "engine/Node.h"
#include "engine/UdpSocket.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/Trace.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

constexpr uint16_t kTftpPort = 69;
constexpr int kWaitMs = 1200;
constexpr size_t kReceiveSize = 1599;
constexpr qsizetype kValueLimit = 39;   // values pass through 40-byte fields

const uint8_t kReadRequest[16] = {0x00, 0x01, 's', 'y', 's', 'i', 'n', 'f', 'o', 0x00, 'o', 'c', 't', 'e', 't', 0x00};
const uint8_t kAcknowledge[4] = {0x00, 0x04, 0x00, 0x01};

// The received bytes, read where they lie.
class Text
{
public:
    Text(const uint8_t *data, size_t size) : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size)) {}

    // Every device's answer is searched each cycle: the C library's search
    // costs a fraction of QByteArrayView's on these short texts.
    qsizetype find(const char *key, qsizetype from = 0) const
    {
        if (from < 0 || from > m_bytes.size())
            return -1;
        const void *found = ::memmem(m_bytes.data() + from, size_t(m_bytes.size() - from), key, std::strlen(key));
        return found ? static_cast<const char *>(found) - m_bytes.data() : -1;
    }

    // The first '+' with M, C and A one, three and five bytes after it.
    qsizetype findMacKey() const
    {
        for (qsizetype p = 0; p + 5 < m_bytes.size(); ++p)
            if (m_bytes[p] == '+' && m_bytes[p + 1] == 'M' && m_bytes[p + 3] == 'C' && m_bytes[p + 5] == 'A')
                return p;
        return -1;
    }

    // From `start` up to the next CR LF; nothing when there is none.
    std::optional<QString> valueUpToLineEnd(qsizetype start) const
    {
        if (start < 0 || start > m_bytes.size())
            return std::nullopt;
        const qsizetype end = find("\r\n", start);
        if (end < 0)
            return std::nullopt;
        return ansiUpToNul(m_bytes.constData() + start, end - start).left(kValueLimit);
    }

    // The value after the first colon at or after the key's '+', one more
    // character skipped.
    std::optional<QString> valueAfterColon(qsizetype key) const
    {
        const qsizetype colon = find(":", key);
        return colon < 0 ? std::nullopt : valueUpToLineEnd(colon + 2);
    }

    std::optional<QString> firmwareAt(qsizetype key) const
    {
        for (qsizetype p = key; p < m_bytes.size(); ++p)
            if (m_bytes[p] == 'v' || m_bytes[p] == 'V')
                return valueUpToLineEnd(p);
        return std::nullopt;
    }

    // Read in place: every device's answer passes here each cycle, and the
    // text form of ASCII needs no converter.
    static QString ansiUpToNul(const char *bytes, qsizetype size)
    {
        const void *nul = std::memchr(bytes, 0, size_t(size));
        return platform::fromAnsi(bytes, nul ? size_t(static_cast<const char *>(nul) - bytes) : size_t(size));
    }

private:
    QByteArrayView m_bytes;
};

enum class Fault { None, OpenSocket, BadAddress };

class SocketLink : public TftpLink
{
public:
    explicit SocketLink(UdpSocket &socket) : m_socket(socket) {}
    void send(const uint8_t *data, size_t size, const sockaddr_storage &to, socklen_t length) override
    {
        m_socket.SendTo(data, size, to, length);
    }
    int receive(uint8_t *buffer, size_t capacity, int milliseconds, const sockaddr_storage &device,
                sockaddr_storage *sender, socklen_t *senderLength) override
    {
        return m_socket.ReceiveFrom(buffer, capacity, milliseconds, device, false, sender, senderLength);
    }

protected:
    UdpSocket &m_socket;
};

// A link of a cycle's reads: the acknowledgement waits for the next read's
// request and both leave in one call.
class HoldingLink final : public SocketLink
{
public:
    HoldingLink(UdpSocket &socket, TftpStatusReads::HeldAcknowledgement &held) : SocketLink(socket), m_held(held) {}
    void send(const uint8_t *data, size_t size, const sockaddr_storage &to, socklen_t length) override
    {
        if (m_held.socket != &m_socket) {
            sendHeld(m_held);
            SocketLink::send(data, size, to, length);
            return;
        }
        const UdpSocket::Datagram both[2] = {{kAcknowledge, sizeof kAcknowledge, &m_held.to, m_held.length},
                                             {data, size, &to, length}};
        m_socket.SendEach(both);
        m_held = {};
    }
    void acknowledge(const uint8_t *, size_t, const sockaddr_storage &to, socklen_t length) override
    {
        sendHeld(m_held);
        m_held = {&m_socket, to, length};
    }

    static void sendHeld(TftpStatusReads::HeldAcknowledgement &held)
    {
        if (held.socket)
            held.socket->SendTo(kAcknowledge, sizeof kAcknowledge, held.to, held.length);
        held = {};
    }

private:
    TftpStatusReads::HeldAcknowledgement &m_held;
};

// Opens `socket` unless it is open already (kept from an earlier read).
Fault openSocket(std::unique_ptr<UdpSocket> &socket, bool ipv4)
{
    if (socket)
        return Fault::None;
    auto opened = std::make_unique<UdpSocket>();
    if (!opened->Open(ipv4 ? AF_INET : AF_INET6))
        return Fault::OpenSocket;
    socket = std::move(opened);
    return Fault::None;
}

int readStatus(const QString &address, SysinfoText *text, int tries, bool ipv4, std::unique_ptr<UdpSocket> &socket,
               const std::function<bool()> &afterFirstRequest, TftpStatusReads::HeldAcknowledgement *held,
               Fault &fault)
{
    // A read that sends nothing leaves its caller to pause: the last read's
    // device is not kept waiting through that for its acknowledgement.
    const auto sendingNothing = [held] {
        if (held)
            HoldingLink::sendHeld(*held);
        return 0;
    };
    fault = openSocket(socket, ipv4);
    if (fault != Fault::None)
        return sendingNothing();
    sockaddr_storage device{};
    socklen_t deviceLength = 0;
    if (!UdpSocket::ParseAddress(address, ipv4 ? AF_INET : AF_INET6, kTftpPort, device, deviceLength)) {
        fault = ipv4 ? Fault::None : Fault::BadAddress;
        return sendingNothing();
    }
    if (held) {
        HoldingLink link(*socket, *held);
        return TftpExchange(link, device, deviceLength, text, tries, ipv4, afterFirstRequest);
    }
    SocketLink link(*socket);
    return TftpExchange(link, device, deviceLength, text, tries, ipv4, afterFirstRequest);
}

// The read on `ipv4` or `ipv6` as the map's family asks, either made for
// this read or kept; a fault is shown once the lock is left.
int readReporting(const QString &address, SysinfoText *text, int tries, std::unique_ptr<UdpSocket> &ipv4Socket,
                  std::unique_ptr<UdpSocket> &ipv6Socket, const std::function<bool()> &afterFirstRequest = {},
                  TftpStatusReads::HeldAcknowledgement *held = nullptr)
{
    const bool ipv4 = g_nIpMode != 0;
    Fault fault = Fault::None;
    int result = 0;
    // The poller's pause between devices, while the request travels.
    const std::function<bool()> unlocked = OutsideSnmpLock(afterFirstRequest);
    {
        std::unique_lock<platform::CriticalSection> lock(g_csSnmp, std::try_to_lock);
        if (!lock.owns_lock()) {
            // Another request is on the wire, for up to seconds: the last
            // read's acknowledgement does not wait for it.
            if (held)
                HoldingLink::sendHeld(*held);
            lock.lock();
        }
        result = readStatus(address, text, tries, ipv4, ipv4 ? ipv4Socket : ipv6Socket, unlocked, held, fault);
    }
    // Shown once the lock is left: the box may wait for the GUI thread.
    const auto box = [](const char *message) {
        platform::MessageBox(0, QString::fromLatin1(message), QStringLiteral("Velmora"), MB_OK | MB_ICONERROR);
    };
    switch (fault) {
    case Fault::None: break;
    case Fault::OpenSocket:
        if (ipv4)
            box("Open Socket Fault @TftpUniReadReq !");
        else
            platform::trace(platform::lcTftp, QStringLiteral("Open Socket Fault TftpthreadReq !"));
        break;
    case Fault::BadAddress:
        platform::trace(platform::lcTftp, QStringLiteral("IPv6 StringToAddress sockaddr6a Fault TftpthreadReq !"));
        break;
    }
    return result;
}

int applyRead(const QString &address, Node *node, int tries, std::unique_ptr<UdpSocket> &ipv4Socket,
              std::unique_ptr<UdpSocket> &ipv6Socket, const std::function<bool()> &afterFirstRequest = {},
              TftpStatusReads::HeldAcknowledgement *held = nullptr)
{
    if (!node)
        return readReporting(address, nullptr, tries, ipv4Socket, ipv6Socket, afterFirstRequest, held);
    SysinfoText text;
    const int result = readReporting(address, &text, tries, ipv4Socket, ipv6Socket, afterFirstRequest, held);
    return ApplySysinfo(text, result, *node);
}

} // namespace

QString ParseSysinfoModelCode(const uint8_t *data, size_t size)
{
    for (size_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 'I' || data[i + 1] != 'D' || data[i + 3] != ':')
            continue;
        const size_t start = i + 5;
        if (start >= size)
            return {};
        const size_t length = std::min<size_t>(8, size - start);
        return Text::ansiUpToNul(reinterpret_cast<const char *>(data + start), qsizetype(length));
    }
    return {};
}

SysinfoText ParseSysinfo(const uint8_t *data, size_t size, bool ipv4Map)
{
    const Text text(data, size);
    SysinfoText out;
    out.modelCode = ParseSysinfoModelCode(data, size);
    if (const qsizetype key = text.find("+FW"); key >= 0) {
        out.hasFirmwareKey = true;
        out.firmware = text.firmwareAt(key);
    }
    if (const qsizetype key = text.findMacKey(); key >= 0) {
        out.hasMacKey = true;
        out.mac = text.valueAfterColon(key);
    }
    if (const qsizetype key = text.find(ipv4Map ? "+IP" : "+IPv6 A"); key >= 0) {
        out.hasAddressKey = true;
        out.address = text.valueAfterColon(key);
    }
    return out;
}

int TftpExchange(TftpLink &link, const sockaddr_storage &device, socklen_t deviceLength, SysinfoText *text,
                 int tries, bool ipv4Map, const std::function<bool()> &afterFirstRequest)
{
    std::array<uint8_t, kReceiveSize + 1> received{};
    sockaddr_storage sender{};
    socklen_t senderLength = 0;
    int n = -1;
    for (int attempt = 0; attempt < tries && n < 0; ++attempt) {
        link.send(kReadRequest, sizeof kReadRequest, device, deviceLength);
        if (attempt == 0 && afterFirstRequest && !afterFirstRequest())
            return 0;
        // The data comes from the device's transfer port, not from port 69.
        n = link.receive(received.data(), kReceiveSize, kWaitMs, device, &sender, &senderLength);
    }
    if (n < 10)
        return 0;
    if (text) {
        *text = ParseSysinfo(received.data(), size_t(n), ipv4Map);
        if (!text->hasAllKeys())
            return 0;
    }
    link.acknowledge(kAcknowledge, sizeof kAcknowledge, sender, senderLength);
    return 1;
}

int TftpReadSysinfo(const QString &address, SysinfoText *text, int tries)
{
    std::unique_ptr<UdpSocket> ipv4, ipv6;
    return readReporting(address, text, tries, ipv4, ipv6);
}

int TftpUniReadReq(const QString &address, Node *node, int tries)
{
    std::unique_ptr<UdpSocket> ipv4, ipv6;
    return applyRead(address, node, tries, ipv4, ipv6);
}

TftpStatusReads::TftpStatusReads() = default;

TftpStatusReads::~TftpStatusReads()
{
    flush();
}

void TftpStatusReads::flush()
{
    HoldingLink::sendHeld(m_held);
}

int TftpStatusReads::read(const QString &address, Node *node, int tries, const std::function<bool()> &afterFirstRequest)
{
    return applyRead(address, node, tries, m_ipv4, m_ipv6, afterFirstRequest, &m_held);
}

int ApplySysinfo(const SysinfoText &text, int result, Node &node)
{
    if (!text.hasFirmwareKey)
        return 0;
    if (text.firmware)
        node.m_product.edit().m_strFirmware = *text.firmware;
    if (!text.hasMacKey)
        return 0;
    if (text.mac)
        node.m_strMac = *text.mac;
    if (result != 1)
        return 0;
    if (text.address)
        node.m_strIP = *text.address;
    node.m_cKind = NodeKind::Device;
    node.m_strName = node.m_strIP;
    node.m_product.edit().m_strModel = text.modelCode;
    return 1;
}
