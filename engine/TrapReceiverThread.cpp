#include "engine/TrapReceiverThread.h"

#include "engine/ConsoleHelpers.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/OrbaMap.h"
#include "engine/FamilyTrapText.h"
#include "engine/PelwickIds.h"
#include "engine/TrapClassifier.h"
#include "engine/TrapEventIndex.h"
#include "engine/TrapEventQueue.h"
#include "engine/TrapLog.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ReceiveBuffer.h"
#include "platform/core/StopSignal.h"
#include "platform/core/Thread.h"
#include "platform/core/ThreadQueue.h"
#include "platform/core/Trace.h"
#include "platform/core/HeldPorts.h"
#include "platform/snmplib/ForwardChannel.h"

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>
#include <tuple>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kBindErrorV6 = QStringLiteral(
    "Bind Error: The IPv6 Port 162 already be used by another application,or isn't install IPv6 protocol"
    "\t\t\t\t\t   \nPlease remove the application which used port 162,or install IPv6 protocol\t\t\t\t\t   \n"
    "Then restart computer if need.");

constexpr uint32_t kBindRetryPauseMs = 2000;
constexpr uint32_t kBindFailurePauseMs = 60000;
constexpr DWORD kIdlePauseMs = 10;

std::atomic<DWORD> g_notificationThread{0};
std::atomic<size_t> g_notificationBacklog{0};

void stopBox(const QString &text)
{
    platform::MessageBox(0, text, QStringLiteral("Velmora"), MB_OK | MB_ICONSTOP);
}

// One message for the whole batch: a storm costs the notification thread a
// wake per batch, not one per trap.
void postNewEvents(std::span<const TrapSet> events)
{
    if (const DWORD thread = g_notificationThread.load(); thread && !events.empty())
        platform::PostThreadMessage(thread, WM_NEW_EVENT, std::make_unique<NewEvents>(events));
}

// The frame takes the events from the queue; one wake is pending at most.
// A frame that cannot be woken would never take them: they are dropped, as
// messages to a window that is gone are.
void postToFrameQueue(std::span<const TrapSet> events)
{
    TrapEventQueue &queue = TrapEventQueue::instance();
    if (queue.add(events) && !platform::PostMessage(g_hMainFrame, WM_TRAP_EVENTS, 0, 0))
        queue.clear();
}

// The date and time of `now` as GetDateTimeText gives it.
std::pair<QString, QString> dateAndTime(const QString &now)
{
    return {now.section(u' ', 0, 0), now.section(u' ', 1, 1)};
}

// The receiver's end of the support library's forwarding channel: it cannot
// be bound by anyone first, so there is no bind to fail.
int openForwardedSocket()
{
    const int s = snmplib::openForwardChannelReceiver();
    if (s < 0)
        stopBox(LoadLangString(IDS_OPEN_SOCKET_FAIL));
    return s;
}

// The box about a failed bind of the IPv6 port, on a thread of its own: it
// waits for the user, and the IPv4 traps, which only the receiver reads,
// must not wait with it.
std::jthread showIpv6BindError(const platform::StopSignal &stop)
{
    return std::jthread([&stop] {
        platform::NameThisThread("trap-ipv6-box");
        if (!platform::Sleep(kBindRetryPauseMs, stop))
            return;
        stopBox(kBindErrorV6);
        platform::Sleep(kBindFailurePauseMs, stop);
    });
}

// The socket of [::]:162; `bindError` gets the wait of a bind that failed.
int openIpv6Socket(const platform::StopSignal &stop, std::jthread &bindError)
{
    // Bound by the program at its start, while it could.
    if (const int held = platform::TakeHeldUdpPort(AF_INET6, kTrapIpv6Port); held >= 0)
        return held;
    const int s = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        platform::trace(platform::lcTrap, QStringLiteral("Open Socket Fail @trap thread !"));
        return -1;
    }
    // The IPv4 port 162 belongs to the support library's listener.
    const int on = 1;
    ::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(kTrapIpv6Port);
    address.sin6_addr = in6addr_any;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        bindError = showIpv6BindError(stop);
    return s;
}

// One datagram as received, in the receiver's zeroed buffer.
struct ReceivedTrap {
    bool forwarded;
    size_t size;
    sockaddr_in6 from;
    uint8_t bytes[kTrapReceiveSize + 1];
};

