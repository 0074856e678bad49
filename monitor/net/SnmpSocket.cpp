/*
 * Talks SNMP to one device over one UDP socket, with every setting and live part kept in State.
 * Open parses the address, makes the socket when none is open or the family changes, and attaches
 * a notify window that calls OnReceive. GETs and SETs are built as BER and recorded as pending
 * once sent; mode 3 GETs go through DLL_QuorlaneGetData and are not recorded. OnReceive keeps only
 * a well-formed GetResponse from the device's host and port 161 that answers a pending request,
 * and hands it to the owner as WM_SNMP_REPLY.
 */
#include "monitor/net/SnmpSocket.h"

#include "monitor/net/PendingRequests.h"
#include "monitor/net/SnmpRequest.h"
#include "monitor/net/SnmpResponse.h"
#include "monitor/net/SocketNotifyWindow.h"
#include "monitor/net/UdpEndpoint.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/Trace.h"
#include "platform/snmplib/SnmpDll.h"

#include <array>
#include <cstring>
#include <netinet/in.h>

namespace {

// Both the destination port and the only source port a reply is accepted from.
constexpr uint16_t kSnmpPort = 161;
// A reply this long is no answer to one of our short GETs.
constexpr size_t kLongestReply = 1000;
// Shorter address texts are taken for "no address yet".
constexpr int kShortestAddress = 7;

// An arc of 128 or more takes two bytes: a raw byte with its top bit set
// would run into the next arc.
void appendArc(QByteArray &body, uint8_t arc)
{
    // Example: arc 200 is 0xC8 and is written as 81 48; arc 127 stays the single byte 7F.
    if (arc & 0x80)
        body.append(char(0x80 | (arc >> 7)));
    body.append(char(arc & 0x7F));
}

// A community as the devices compare it: one byte a character. None when a
// character has no byte, which would send another community.
std::optional<QByteArray> communityBytes(const QString &community)
{
    // Converting back must give the same text, so a character the code page lacks makes the
    // community none.
    const QByteArray bytes = platform::toAnsi(community);
    if (platform::fromAnsi(bytes) != community)
        return std::nullopt;
    return bytes;
}

bool fitsField(const QString &text, size_t fieldSize)
{
    // The text must convert back unchanged and leave at least one byte of the field unused.
    const QByteArray bytes = platform::toAnsi(text);
    return size_t(bytes.size()) < fieldSize && platform::fromAnsi(bytes) == text;
}

} // namespace

struct CSocketIPv6::State
{
    QString address;
    QString readCommunity;
    QString writeCommunity;
    // The window WM_SNMP_REPLY goes to; taken only by the first Open after the socket was closed.
    HWND owner = 0;
    QString v3User, v3AuthPassword, v3PrivPassword;
    // Open stores five numbers; sendV3Get writes the first four as security level, auth protocol,
    // priv protocol and reserved.
    std::array<int, 5> v3Numbers{};
    // One value for each of the four SET varbinds, in order.
    std::array<int, 4> setValues{};

    bool opened = false;
    UdpAddress device;
    UdpSocketHandle socket;
    std::unique_ptr<SocketNotifyWindow> window;
    PendingRequests pending;

    void sendV3Get() const;
    void get(const uint8_t *oid, int length, std::initializer_list<uint8_t> arcs, uint8_t requestId, int mode);
    void send(const std::optional<QByteArray> &message, int mode, const QByteArray &community, uint8_t requestId,
              const QByteArray &oid);
};

CSocketIPv6::CSocketIPv6() : m_state(std::make_unique<State>()) {}

CSocketIPv6::~CSocketIPv6() = default;

// A colonPos of -1 means IPv4, anything else IPv6; returns 1 when open and 0 when the address does
// not parse or no socket could be made.
int CSocketIPv6::Open(int colonPos, const QString &address, const QString &readCommunity, HWND owner,
                      const QString &v3User, const QString &v3AuthPassword, const QString &v3PrivPassword,
                      int v3Number1, int v3Number2, int v3Number3, int v3Number4, int v3Number5)
{
    State &s = *m_state;
    const int family = colonPos != -1 ? AF_INET6 : AF_INET;
    const auto keepSettings = [&] {
        s.readCommunity = readCommunity;
        s.v3User = v3User;
        s.v3AuthPassword = v3AuthPassword;
        s.v3PrivPassword = v3PrivPassword;
        s.v3Numbers = {v3Number1, v3Number2, v3Number3, v3Number4, v3Number5};
    };

    // Same address and family: only the settings are refreshed, and pending requests stay valid.
    if (s.opened && address == s.address && s.socket.Family() == family) {
        // Settings changed elsewhere (a new community) take effect; the
        // socket stays as it is.
        keepSettings();
        return 1;
    }
    // The address is kept even when parsing fails, so Address still returns the text that failed.
    s.address = address;
    const std::optional<UdpAddress> device = ParseUdpAddress(address, family, kSnmpPort);
    if (!device) {
        qCDebug(platform::lcSnmp) << "address" << address << "does not parse as" << (family == AF_INET6 ? "IPv6" : "IPv4");
        Close();
        return 0;
    }
    if (!s.opened || s.socket.Family() != family) {
        // The old descriptor is unwatched before a new socket replaces it; the window itself is
        // made once and reused.
        if (s.window)
            s.window->Unwatch();
        if (!s.socket.Create(family)) {
            qCDebug(platform::lcSnmp) << "no UDP socket for" << address;
            Close();
            return 0;
        }
        if (!s.window)
            s.window = std::make_unique<SocketNotifyWindow>([this](int errorWord) { OnReceive(errorWord); });
        s.window->Watch(s.socket.Fd());
    }
    if (!s.opened)
        s.owner = owner;
    s.device = *device;
    // Requests sent to the previous address are forgotten.
    s.pending.Clear();
    s.opened = true;
    keepSettings();
    return 1;
}

