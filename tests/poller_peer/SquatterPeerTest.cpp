// Another local user who binds the port of each socket the poller keeps for
// a cycle, as soon as it shows in the socket table, on the address the
// devices answer to: the bind must be refused and every answer reach the
// poller, in an ordinary cycle and in a trap receiver table cycle.
#include "PollerPeerFixture.h"

#include "tests/harness/PortSquatter.h"
#include "tests/harness/PortWait.h"
#include "tests/support/ReceiverTable.h"

#include <set>
#include <unistd.h>

namespace {

const char *const kDevices[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
// The source address of the poller's datagrams to the devices.
const char *const kConsoleAddress = "127.0.0.1";

// In each pause between devices, lets the squatter try every port the
// poller's sockets hold before the next device is asked.
class SquatterClock final : public RealTimeClock
{
public:
    explicit SquatterClock(harness::PortSquatter &squatter) : m_squatter(squatter) {}
    // Time stands still, so every pause between devices is taken.
    uint64_t tickCount() override { return 0; }
    void sleep(uint32_t milliseconds) override
    {
        if (milliseconds > 5)
            return;
        const std::vector<uint16_t> ports = harness::udpPortsOn("0.0.0.0", getpid());
        consolePorts.insert(ports.begin(), ports.end());
        caughtUp = m_squatter.waitUntilTried(ports) && caughtUp;
    }
    std::set<uint16_t> consolePorts;
    bool caughtUp = true;

private:
    harness::PortSquatter &m_squatter;
};

class SquatterPeerTest : public PollerPeerTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SquatterPeerTest, TheSocketsOfACycleShareNoPortWithAnotherUser)
{
    std::vector<std::unique_ptr<harness::TftpServer>> servers;
    std::vector<std::unique_ptr<harness::SimulatedDevice>> agents;
    const harness::OidTable registered = receivertable::withRowOne(harness::kHostIpv4);
    for (const char *address : kDevices) {
        servers.push_back(statusFileServer(address));
        agents.push_back(std::make_unique<harness::SimulatedDevice>(address, registered));
        m_document.m_nodeList.append(mapnodes::polledDevice(QString::fromLatin1(address), QString::fromLatin1(address)));
    }
    Poller poller(&m_document);
    poller.Start();
    runCycles(poller, GetParam() - 1);
    ASSERT_TRUE(events().empty());

    harness::PortSquatter squatter(harness::PortSquatter::Mode::FollowNewPorts, kConsoleAddress);
    SquatterClock clock(squatter);
    platform::setClock(&clock);
    poller.RunCycle();
    platform::setClock(&m_clock);

    EXPECT_TRUE(clock.caughtUp) << squatter.output();
    // The status files' socket, and in the table cycle the tables' too.
    EXPECT_EQ(clock.consolePorts.size(), GetParam() == 30 ? 2u : 1u);
    const std::vector<uint16_t> refused = squatter.refused();
    for (const uint16_t port : clock.consolePorts)
        EXPECT_NE(std::find(refused.begin(), refused.end(), port), refused.end()) << port << "\n" << squatter.output();
    EXPECT_TRUE(squatter.bound().empty()) << squatter.output();
    EXPECT_TRUE(squatter.received().empty()) << squatter.output();
    for (const QStringList &line : events())
        ADD_FAILURE() << line.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(OrdinaryAndTableCycles, SquatterPeerTest, ::testing::Values(1, 30),
                         [](const auto &info) { return info.param == 30 ? "TableCycle" : "OrdinaryCycle"; });

} // namespace