// Beyond this many traps waiting, the sockets' buffers take the rest.
constexpr size_t kMaxWaitingTraps = 65536;
constexpr int kSocketBufferBytes = 16 << 20;
// Traps handled between two reads of the sockets; their buffers hold far
// more than arrive meanwhile.
constexpr size_t kTrapBatch = 128;
bool readersBehind()
{
    return TrapEventQueue::instance().size() > kMaxUntakenEvents || g_notificationBacklog.load() > kMaxUntakenEvents;
}

// Datagrams taken off a socket with one call.
constexpr size_t kReadAtOnce = 64;

void drain(int socket, bool forwarded, std::deque<ReceivedTrap> &pending)
{
    while (socket >= 0 && pending.size() < kMaxWaitingTraps) {
        const size_t room = std::min(kReadAtOnce, kMaxWaitingTraps - pending.size());
        const size_t first = pending.size();
        mmsghdr headers[kReadAtOnce] = {};
        iovec vectors[kReadAtOnce];
        for (size_t i = 0; i < room; ++i) {
            // A deque keeps its elements in place as it grows at the end.
            ReceivedTrap &trap = pending.emplace_back();
            trap.forwarded = forwarded;
            trap.from = {};
            vectors[i] = {trap.bytes, kTrapReceiveSize};
            headers[i].msg_hdr.msg_name = &trap.from;
            headers[i].msg_hdr.msg_namelen = sizeof trap.from;
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = ::recvmmsg(socket, headers, unsigned(room), MSG_DONTWAIT, nullptr);
        const size_t received = n > 0 ? size_t(n) : 0;
        size_t kept = first;
        for (size_t i = 0; i < received; ++i) {
            ReceivedTrap &trap = pending[first + i];
            const size_t size = headers[i].msg_len;
            // On an IPv4 map a raw trap is taken off its socket and dropped,
            // so that it cannot keep every wait returning at once.
            if (!forwarded && (size == 0 || g_nIpMode != 0))
                continue;
            // The rest of the buffer is zeroed, so a forwarded text always ends.
            std::memset(trap.bytes + size, 0, sizeof trap.bytes - size);
            trap.size = size;
            if (kept != first + i)
                pending[kept] = trap;
            ++kept;
        }
        pending.resize(kept);
        if (received < room)
            return;
    }
}

} // namespace

void SetNotificationThread(DWORD threadId)
{
    g_notificationThread.store(threadId);
}

NewEvents::NewEvents(std::span<const TrapSet> events) : m_events(events.begin(), events.end())
{
    g_notificationBacklog += m_events.size();
}

NewEvents::~NewEvents()
{
    g_notificationBacklog -= m_events.size();
}

size_t NotificationBacklog()
{
    return g_notificationBacklog.load();
}

QString Ipv6SenderText(const sockaddr_in6 &from)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET6, &from.sin6_addr, text, sizeof text))
        return {};
    QString address = QString::fromLatin1(text);
    if (from.sin6_scope_id != 0)
        address += u'%' + QString::number(from.sin6_scope_id);
    return address.toUpper();
}

TrapReceiver::TrapReceiver(OrbaMap *document) : m_document(document) {}

bool TrapReceiver::HandleForwarded(const uint8_t *data, size_t size)
{
    // Read as the receiver's zeroed buffer holds it: bytes not received are 0.
    uint8_t buffer[kTrapReceiveSize + 1] = {};
    std::memcpy(buffer, data, std::min(size, kTrapReceiveSize));
    const uint8_t *addressBytes = buffer + kForwardedAddressOffset;
    if (m_lastAddress.isEmpty() || std::memcmp(addressBytes, m_lastAddressBytes, sizeof m_lastAddressBytes) != 0) {
        char address[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, addressBytes, address, sizeof address);
        m_lastAddress = QString::fromLatin1(address);
        std::memcpy(m_lastAddressBytes, addressBytes, sizeof m_lastAddressBytes);
    }
    const char *text = reinterpret_cast<const char *>(buffer + kForwardedTextOffset);
    return HandleTrapText(m_lastAddress, platform::fromAnsi(text, std::strlen(text)));
}

bool TrapReceiver::HandleIpv6(const uint8_t *data, size_t size, const sockaddr_in6 &from)
{
    const QString text = DecodeTrapPdu(data, std::min(size, kTrapReceiveSize));
    if (text.isEmpty())
        return false;
    return HandleTrapText(Ipv6SenderText(from), text);
}