// Address, owner and the window object remain, so a later Open can reuse them.
void CSocketIPv6::Close()
{
    State &s = *m_state;
    if (s.window)
        s.window->Unwatch();
    s.socket.Close();
    s.device = {};
    s.pending.Clear();
    s.opened = false;
}

bool CSocketIPv6::IsOpen() const
{
    return m_state->opened;
}

const QString &CSocketIPv6::Address() const
{
    return m_state->address;
}

void CSocketIPv6::State::sendV3Get() const
{
    if (!fitsField(v3User, sizeof SnmpV3Block::userName) || !fitsField(v3AuthPassword, sizeof SnmpV3Block::authPassword)
        || !fitsField(v3PrivPassword, sizeof SnmpV3Block::privPassword)) {
        qCDebug(platform::lcSnmp) << "SNMPv3 user or password of" << address << "does not fit; nothing asked";
        return;
    }
    SnmpV3Block block{};
    platform::writeAnsiField(block.userName, sizeof block.userName, v3User);
    platform::writeAnsiField(block.authPassword, sizeof block.authPassword, v3AuthPassword);
    platform::writeAnsiField(block.privPassword, sizeof block.privPassword, v3PrivPassword);
    block.securityLevel = WORD(v3Numbers[0]);
    block.authProtocol = WORD(v3Numbers[1]);
    block.privProtocol = WORD(v3Numbers[2]);
    block.reserved = WORD(v3Numbers[3]);
    // The local copy holds the UTF-16 buffer that object points to until the library call returns.
    const QString text = address;
    const SnmpStringObject object = reinterpret_cast<const char16_t *>(text.utf16());
    DLL_QuorlaneGetData(&block, &object);
    // The block is zeroed so the user name and passwords do not remain in this stack frame.
    explicit_bzero(&block, sizeof block);
}

void CSocketIPv6::State::send(const std::optional<QByteArray> &message, int mode, const QByteArray &community,
                              uint8_t requestId, const QByteArray &oid)
{
    // No message means it would not fit one-byte lengths.
    if (!message) {
        qCDebug(platform::lcSnmp) << "request to" << address << "refused: it does not fit one-byte lengths";
        return;
    }
    if (!opened || !socket.SendTo(*message, device)) {
        qCDebug(platform::lcSnmp) << "request to" << address << "not sent";
        return;
    }
    // The BER version is recorded as 0 for mode 1 and 1 otherwise, the value the reply's version
    // field must match.
    pending.Add(mode == 1 ? 0 : 1, community, requestId, oid);
}

