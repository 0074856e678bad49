#pragma once
// The trap receiver: takes the IPv4 traps that the SNMP support library
// forwards on its forwarding channel and, on an IPv6 map, the raw traps on
// [::]:162; gives each the meaning of its family, finds the sending device
// in the map, logs the event and tells the notification thread and the
// main frame.
#include "engine/ConsoleMessages.h"
#include "engine/TrapClassifier.h"
#include "engine/TrapSet.h"
#include "platform/core/WinTypes.h"

#include "platform/core/CriticalSection.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <netinet/in.h>

class OrbaMap;

// Each event of the road of one trap travels as a copy of its own: in a
// storm the notification thread and the frame fall far behind the receiver,
// and must neither read an event that a later one overwrote nor read one
// while it is being written. One WM_NEW_EVENT hands the copies of a whole
// batch over, in order, as an owned NewEvents payload; the frame takes its
// copies from TrapEventQueue, woken by WM_TRAP_EVENTS, and handles each as
// WM_DEVICE_STATUS with event kind 0 and then the status bar's last trap.

constexpr uint16_t kTrapIpv6Port = 162;
// Bytes taken of one datagram; the buffer is one longer and zeroed, so a
// forwarded text always ends with a NUL.
constexpr size_t kTrapReceiveSize = 319;
constexpr size_t kForwardedAddressOffset = 12;
constexpr size_t kForwardedTextOffset = 20;
// Events told to the frame and the notification thread but not yet taken:
// beyond this many the receiver waits for them, so that a storm they cannot
// keep up with waits in the receiver's bounded queue instead of in theirs.
constexpr size_t kMaxUntakenEvents = 8192;

// The thread that takes WM_NEW_EVENT (SendEventThread's); 0 while none exists.
void SetNotificationThread(DWORD threadId);

// WM_NEW_EVENT's payload: the events of one delivered batch, in their order.
// While it lives its events count as not yet handled by the notification
// thread, however its message ends: the receiver waits while too many are.
class NewEvents
{
public:
    explicit NewEvents(std::span<const TrapSet> events);
    ~NewEvents();
    NewEvents(const NewEvents &) = delete;
    NewEvents &operator=(const NewEvents &) = delete;

    std::span<const TrapSet> events() const { return m_events; }

private:
    std::vector<TrapSet> m_events;
};

// Events handed to the notification thread and not yet handled by it.
size_t NotificationBacklog();

// The receiver's state and its handling of one datagram, apart from the
// sockets, so that it can be driven without its thread.
class TrapReceiver
{
public:
    explicit TrapReceiver(OrbaMap *document);

    // A datagram from the forwarding channel; true when it became an event.
    bool HandleForwarded(const uint8_t *data, size_t size);
    // A raw trap from [::]:162; true when it became an event.
    bool HandleIpv6(const uint8_t *data, size_t size, const sockaddr_in6 &from);
    // One trap text from the address; true when it became an event.
    bool HandleTrapText(const QString &address, const QString &text);

    // The events of the traps handled from BeginBatch on wait for EndBatch,
    // which logs their lines with one write and then tells the notification
    // thread and the frame, in order. Outside a batch each event goes at once.
    // The document lock is held from BeginBatch until EndBatch tells them.
    void BeginBatch();
    void EndBatch();

private:
    // The name of the first node of the address that is not Ignored.
    std::optional<QString> deviceName(const QString &address);
    bool dispatch();
    void deliver(std::span<const TrapSet> events);

    OrbaMap *m_document;
    TrapSet m_record; // reused: what a trap does not set keeps the previous trap's value
    bool m_batching = false;
    std::pair<QString, QString> m_batchTime; // the date and time the batch began
    std::vector<TrapSet> m_batch;
    std::unique_lock<platform::CriticalSection> m_batchLock;
    QHash<QString, std::optional<QString>> m_batchNames;
    // A storm mostly repeats one trap: the meaning of the batch's last text
    // serves again while the text is the same.
    std::optional<QString> m_lastText;
    std::optional<TrapClassification> m_lastMeaning;
    // The address text of the last forwarded trap and its four bytes.
    uint8_t m_lastAddressBytes[4] = {};
    QString m_lastAddress;
};

// The address text of an IPv6 sender, upper-cased ("FD00::2", "FE80::1%2").
QString Ipv6SenderText(const sockaddr_in6 &from);

// Thread procedure; the parameter is the OrbaMap. Returns, its sockets
// closed, once the document's worker stop is raised.
UINT TrapReceiverThread(void *document);
