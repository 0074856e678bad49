#include "platform/snmplib/PortLosses.h"

#include "platform/core/ReceiveBuffer.h"
#include "platform/core/UniqueFd.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

    void send(const sockaddr_in &to) const
    {
        const char trap[200] = {};
        sendto(m_sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    }

    // What the losses told after a storm, and what the system dropped for
    // want of room meanwhile.
    struct StormEnd
    {
        std::optional<uint64_t> said;
        uint64_t room = 0;
    };

    // Half full before the read (room for any datagram); then the storm the
    // read waits behind, until the system has dropped 100 datagrams for want
    // of room, with `meanwhile` amid it; then the read's own give-back.
    // A failed check ends it: past one, the read would wait without end.
    void stormWhileAReadGivesBack(int port, const sockaddr_in &to, const std::function<void()> &meanwhile,
                                  StormEnd &end) const
    {
        auto room = [] { return platform::UdpDropCounts().value_or(platform::UdpDrops{}).queueFull; };
        auto queueOf = [port] { return platform::ReceiveQueueOf(port); };
        ASSERT_GE(queueOf().limit, 4 * kLargestCharge) << "the queue must be as large as the console's";
        PortLosses losses(port, PortLosses::Clock::now());
        while (queueOf().charged < queueOf().limit / 2 - 64 * 1024)
            send(to);
        losses.beforeRead(PortLosses::Clock::now());
        ASSERT_FALSE(queueOf().full());

        const uint64_t roomBefore = room();
        for (int sent = 0; room() - roomBefore < 50 && sent < 1'000'000; ++sent)
            send(to);
        if (meanwhile)
            meanwhile();
        for (int sent = 0; room() - roomBefore < 100 && sent < 1'000'000; ++sent)
            send(to);
        char datagram[256];
        for (uint32_t charged = queueOf().charged; queueOf().charged + kLargestCharge > charged;)
            ASSERT_GT(recv(port, datagram, sizeof datagram, MSG_DONTWAIT), 0);
        EXPECT_LT(queueOf().charged + kLargestCharge, queueOf().limit) << "the queue fell as far as a read lets it";
        losses.afterRead(PortLosses::Clock::now());

        losses.tell([&](uint64_t lost) { end.said = lost; }, PortLosses::Clock::now());
        end.room = room() - roomBefore;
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
    StormEnd end;
    ASSERT_NO_FATAL_FAILURE(stormWhileAReadGivesBack(m_port.get(), m_at, {}, end));
    EXPECT_GE(end.room, 100u);
    EXPECT_EQ(end.said, end.room);
}

namespace {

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

} // namespace

// A trap port on 0.0.0.0:163, as large as the console's, and a host on a
// link to send it what the loopback cannot carry.
class PortLossesOnALink : public PortLossesPeer
{
protected:
    void SetUp() override
    {
        PortLossesPeer::SetUp();
        if (IsSkipped())
            return;
        m_host = std::make_unique<harness::PeerNamespace>(netns(), std::vector<std::string>{"198.51.100.1/24"},
                                                           std::vector<std::string>{"198.51.100.2/24"});
        ASSERT_NO_FATAL_FAILURE(openLinkPort());
        inet_pton(AF_INET, "198.51.100.1", &m_fromTheHost.sin_addr);
        m_fromTheHost.sin_family = AF_INET;
        m_fromTheHost.sin_port = htons(163);
        m_fromHere = m_fromTheHost;
        inet_pton(AF_INET, "127.0.0.1", &m_fromHere.sin_addr);
    }

    // A port of its own, in place of the one before, if any.
    void openLinkPort()
    {
        m_linkPort = platform::UniqueFd(socket(AF_INET, SOCK_DGRAM, 0));
        platform::EnlargeReceiveBuffer(m_linkPort.get(), 16 * 1024 * 1024);
        sockaddr_in any = m_at;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(163);
        ASSERT_EQ(bind(m_linkPort.get(), reinterpret_cast<const sockaddr *>(&any), sizeof any), 0);
        ASSERT_GE(linkQueue().limit, 4 * kLargestCharge) << "the queue must be as large as the console's";
    }

    platform::ReceiveQueue linkQueue() const { return platform::ReceiveQueueOf(m_linkPort.get()); }

    // Sound traps until the queue is five eighths full: room for any datagram.
    void fillFiveEighths() const
    {
        for (int sent = 0; linkQueue().charged < linkQueue().limit / 8 * 5 && sent < 1'000'000; ++sent)
            send(m_fromHere);
        ASSERT_EQ(linkQueue().dropped, 0u);
        ASSERT_LT(linkQueue().charged + kLargestCharge, linkQueue().limit) << "room for any datagram";
    }

    // `count` damaged datagrams of `size` bytes from the host (the loopback
    // does not check checksums) to the port.
    void sendDamaged(size_t size, uint32_t count) const
    {
        const platform::UniqueFd raw = m_host->socket(SOCK_RAW, IPPROTO_UDP);
        ASSERT_TRUE(raw.valid());
        const std::vector<char> damaged = damagedDatagram(163, size);
        for (uint32_t i = 0; i < count; ++i)
            ASSERT_EQ(sendto(raw.get(), damaged.data(), damaged.size(), 0,
                             reinterpret_cast<const sockaddr *>(&m_fromTheHost), sizeof m_fromTheHost),
                      ssize_t(damaged.size()));
    }

    // Another program's small socket runs out of room: more than `atLeast` dropped.
    void overflowAnotherSocket(uint32_t atLeast)
    {
        m_slow = platform::UniqueFd(socket(AF_INET, SOCK_DGRAM, 0));
        const int small = 4096;
        ASSERT_EQ(setsockopt(m_slow.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
        sockaddr_in slowAt = m_at;
        slowAt.sin_port = htons(5001);
        ASSERT_EQ(bind(m_slow.get(), reinterpret_cast<const sockaddr *>(&slowAt), sizeof slowAt), 0);
        const char datagram[200] = {};
        for (uint32_t i = 0; i < 2 * atLeast; ++i)
            sendto(m_sender.get(), datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr *>(&slowAt),
                   sizeof slowAt);
        ASSERT_GT(platform::ReceiveQueueOf(m_slow.get()).dropped, atLeast);
    }

    // One read, as the listener's, and what the losses then tell.
    std::optional<uint64_t> readAndTell(PortLosses &losses, uint32_t droppedByTheRead) const
    {
        std::vector<mmsghdr> headers(64);
        EXPECT_GT(recvmmsg(m_linkPort.get(), headers.data(), unsigned(headers.size()), MSG_DONTWAIT, nullptr), 0);
        EXPECT_EQ(linkQueue().dropped, droppedByTheRead);
        losses.afterRead(PortLosses::Clock::now());
        std::optional<uint64_t> said;
        losses.tell([&](uint64_t lost) { said = lost; }, PortLosses::Clock::now());
        return said;
    }

    std::unique_ptr<harness::PeerNamespace> m_host;
    platform::UniqueFd m_linkPort;
    platform::UniqueFd m_slow;
    sockaddr_in m_fromTheHost{};
    // The port's address from this namespace's loopback.
    sockaddr_in m_fromHere{};
};

// Damaged datagrams a read meets at a queue with room are no lost traps,
// though another socket runs out of room meanwhile.
TEST_F(PortLossesOnALink, DamagedDatagramsReadAtAQueueWithRoomBesideAnOverflowAreNoLoss)
{
    PortLosses losses(m_linkPort.get(), PortLosses::Clock::now());
    // Damaged datagrams, then a sound trap.
    constexpr uint32_t kDamaged = 1000;
    ASSERT_NO_FATAL_FAILURE(sendDamaged(200, kDamaged));
    send(m_fromHere);
    ASSERT_EQ(linkQueue().dropped, 0u);

    // The overflow while the read waits; the read meets every damaged datagram.
    losses.beforeRead(PortLosses::Clock::now());
    ASSERT_NO_FATAL_FAILURE(overflowAnotherSocket(kDamaged));
    EXPECT_EQ(readAndTell(losses, kDamaged), std::nullopt);
}

// Traps the namespace's IPsec policy refuses at the port while a read waits
// are no lost traps, though the queue is more than half full and another
// socket runs out of room meanwhile.
TEST_F(PortLossesOnALink, TrapsRefusedWhileAReadWaitsAtAQueueWithRoomBesideAnOverflowAreNoLoss)
{
    netns().ip({"xfrm", "policy", "add", "src", "198.51.100.2/32", "dst", "0.0.0.0/0", "proto", "udp", "dport",
                "163", "dir", "in", "action", "block"});
    PortLosses losses(m_linkPort.get(), PortLosses::Clock::now());
    ASSERT_NO_FATAL_FAILURE(fillFiveEighths());

    // The host's refused traps, and the overflow, while the read waits.
    losses.beforeRead(PortLosses::Clock::now());
    constexpr uint32_t kRefused = 100;
    const platform::UniqueFd sender = m_host->socket(SOCK_DGRAM, 0);
    ASSERT_TRUE(sender.valid());
    const char trap[200] = {};
    for (uint32_t i = 0; i < kRefused; ++i)
        sendto(sender.get(), trap, sizeof trap, 0, reinterpret_cast<const sockaddr *>(&m_fromTheHost),
               sizeof m_fromTheHost);
    ASSERT_TRUE(harness::pumpUntil([&] { return linkQueue().dropped == kRefused; }));
    ASSERT_NO_FATAL_FAILURE(overflowAnotherSocket(kRefused));
    EXPECT_EQ(readAndTell(losses, kRefused), std::nullopt);
}

// Damaged datagrams amid a storm the read waits behind take nothing off its
// losses: neither those too short for the system to leave their check to
// the port's socket, nor those it leaves.
TEST_F(PortLossesOnALink, DamagedDatagramsAmidAStormWhileAReadGivesBackMemoryInBulkHideNoLoss)
{
    for (const size_t size : {20, 200}) {
        SCOPED_TRACE(size);
        ASSERT_NO_FATAL_FAILURE(openLinkPort());
        StormEnd end;
        ASSERT_NO_FATAL_FAILURE(
            stormWhileAReadGivesBack(m_linkPort.get(), m_fromHere, [&] { sendDamaged(size, 100); }, end));
        EXPECT_GE(end.room, 100u);
        EXPECT_EQ(end.said, end.room);
    }
}