void CSocketIPv6::State::get(const uint8_t *oid, int length, std::initializer_list<uint8_t> arcs, uint8_t requestId,
                             int mode)
{
    // An address under 7 characters, a null OID or one shorter than 3 bytes sends nothing, in
    // every mode.
    if (address.size() < kShortestAddress || !oid || length < 3)
        return;
    if (mode == 3) {
        sendV3Get();
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    // The body is the given OID bytes followed by each appended arc.
    QByteArray body(reinterpret_cast<const char *>(oid), length);
    for (const uint8_t arc : arcs)
        appendArc(body, arc);
    const std::optional<QByteArray> community = communityBytes(readCommunity);
    if (!community) {
        qCDebug(platform::lcSnmp) << "read community of" << address << "has characters without a byte; nothing sent";
        return;
    }
    send(BuildSnmpGet(mode, *community, body, requestId), mode, *community, requestId, body);
}

void CSocketIPv6::SendSnmpGetText(const uint8_t *oid, int length, int mode)
{
    // A text GET has no appended arc and request id 0.
    m_state->get(oid, length, {}, 0, mode);
}

void CSocketIPv6::SendSnmpGet(const uint8_t *oid, int length, uint8_t arc, int mode)
{
    // The appended arc is also the request id: arc 5 asks the OID with .5 appended under request
    // id 5.
    m_state->get(oid, length, {arc}, arc, mode);
}

void CSocketIPv6::SendSnmpGetIndexed2(const uint8_t *oid, int length, uint8_t arc1, uint8_t arc2, int mode)
{
    // The second arc is the request id.
    m_state->get(oid, length, {arc1, arc2}, arc2, mode);
}

void CSocketIPv6::SetWriteCommunity(const QString &community)
{
    m_state->writeCommunity = community;
}

void CSocketIPv6::SetSetValues(int first, int second, int third, int fourth)
{
    m_state->setValues = {first, second, third, fourth};
}

void CSocketIPv6::SendSnmpSet(const uint8_t *oid1, int length1, const uint8_t *oid2, int length2, const uint8_t *oid3,
                              int length3, const uint8_t *oid4, int length4, uint8_t requestId, int mode)
{
    // The values are the ones last given to SetSetValues.
    State &s = *m_state;
    const std::array<std::pair<const uint8_t *, int>, 4> oids{{{oid1, length1}, {oid2, length2}, {oid3, length3}, {oid4, length4}}};
    if (s.address.size() < kShortestAddress)
        return;
    std::array<SnmpSetVarbind, 4> varbinds;
    for (size_t k = 0; k < 4; ++k) {
        // A null or too-short OID in any of the four slots sends nothing.
        if (!oids[k].first || oids[k].second < 3)
            return;
        varbinds[k] = {QByteArray(reinterpret_cast<const char *>(oids[k].first), oids[k].second), s.setValues[k]};
    }
    // Mode 3 SETs are not sent.
    if (mode != 1 && mode != 2)
        return;
    const std::optional<QByteArray> community = communityBytes(s.writeCommunity);
    if (!community) {
        qCDebug(platform::lcSnmp) << "write community of" << s.address << "has characters without a byte; nothing sent";
        return;
    }
    // The pending entry is keyed by the first varbind's OID, which the reply's first OID must
    // begin with.
    s.send(BuildSnmpSet(mode, *community, varbinds, requestId), mode, *community, requestId, varbinds[0].oid);
}

void CSocketIPv6::OnReceive(int)
{
    State &s = *m_state;
    const std::optional<UdpSocketHandle::Datagram> datagram = s.socket.Receive(kLongestReply);
    if (!datagram)
        return;
    const QString from = datagram->from.hostText();
    // A datagram of 1000 bytes or more is dropped whole.
    if (datagram->size >= kLongestReply) {
        qCDebug(platform::lcSnmp) << "reply of" << datagram->size << "bytes from" << from << "dropped: too long";
        return;
    }
    // The source must be the device's host and port 161, or nothing is parsed.
    if (!datagram->from.sameHost(s.device) || datagram->from.port() != kSnmpPort) {
        qCDebug(platform::lcSnmp) << "datagram from" << from << "port" << datagram->from.port() << "dropped: not"
                                  << s.address << "port 161";
        return;
    }
    const std::optional<SnmpResponse> reply =
        ReadSnmpResponse(reinterpret_cast<const uint8_t *>(datagram->bytes.constData()), datagram->size);
    if (!reply) {
        qCDebug(platform::lcSnmp) << "reply from" << s.address << "dropped: not a well-formed SNMP message";
        return;
    }
    // Take removes the matched request, so a duplicate of the same reply is dropped here.
    if (reply->pduTag != SNMP_PDU_GET_RESPONSE
        || !s.pending.Take(reply->version, reply->community, reply->requestId, reply->oid)) {
        qCDebug(platform::lcSnmp) << "reply from" << s.address << "dropped: PDU" << Qt::hex << reply->pduTag << Qt::dec
                                  << "request id" << reply->requestId << "answers no request of ours";
        return;
    }
    // Built on the stack, so the pointer in wParam is valid only while the owner handles the
    // message.
    CInfoSnmp info;
    info.address = s.address;
    info.oid = reply->oid;
    // The low byte of the request id gives back the arc the GET appended.
    info.requestId = uint8_t(reply->requestId);
    if (reply->errorStatus == 0) {
        info.tag = reply->tag;
        info.value = reply->value;
    } else {
        // A refused request echoes what was asked or set: that is no value.
        qCDebug(platform::lcSnmp) << "reply from" << s.address << "carries error status" << reply->errorStatus;
        // The value stays empty, so Number and Text give nothing for a refused request.
        info.tag = SNMP_TAG_NULL;
    }
    // The owner may end this socket while it handles the reply.
    platform::SendMessage(s.owner, WM_SNMP_REPLY, reinterpret_cast<WPARAM>(&info), 0);
}