bool TrapReceiver::HandleTrapText(const QString &address, const QString &text)
{
    if (!m_batching || m_lastText != text) {
        m_lastMeaning = ClassifyTrapText(text);
        m_lastText = m_batching ? std::optional(text) : std::nullopt;
    }
    const std::optional<TrapClassification> &meaning = m_lastMeaning;
    if (!meaning)
        return false;
    // The family-independent part: where it came from and when. The traps of
    // a batch are handled within a moment: they share its time.
    m_record.m_strIP = address;
    std::tie(m_record.m_strDate, m_record.m_strTime) = m_batching ? m_batchTime : dateAndTime(GetDateTimeText());
    ApplyTrapClassification(*meaning, m_record);
    return dispatch();
}

std::optional<QString> TrapReceiver::deviceName(const QString &address)
{
    if (m_batching)
        if (const auto known = m_batchNames.constFind(address); known != m_batchNames.cend())
            return *known;
    platform::CAutoCriticalSection lock(&g_csDocument);
    const auto &nodes = m_document->m_nodeList;
    const auto node = std::find_if(nodes.cbegin(), nodes.cend(), [&](const Node &n) {
        return n.m_cStatus != kStatusIgnore && IsSameIpAddress(n.m_strIP, address);
    });
    const std::optional<QString> name = node == nodes.cend() ? std::nullopt : std::optional(node->m_strName);
    if (m_batching)
        m_batchNames.insert(address, name);
    return name;
}

bool TrapReceiver::dispatch()
{
    const std::optional<QString> name = deviceName(m_record.m_strIP);
    if (!name)
        return false;
    m_record.m_strName = *name;
    if (m_batching)
        m_batch.push_back(m_record);
    else
        deliver(std::span<const TrapSet>(&m_record, 1));
    return true;
}

void TrapReceiver::deliver(std::span<const TrapSet> events)
{
    // Logged before the frame hears of them: the frame derives the
    // devices' status from the log.
    AppendTrapLog(events);
    postNewEvents(events);
    postToFrameQueue(events);
}

void TrapReceiver::BeginBatch()
{
    // The map stays as it is for the whole batch, so each address is looked
    // up in it once.
    m_batchLock = std::unique_lock(g_csDocument);
    m_batching = true;
    m_batchTime = dateAndTime(GetDateTimeText());
}

void TrapReceiver::EndBatch()
{
    m_batching = false;
    m_batchNames.clear();
    m_lastText.reset();
    m_batchLock = {};
    deliver(m_batch);
    m_batch.clear();
}

UINT TrapReceiverThread(void *param)
{
    auto *document = static_cast<OrbaMap *>(param);
    const platform::StopSignal &stop = document->WorkerStop();
    TrapReceiver receiver(document);
    const int forwarded = openForwardedSocket();
    // Ends with the receiver, once its box is answered.
    std::jthread ipv6BindError;
    const int ipv6 = openIpv6Socket(stop, ipv6BindError);
    // Room for a burst while this thread is not scheduled (the channel's
    // room is its sender's).
    if (ipv6 >= 0)
        platform::EnlargeReceiveBuffer(ipv6, kSocketBufferBytes);

    std::deque<ReceivedTrap> pending;
    while (!stop.raised()) {
        if (pending.empty()) {
            pollfd fds[3] = {{forwarded, POLLIN, 0}, {ipv6, POLLIN, 0}, {stop.wakeHandle(), POLLIN, 0}};
            if (::poll(fds, 3, -1) <= 0) {
                platform::WaitPumpingMessages(kIdlePauseMs);
                continue;
            }
            if (fds[2].revents)
                break;
        }
        // Everything waiting is taken off the sockets before each trap is
        // handled: a storm then waits in memory instead of overflowing the
        // sockets' buffers while one trap is logged.
        drain(forwarded, true, pending);
        drain(ipv6, false, pending);
        if (pending.empty()) {
            platform::WaitPumpingMessages(kIdlePauseMs);
            continue;
        }
        if (readersBehind()) {
            platform::Sleep(1);
            continue;
        }
        // A batch at a time: its lines go to the log in one write, and the
        // sockets are emptied again before the next.
        receiver.BeginBatch();
        for (size_t n = 0; n < kTrapBatch && !pending.empty(); ++n) {
            const ReceivedTrap &trap = pending.front();
            if (trap.forwarded)
                receiver.HandleForwarded(trap.bytes, trap.size);
            else
                receiver.HandleIpv6(trap.bytes, trap.size, trap.from);
            pending.pop_front();
        }
        receiver.EndBatch();
    }
    // The IPv6 port is free for the next map's receiver; forwarded traps
    // wait in the channel for it.
    for (const int socket : {forwarded, ipv6})
        if (socket >= 0)
            ::close(socket);
    return 0;
}
