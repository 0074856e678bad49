// Storage boxes and servers: states posted with event kinds 3 to 7, never
// written to the trap log, whatever the node's status.
#include "PollerPeerFixture.h"

namespace {

// The servers answer their status as text.
const std::string kServerStatus = ".1.3.6.1.4.1.343.2.19.1.3.1.0.0";

TEST_F(PollerPeerTest, SilentBoxIsReportedAtOnceOneCycleLaterThenEvery13)
{
    // Nothing listens on the box's port: every exchange fails at once.
    Node box;
    box.m_cKind = NodeKind::StorageBox;
    box.m_cStatus = kStatusIgnore;   // queried all the same
    box.m_strIP = QStringLiteral("127.0.0.4");
    box.m_extras.edit().m_dwStorageAddress = 0x7F000004;
    box.m_extras.edit().m_nStorageState = 1;
    m_document.m_nodeList = {box};
    Poller poller(&m_document);
    poller.Start();

    std::vector<int> reported;
    for (int cycle = 1; cycle <= 15; ++cycle) {
        poller.RunCycle();
        for (const Post &post : takePosts()) {
            EXPECT_EQ(post, (Post{WM_DEVICE_STATUS, "127.0.0.4", 3}));
            reported.push_back(cycle);
        }
    }
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 15}));
    EXPECT_EQ(m_document.m_nodeList[0].m_extras->m_nStorageState, 0u);
    EXPECT_EQ(m_document.m_nodeList[0].m_extras->m_nFailCount, 2u);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(m_document.m_ipStatusList.isEmpty());
}

TEST_F(PollerPeerTest, ServerStatusChangesArePostedWithTheirKinds)
{
    harness::SimulatedDevice server("127.0.0.5", {{kServerStatus, "string", "2"}});
    Node node;
    node.m_cKind = NodeKind::StorageServer;
    node.m_strIP = QStringLiteral("127.0.0.5");
    node.m_access.edit().m_strReadCommunity = QStringLiteral("public");
    node.m_access.edit().m_nSnmpVersion = 2;
    node.m_extras.edit().m_nStorageState = 1;
    m_document.m_nodeList = {node};
    Poller poller(&m_document);
    poller.Start();

    const struct { const char *value; int kind; } steps[] = {
        {"2", 0}, {"2", 0}, {"7", 3}, {"0", 5}, {"1", 4}, {"4", 6}, {"5", 7}, {"3", 5},
    };
    for (const auto &step : steps) {
        server.set(kServerStatus, "string", step.value);
        poller.RunCycle();
        const std::vector<Post> expected =
            step.kind ? std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.5", step.kind}} : std::vector<Post>{};
        EXPECT_EQ(takePosts(), expected) << step.value;
        EXPECT_EQ(m_document.m_nodeList[0].m_extras->m_nStorageState, uint32_t(atoi(step.value)));
    }
    // A server that stops answering reads as 0: Information, never lost.
    server.stop();
    poller.RunCycle();
    EXPECT_EQ(takePosts(), (std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.5", 5}}));
    EXPECT_TRUE(events().empty());
}

} // namespace
