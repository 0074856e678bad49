#include "platform/snmplib/PortLosses.h"

#include "platform/core/ReceiveBuffer.h"
#include "platform/core/UniqueFd.h"
#include "tests/harness/NetNamespace.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>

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
