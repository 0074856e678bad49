/*
 * Runs the trap port's reader thread. start takes or binds UDP 162, creates an eventfd to wake the
 * thread, and launches run. stop signals that eventfd, joins the thread and closes both
 * descriptors; m_control keeps start and stop from overlapping. run polls the port and the
 * eventfd, reads up to 64 datagrams per call and decodes each. It then sends the resulting texts
 * to the forwarding channel as one batch. PortLosses brackets every read and decides when the
 * drops counted at the port go to the loss report.
 */
#include "platform/snmplib/TrapListener.h"

#include "platform/core/HeldPorts.h"
#include "platform/core/ReceiveBuffer.h"
#include "platform/snmplib/ForwardChannel.h"
#include "platform/snmplib/ForwardDatagram.h"
#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/TrapDecoder.h"
#include "platform/snmplib/UsmUsers.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace snmplib {

namespace {

// A storm is taken off the wire in batches; the large receive buffer holds
// what arrives while a batch is decoded.
constexpr unsigned kBatch = 64;
// Datagrams larger than this arrive flagged MSG_TRUNC and are skipped by run.
constexpr size_t kDatagramRoom = 8192;
constexpr int kReceiveBuffer = 16 * 1024 * 1024;

// About half a megabyte of datagram space (64 × 8192 bytes), which is why run allocates it on the
// heap.
struct Batch
{
    unsigned char data[kBatch][kDatagramRoom];
    sockaddr_in senders[kBatch];
    iovec vectors[kBatch];
    mmsghdr headers[kBatch];

