/*
 * Keeps one non-blocking UDP socket, aimed at the current row's unit on port 69, and the hosts
 * sent a read request within the last 15 seconds. SendReadRequest records a host only after its
 * send succeeds. OnReceive takes a datagram only from a recorded host, acknowledges block 1 to the
 * sender's own port, forgets the sender and sends the parsed state to the owner. Open must succeed
 * before SendReadRequest sends anything.
 */
#include "monitor/net/TftpSocket.h"

#include "monitor/net/FennState.h"
#include "monitor/net/SocketNotifyWindow.h"
#include "monitor/net/TftpPackets.h"
#include "monitor/net/UdpEndpoint.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/Trace.h"

#include <chrono>
#include <deque>
#include <netinet/in.h>

namespace {

constexpr uint16_t kTftpPort = 69;

// The units asked lately: one socket is re-targeted to every row of a grid
// in turn, and each unit answers from a port of its own, so a reply is taken
// from any unit asked within the age, and from nobody else.
class AskedUnits
{
public:
    static constexpr size_t kCapacity = 512;
    static constexpr std::chrono::seconds kMaxAge{15};
    using Clock = std::chrono::steady_clock;

    void Add(const UdpAddress &unit)
    {
        forgetOld();
        // Each host appears once, and a new request moves it to the back, so entries stay in send
        // order and forgetOld can stop at the first young one.
        std::erase_if(m_units, [&](const Asked &a) { return a.unit.sameHost(unit); });
        // At capacity the oldest entry goes, even if still within the age.
        if (m_units.size() == kCapacity)
            m_units.pop_front();
        m_units.push_back({unit, Clock::now()});
    }
    bool Contains(const UdpAddress &sender)
    {
        forgetOld();
        // Hosts are compared without the port: a unit answers from a port of its own.
        return std::any_of(m_units.begin(), m_units.end(), [&](const Asked &a) { return a.unit.sameHost(sender); });
    }
    void Remove(const UdpAddress &sender)
    {
        std::erase_if(m_units, [&](const Asked &a) { return a.unit.sameHost(sender); });
    }

private:
    struct Asked
    {
        UdpAddress unit;
        Clock::time_point sent;
    };
    void forgetOld()
    {
        const Clock::time_point now = Clock::now();
        // Entries are in send order, so only the front needs checking: one sent 16 seconds ago
        // goes, and the walk stops at the first entry within 15 seconds.
        while (!m_units.empty() && now - m_units.front().sent > kMaxAge)
            m_units.pop_front();
    }
    std::deque<Asked> m_units;
};

} // namespace

struct CTftpSocket::State
{
    QString address;
    HWND owner = 0;
    bool opened = false;
    UdpAddress device;
    UdpSocketHandle socket;
    std::unique_ptr<SocketNotifyWindow> window;
    AskedUnits asked;
    CInfoTFTP info;
};

CTftpSocket::CTftpSocket() : m_state(std::make_unique<State>()) {}

CTftpSocket::~CTftpSocket() = default;

int CTftpSocket::Open(int colonPos, const QString &address, HWND owner)
{
    State &s = *m_state;
    const int family = colonPos != -1 ? AF_INET6 : AF_INET;
    // Same address and family: nothing changes, and the owner stays the one taken when the socket
    // was first opened.
    if (s.opened && address == s.address && s.socket.Family() == family)
        return 1;
    s.address = address;
    const std::optional<UdpAddress> device = ParseUdpAddress(address, family, kTftpPort);
    if (!device) {
        qCDebug(platform::lcTftp) << "address" << address << "does not parse as" << (family == AF_INET6 ? "IPv6" : "IPv4");
        s.opened = false;
        return 0;
    }
    // A failed re-target keeps the socket: units asked before may still answer.
    if (!s.socket.IsValid() || s.socket.Family() != family) {
        // The notifier stops watching before Create closes the old descriptor. The window is made
        // once and reused, its callback bound to this object.
        if (s.window)
            s.window->Unwatch();
        if (!s.socket.Create(family)) {
            qCDebug(platform::lcTftp) << "no UDP socket for" << address;
            s.opened = false;
            return 0;
        }
        if (!s.window)
            s.window = std::make_unique<SocketNotifyWindow>([this](int errorWord) { OnReceive(errorWord); });
        s.window->Watch(s.socket.Fd());
    }
    // The owner is taken only on the first successful Open after a closed state, such as a failed
    // parse.
    if (!s.opened)
        s.owner = owner;
    // Same family, other address: the socket and the asked list stay, so units asked before can
    // still answer.
    s.device = *device;
    s.opened = true;
    return 1;
}

void CTftpSocket::SendReadRequest()
{
    State &s = *m_state;
    if (!s.opened || !s.socket.SendTo(TftpReadRequest(), s.device)) {
        qCDebug(platform::lcTftp) << "read request to" << s.address << "not sent";
        return;
    }
    s.asked.Add(s.device);
}

void CTftpSocket::OnReceive(int)
{
    State &s = *m_state;
    // One byte more than TFTP ever sends tells an oversized datagram.
    const std::optional<UdpSocketHandle::Datagram> datagram = s.socket.Receive(size_t(kTftpLongestPacket) + 1);
    if (!datagram)
        return;
    const QString from = datagram->from.hostText();
    // The sender test comes first, so datagrams from hosts never asked are dropped whatever their
    // size or contents.
    if (!s.asked.Contains(datagram->from)) {
        qCDebug(platform::lcTftp) << "datagram from" << from << "dropped: no read request went there";
        return;
    }
    const std::optional<QByteArray> data =
        datagram->size > size_t(kTftpLongestPacket) ? std::nullopt : TftpFirstBlockData(datagram->bytes);
    if (!data) {
        qCDebug(platform::lcTftp) << "datagram of" << datagram->size << "bytes from" << from
                                  << "dropped: not the first data block of a state file";
        return;
    }
    // The acknowledgement goes to the sender's address and port, not to the device the socket is
    // aimed at.
    s.socket.SendTo(TftpAck(1), datagram->from);
    // Forgotten before parsing, so a repeated block 1 from this unit is dropped until it is asked
    // again, even when this state file lacks a field.
    s.asked.Remove(datagram->from);
    const std::optional<FennState> state = ParseFennState(*data);
    if (!state) {
        qCDebug(platform::lcTftp) << "state file from" << from << "lacks a field";
        return;
    }
    s.info.address = from;
    s.info.voltage = state->voltage;
    s.info.current = state->current;
    s.info.temperature = state->temperature;
    s.info.humidity = state->humidity;
    s.info.notCelsius = state->notCelsius;
    s.info.alarm1 = state->alarm1;
    s.info.alarm2 = state->alarm2;
    // The info is a member reused for each reply; the owner may read it only during this call.
    platform::SendMessage(s.owner, WM_TFTP_REPLY, reinterpret_cast<WPARAM>(&s.info), 0);
}
