#include "platform/snmplib/TrapListener.h"

#include "platform/core/ReceiveBuffer.h"
#include "platform/snmplib/ForwardDatagram.h"
#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/TrapDecoder.h"
#include "platform/snmplib/UsmUsers.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

namespace snmplib {

namespace {

// A storm is taken off the wire in batches; the large receive buffer holds
// what arrives while a batch is decoded.
constexpr unsigned kBatch = 64;
constexpr size_t kDatagramRoom = 8192;
constexpr int kReceiveBuffer = 16 * 1024 * 1024;

sockaddr_in ipv4(in_addr_t address, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

// Address (high 32 bits) and port of the forwarding socket, both in
// network order; 0 while no listener runs.
std::atomic<uint64_t> g_forwardSource{0};

uint64_t packSource(const sockaddr_in &a)
{
    return uint64_t(a.sin_addr.s_addr) << 32 | a.sin_port;
}

struct Batch
{
    unsigned char data[kBatch][kDatagramRoom];
    sockaddr_in senders[kBatch];
    iovec vectors[kBatch];
    mmsghdr headers[kBatch];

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

std::optional<sockaddr_in> trapForwardSource()
{
    const uint64_t packed = g_forwardSource.load();
    if (packed == 0)
        return std::nullopt;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = in_addr_t(packed >> 32);
    a.sin_port = in_port_t(packed & 0xFFFF);
    return a;
}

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
    stop();
}

bool TrapListener::start()
{
    std::lock_guard lock(m_control);
    if (m_thread.joinable())
        return true;
    ensureNetSnmp();

    m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    m_forward = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    m_wake = eventfd(0, EFD_CLOEXEC);
    const sockaddr_in any = ipv4(INADDR_ANY, kTrapPort);
    const sockaddr_in console = ipv4(INADDR_LOOPBACK, kForwardPort);
    if (m_socket < 0 || m_forward < 0 || m_wake < 0
        || bind(m_socket, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0
        || connect(m_forward, reinterpret_cast<const sockaddr *>(&console), sizeof console) != 0) {
        closeSockets();
        return false;
    }
    sockaddr_in source{};
    socklen_t sourceSize = sizeof source;
    if (getsockname(m_forward, reinterpret_cast<sockaddr *>(&source), &sourceSize) != 0) {
        closeSockets();
        return false;
    }
    g_forwardSource.store(packSource(source));
    platform::EnlargeReceiveBuffer(m_socket, kReceiveBuffer);
    m_thread = std::thread([this] { run(); });
    return true;
}

void TrapListener::stop()
{
    std::lock_guard lock(m_control);
    if (!m_thread.joinable())
        return;
    const uint64_t one = 1;
    while (write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread.join();
    g_forwardSource.store(0);
    closeSockets();
}

void TrapListener::closeSockets()
{
    for (int *fd : {&m_socket, &m_forward, &m_wake}) {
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

    ForwardDatagram &next() { return datagrams[count]; }
    void add()
    {
        vectors[count] = {datagrams[count].bytes, datagrams[count].size};
        headers[count] = {};
        headers[count].msg_hdr.msg_iov = &vectors[count];
        headers[count].msg_hdr.msg_iovlen = 1;
        ++count;
    }
    void send(int socket)
    {
        // The receiver's socket is on this host: a send fails only when its
        // buffer is full, and then the datagram is lost as a plain send loses it.
        for (unsigned done = 0; done < count;) {
            const int n = sendmmsg(socket, headers + done, count - done, 0);
            if (n < 0 && errno == EINTR)
                continue;
            done += n > 0 ? unsigned(n) : 1;
        }
        count = 0;
    }
};

} // namespace

void TrapListener::run()
{
    auto batch = std::make_unique<Batch>();
    auto forwards = std::make_unique<Forwards>();
    pollfd waits[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
    for (;;) {
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[1].revents)
            return;
        batch->reset();
        const int received = recvmmsg(m_socket, batch->headers, kBatch, MSG_DONTWAIT, nullptr);
        for (int i = 0; i < received; ++i) {
            const msghdr &header = batch->headers[i].msg_hdr;
            if ((header.msg_flags & MSG_TRUNC) || header.msg_namelen != sizeof(sockaddr_in))
                continue;
            const std::string text = decodeTrap(batch->data[i], batch->headers[i].msg_len);
            if (buildForwardDatagram(batch->senders[i].sin_addr, text, forwards->next()))
                forwards->add();
        }
        forwards->send(m_forward);
    }
}

} // namespace snmplib
