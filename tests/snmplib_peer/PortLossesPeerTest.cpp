#include "platform/snmplib/PortLosses.h"

#include "platform/core/ReceiveBuffer.h"
#include "platform/core/UniqueFd.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TimeScale.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using snmplib::PortLosses;

constexpr uint32_t kLargestCharge = 8 * 1024 * 1024;

class PortLossesPeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        // Made in the test's own network, which the system's counts are of.
        m_port = platform::UniqueFd(socket(AF_INET, SOCK_DGRAM, 0));
        m_sender = platform::UniqueFd(socket(AF_INET, SOCK_DGRAM, 0));
        m_at.sin_family = AF_INET;
        m_at.sin_port = htons(162);
        inet_pton(AF_INET, "127.0.0.1", &m_at.sin_addr);
        // As large as the console makes its trap port.
        platform::EnlargeReceiveBuffer(m_port.get(), 16 * 1024 * 1024);
        ASSERT_EQ(bind(m_port.get(), reinterpret_cast<const sockaddr *>(&m_at), sizeof m_at), 0);
    }

    platform::ReceiveQueue queue() const { return platform::ReceiveQueueOf(m_port.get()); }
    void send() const
    {
        const char trap[200] = {};
        sendto(m_sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&m_at), sizeof m_at);
    }

    platform::UniqueFd m_port;
    platform::UniqueFd m_sender;
    sockaddr_in m_at{};
};

} // namespace

// The system gives a read's memory back only in bulk, a quarter of the
// queue's limit at once: a storm that fills the queue while one read waits
// for the CPU, and drops traps, may leave it at the end of that read as far
// below its limit as before it. The traps it dropped are lost all the same.
TEST_F(PortLossesPeer, TrapsDroppedWhileAReadGivesBackMemoryInBulkAreLost)
{
    ASSERT_GE(queue().limit, 4 * kLargestCharge) << "the queue must be as large as the console's";
    PortLosses losses(m_port.get(), PortLosses::Clock::now());

    // Half full before the read: room for any datagram.
    while (queue().charged < queue().limit / 2 - 64 * 1024)
        send();
    losses.beforeRead(PortLosses::Clock::now());
    ASSERT_FALSE(queue().full());

    // The storm the read waits behind, then the read's own give-back.
    const uint32_t droppedBefore = queue().dropped;
    for (int sent = 0; queue().dropped - droppedBefore < 100 && sent < 1'000'000; ++sent)
        send();
    const uint32_t dropped = queue().dropped - droppedBefore;
    ASSERT_EQ(dropped, 100u);
    char datagram[256];
    for (uint32_t charged = queue().charged; queue().charged + kLargestCharge > charged;)
        ASSERT_GT(recv(m_port.get(), datagram, sizeof datagram, MSG_DONTWAIT), 0);
    ASSERT_LT(queue().charged + kLargestCharge, queue().limit) << "the queue fell as far as a read lets it";
    losses.afterRead(PortLosses::Clock::now());

    std::optional<uint64_t> said;
    losses.tell([&](uint64_t lost) { said = lost; }, PortLosses::Clock::now());
    EXPECT_EQ(said, dropped);
}