    // Must run before each read. recvmmsg overwrites each header's name length, flags and received
    // length, and the next read would otherwise start from those values.
    void reset()
    {
        for (unsigned i = 0; i < kBatch; ++i) {
            vectors[i] = {data[i], kDatagramRoom};
            headers[i] = {};
            headers[i].msg_hdr.msg_name = &senders[i];
            headers[i].msg_hdr.msg_namelen = sizeof senders[i];
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
    }
};

} // namespace

TrapListener &TrapListener::instance()
{
    // What the thread uses is made first, so it outlives the listener, whose
    // destructor at exit still waits for the thread.
    engineLock();
    UsmUsers::instance();
    static TrapListener listener;
    return listener;
}

TrapListener::~TrapListener()
{
    // At the process's end no one is left to tell.
    setLossReport({});
    stop();
}

void TrapListener::setLossReport(std::function<void(uint64_t)> report)
{
    std::lock_guard lock(m_reportLock);
    m_lossReport = std::move(report);
}

// Returns a copy, so the report is called without m_reportLock held and setLossReport may replace
// it meanwhile.
std::function<void(uint64_t)> TrapListener::lossReport()
{
    std::lock_guard lock(m_reportLock);
    return m_lossReport;
}

bool TrapListener::start()
{
    std::lock_guard lock(m_control);
    // A running thread means the port is already being listened on, so the call still succeeds.
    if (m_thread.joinable())
        return true;
    ensureNetSnmp();

    m_wake = eventfd(0, EFD_CLOEXEC);
    // The socket the program bound at its start is taken first; binding anew is the fallback.
    m_socket = platform::TakeHeldUdpPort(AF_INET, kTrapPort);
    if (m_socket < 0)
        m_socket = platform::BindUdpPort(AF_INET, kTrapPort);
    if (m_socket < 0 || m_wake < 0 || forwardChannelSender() < 0) {
        // Whatever was opened is closed and set back to -1 before failure is reported.
        closeSockets();
        return false;
    }
    platform::EnlargeReceiveBuffer(m_socket, kReceiveBuffer);
    // The thread starts only after both descriptors are set, because run reads them.
    m_thread = std::thread([this] { run(); });
    return true;
}

void TrapListener::stop()
{
    std::lock_guard lock(m_control);
    if (!m_thread.joinable())
        return;
    const uint64_t one = 1;
    // The write is retried only when interrupted. Once written, the eventfd stays readable, so run
    // sees the stop at its next poll.
    while (write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread.join();
    // The descriptors are closed only after the join, so the thread never polls a closed
    // descriptor.
    closeSockets();
}

void TrapListener::closeSockets()
{
    // Each descriptor is set to -1 after closing, so a second call closes nothing.
    for (int *fd : {&m_socket, &m_wake}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

namespace {

// The batch's forwarded texts, sent with one call.
struct Forwards
{
    ForwardDatagram datagrams[kBatch];
    iovec vectors[kBatch];
    mmsghdr headers[kBatch];
    unsigned count = 0;

    // next hands out the slot at count, but only add commits it. A trap that builds no datagram
    // therefore leaves its slot free for the next one.
    ForwardDatagram &next() { return datagrams[count]; }
    void add()
    {
        vectors[count] = {datagrams[count].bytes, datagrams[count].size};
        headers[count] = {};
        headers[count].msg_hdr.msg_iov = &vectors[count];
        headers[count].msg_hdr.msg_iovlen = 1;
        ++count;
    }
    // False when the stop came while the receiver was too far behind to
    // take them all.
    bool send(int channel, int wake)
    {
        for (unsigned done = 0; done < count;) {
            // Non-blocking send of everything from done onward; the loop then resumes after
            // however many were sent.
            const int n = sendmmsg(channel, headers + done, count - done, MSG_DONTWAIT);
            if (n > 0) {
                done += unsigned(n);
                continue;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN) {
                ++done; // lost, as a datagram the system refuses is
                continue;
            }
            // The channel is full until the receiver reads: the traps that
            // come meanwhile wait in the trap port's buffer.
            pollfd waits[2] = {{channel, POLLOUT, 0}, {wake, POLLIN, 0}};
            // Waits without a timeout until the channel can take more or a stop arrives. A failed
            // or interrupted poll simply leads to another send attempt.
            if (poll(waits, 2, -1) > 0 && waits[1].revents)
                return false;
        }
        // The count is cleared only when everything was sent; after a stopped send it is left as
        // is, and run returns at once.
        count = 0;
        return true;
    }
};

} // namespace

void TrapListener::run()
{
    // Both objects go on the heap to keep the large batch buffers off the thread's stack.
    auto batch = std::make_unique<Batch>();
    auto forwards = std::make_unique<Forwards>();
    PortLosses losses(m_socket, PortLosses::Clock::now());
    pollfd waits[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
    for (;;) {
        // The timeout comes from PortLosses: wait forever while nothing is to be told, return at
        // once when something must be.
        const int ready = poll(waits, 2, losses.waitMs(PortLosses::Clock::now()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A stop takes precedence over waiting datagrams. Losses not yet said are told before the
        // thread ends.
        if (waits[1].revents) {
            losses.tell(lossReport(), PortLosses::Clock::now());
            return;
        }
        // A timeout means the port was quiet for as long as PortLosses asked, so the losses may
        // now be told.
        if (ready == 0) {
            losses.tell(lossReport(), PortLosses::Clock::now());
            continue;
        }
        batch->reset();
        losses.beforeRead(PortLosses::Clock::now());
        // beforeRead and afterRead bracket the read as PortLosses requires. A failed read returns
        // -1, so the loop below does nothing.
        const int received = recvmmsg(m_socket, batch->headers, kBatch, MSG_DONTWAIT, nullptr);
        losses.afterRead(PortLosses::Clock::now());
        for (int i = 0; i < received; ++i) {
            const msghdr &header = batch->headers[i].msg_hdr;
            // Truncated datagrams and senders that are not IPv4 are skipped without decoding.
            if ((header.msg_flags & MSG_TRUNC) || header.msg_namelen != sizeof(sockaddr_in))
                continue;
            const std::string text = decodeTrap(batch->data[i], batch->headers[i].msg_len);
            if (buildForwardDatagram(batch->senders[i].sin_addr, text, forwards->next()))
                forwards->add();
        }
        if (!forwards->send(forwardChannelSender(), m_wake)) {
            losses.tell(lossReport(), PortLosses::Clock::now());
            return;
        }
        const auto now = PortLosses::Clock::now();
        // While traps keep arriving, poll never times out. This check is what lets the losses of a
        // continuing storm be told after a minute.
        if (losses.waitMs(now) == 0)
            losses.tell(lossReport(), now);
    }
}

} // namespace snmplib