namespace {

// A socket made in the network namespace of the process `pid`.
platform::UniqueFd socketIn(pid_t pid, int type, int protocol)
{
    int made = -1;
    std::thread([&] {
        const int ns = open(("/proc/" + std::to_string(pid) + "/ns/net").c_str(), O_RDONLY | O_CLOEXEC);
        if (ns >= 0 && setns(ns, CLONE_NEWNET) == 0)
            made = socket(AF_INET, type, protocol);
        if (ns >= 0)
            close(ns);
    }).join();
    return platform::UniqueFd(made);
}

// A UDP header and `size` bytes from port 40162 to `port`, with a checksum
// (not 0, which would mean none) that is wrong for the test's addresses.
std::vector<char> damagedDatagram(uint16_t port, size_t size)
{
    std::vector<char> datagram(8 + size, 'x');
    const uint16_t fields[] = {40162, port, uint16_t(datagram.size()), 0};
    for (size_t i = 0; i < 4; ++i) {
        datagram[2 * i] = char(fields[i] >> 8);
        datagram[2 * i + 1] = char(fields[i]);
    }
    datagram[6] = 0x12;
    datagram[7] = 0x34;
    return datagram;
}

// Whether `done` comes true within a generous while.
bool soon(const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + harness::stretched(std::chrono::seconds(10));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// Damaged datagrams a read meets at a queue with room are no lost traps,
// though another socket runs out of room meanwhile.
TEST_F(PortLossesPeer, DamagedDatagramsReadAtAQueueWithRoomBesideAnOverflowAreNoLoss)
{
    // Over a link: the loopback does not check checksums.
    harness::PeerNamespace host(netns(), {"198.51.100.1/24"}, {"198.51.100.2/24"});
    const platform::UniqueFd port(socket(AF_INET, SOCK_DGRAM, 0));
    platform::EnlargeReceiveBuffer(port.get(), 16 * 1024 * 1024);
    sockaddr_in any = m_at;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(163);
    ASSERT_EQ(bind(port.get(), reinterpret_cast<const sockaddr *>(&any), sizeof any), 0);
    auto portQueue = [&] { return platform::ReceiveQueueOf(port.get()); };
    ASSERT_GE(portQueue().limit, 4 * kLargestCharge) << "the queue must be as large as the console's";
    PortLosses losses(port.get(), PortLosses::Clock::now());

    // Damaged datagrams from the host, then sound traps until the queue is
    // five eighths full: room for any datagram.
    constexpr uint32_t kDamaged = 1000;
    const platform::UniqueFd raw = socketIn(host.pid(), SOCK_RAW, IPPROTO_UDP);
    ASSERT_TRUE(raw.valid());
    sockaddr_in to = any;
    inet_pton(AF_INET, "198.51.100.1", &to.sin_addr);
    const std::vector<char> damaged = damagedDatagram(163, 200);
    for (uint32_t i = 0; i < kDamaged; ++i)
        ASSERT_EQ(sendto(raw.get(), damaged.data(), damaged.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                         sizeof to),
                  ssize_t(damaged.size()));
    sockaddr_in local = any;
    inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    const char trap[200] = {};
    for (int sent = 0; portQueue().charged < portQueue().limit / 8 * 5 && sent < 1'000'000; ++sent)
        sendto(m_sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&local), sizeof local);
    ASSERT_EQ(portQueue().dropped, 0u);
    ASSERT_LT(portQueue().charged + kLargestCharge, portQueue().limit) << "room for any datagram";

    // Another program's small socket runs out of room while the read waits.
    losses.beforeRead(PortLosses::Clock::now());
    const platform::UniqueFd slow(socket(AF_INET, SOCK_DGRAM, 0));
    const int small = 4096;
    ASSERT_EQ(setsockopt(slow.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    sockaddr_in slowAt = local;
    slowAt.sin_port = htons(5001);
    ASSERT_EQ(bind(slow.get(), reinterpret_cast<const sockaddr *>(&slowAt), sizeof slowAt), 0);
    for (uint32_t i = 0; i < 2 * kDamaged; ++i)
        sendto(m_sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&slowAt), sizeof slowAt);
    ASSERT_GT(platform::ReceiveQueueOf(slow.get()).dropped, kDamaged);
    std::vector<mmsghdr> headers(64);
    ASSERT_GT(recvmmsg(port.get(), headers.data(), unsigned(headers.size()), MSG_DONTWAIT, nullptr), 0);
    ASSERT_EQ(portQueue().dropped, kDamaged) << "the read met every damaged datagram";
    losses.afterRead(PortLosses::Clock::now());

    std::optional<uint64_t> said;
    losses.tell([&](uint64_t lost) { said = lost; }, PortLosses::Clock::now());
    EXPECT_EQ(said, std::nullopt);
}

// Traps the namespace's IPsec policy refuses at the port while a read waits
// are no lost traps, though the queue is more than half full and another
// socket runs out of room meanwhile.
TEST_F(PortLossesPeer, TrapsRefusedWhileAReadWaitsAtAQueueWithRoomBesideAnOverflowAreNoLoss)
{
    harness::PeerNamespace host(netns(), {"198.51.100.1/24"}, {"198.51.100.2/24"});
    netns().ip({"xfrm", "policy", "add", "src", "198.51.100.2/32", "dst", "0.0.0.0/0", "proto", "udp", "dport",
                "163", "dir", "in", "action", "block"});
    const platform::UniqueFd port(socket(AF_INET, SOCK_DGRAM, 0));
    platform::EnlargeReceiveBuffer(port.get(), 16 * 1024 * 1024);
    sockaddr_in any = m_at;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(163);
    ASSERT_EQ(bind(port.get(), reinterpret_cast<const sockaddr *>(&any), sizeof any), 0);
    auto portQueue = [&] { return platform::ReceiveQueueOf(port.get()); };
    ASSERT_GE(portQueue().limit, 4 * kLargestCharge) << "the queue must be as large as the console's";
    PortLosses losses(port.get(), PortLosses::Clock::now());

    // Five eighths full: room for any datagram.
    sockaddr_in local = any;
    inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    const char trap[200] = {};
    for (int sent = 0; portQueue().charged < portQueue().limit / 8 * 5 && sent < 1'000'000; ++sent)
        sendto(m_sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&local), sizeof local);
    ASSERT_EQ(portQueue().dropped, 0u);
    ASSERT_LT(portQueue().charged + kLargestCharge, portQueue().limit) << "room for any datagram";

    // The host's refused traps, and another program's small socket running
    // out of room, while the read waits.
    losses.beforeRead(PortLosses::Clock::now());
    constexpr uint32_t kRefused = 100;
    const platform::UniqueFd sender = socketIn(host.pid(), SOCK_DGRAM, 0);
    ASSERT_TRUE(sender.valid());
    sockaddr_in to = any;
    inet_pton(AF_INET, "198.51.100.1", &to.sin_addr);
    for (uint32_t i = 0; i < kRefused; ++i)
        sendto(sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    ASSERT_TRUE(soon([&] { return portQueue().dropped == kRefused; }));
    const platform::UniqueFd slow(socket(AF_INET, SOCK_DGRAM, 0));
    const int small = 4096;
    ASSERT_EQ(setsockopt(slow.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    sockaddr_in slowAt = local;
    slowAt.sin_port = htons(5001);
    ASSERT_EQ(bind(slow.get(), reinterpret_cast<const sockaddr *>(&slowAt), sizeof slowAt), 0);
    for (uint32_t i = 0; i < 2 * kRefused; ++i)
        sendto(m_sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&slowAt), sizeof slowAt);
    ASSERT_GT(platform::ReceiveQueueOf(slow.get()).dropped, kRefused);
    std::vector<mmsghdr> headers(64);
    ASSERT_GT(recvmmsg(port.get(), headers.data(), unsigned(headers.size()), MSG_DONTWAIT, nullptr), 0);
    ASSERT_EQ(portQueue().dropped, kRefused);
    losses.afterRead(PortLosses::Clock::now());

    std::optional<uint64_t> said;
    losses.tell([&](uint64_t lost) { said = lost; }, PortLosses::Clock::now());
    EXPECT_EQ(said, std::nullopt);
}
