// Link events: a device's status file read fails or comes back.
#include "PollerPeerFixture.h"

#include <algorithm>

namespace {

// These are the exact texts that a link event carries as its message, the fifth field of a log
// line.
const QString kLost = QStringLiteral("Communication to the device has been lost.");
const QString kRegained = QStringLiteral("Communication to the device has been established.");

TEST_F(PollerPeerTest, StoppedDeviceIsLostOnceAndRegainedWhenItAnswersAgain)
{
    auto server = statusFileServer("127.0.0.2");
    m_document.m_nodeList = {mapnodes::polledDevice("127.0.0.2", "UPS-A")};
    Poller poller(&m_document);
    poller.Start();
    // Start must have set the period date. The start-up record's first field carries this date.
    ASSERT_FALSE(g_strPeriodDate.isEmpty());

    // Answering from the start writes nothing.
    poller.RunCycle();
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(takePosts().empty());
    // The one polled address gets one status record.
    ASSERT_EQ(m_document.m_ipStatusList.size(), 1);

    // Dropping the server leaves the device silent for the next cycle.
    server.reset();
    // With the list cleared, the check below sees only this cycle's pauses. The 5 ms one is the
    // pause between devices, and the 5000 ms one comes after the cycle.
    m_clock.sleeps.clear();
    poller.RunCycle();
    auto lines = events();
    ASSERT_EQ(lines.size(), 1u);
    // After the date and time come the name, the address and the message. The loss event has 2
    // where the regain has 0, and 3 where the regain has 4.
    EXPECT_EQ(lines[0].mid(2), QStringList({"UPS-A", "127.0.0.2", kLost, "2", "2", "6", "3", "98", "0"}));
    EXPECT_EQ(takePosts(), (std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.2", 0}}));
    EXPECT_EQ(m_clock.sleeps, (std::vector<uint32_t>{5, 1000, 5000}));

    // Still silent: the log already says lost.
    poller.RunCycle();
    // Still one line: a loss is written once, not on each silent cycle.
    EXPECT_EQ(events().size(), 1u);
    EXPECT_TRUE(takePosts().empty());

    server = statusFileServer("127.0.0.2");
    poller.RunCycle();
    lines = events();
    ASSERT_EQ(lines.size(), 2u);
    // The regain event is appended as a second line, and one WM_DEVICE_STATUS post follows as it
    // did for the loss.
    EXPECT_EQ(lines[1].mid(2), QStringList({"UPS-A", "127.0.0.2", kRegained, "0", "2", "6", "4", "98", "0"}));
    EXPECT_EQ(takePosts(), (std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.2", 0}}));

    // A device that answers again after its regain adds nothing.
    poller.RunCycle();
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(PollerPeerTest, OneRecordPerAddressIgnoredDevicesAreNotReadFirmwareReachesEveryCopy)
{
    auto server = statusFileServer("127.0.0.2", "v3.01");
    Node ignoredCopy = mapnodes::polledDevice("127.0.0.2", "UPS-A ignored");
    ignoredCopy.m_cStatus = kStatusIgnore;
    Node silentIgnored = mapnodes::polledDevice("127.0.0.3", "UPS-B");
    silentIgnored.m_cStatus = kStatusIgnore;
    Node group;
    group.m_cKind = NodeKind::Group;
    group.m_strIP = QStringLiteral("127.0.0.2");
    m_document.m_nodeList = {group, mapnodes::polledDevice("127.0.0.2", "UPS-A"), ignoredCopy, silentIgnored,
                             mapnodes::polledDevice("127.0.0.2", "UPS-A copy")};
    Poller poller(&m_document);
    poller.Start();
    poller.RunCycle();

    ASSERT_EQ(m_document.m_ipStatusList.size(), 1);
    EXPECT_EQ(m_document.m_ipStatusList[0].m_strName, "UPS-A");
    // The record takes the first polled device's name and shares its access block.
    EXPECT_TRUE(m_document.m_ipStatusList[0].m_access.sharesBlockWith(m_document.m_nodeList[1].m_access));
    QStringList firmware;
    for (const Node &node : std::as_const(m_document.m_nodeList))
        firmware << node.m_product->m_strFirmware;
    EXPECT_EQ(firmware, QStringList({"?", "v3.01", "v2.13", "v2.13", "v3.01"}));
    // The firmware change is posted once, as kInfoChanged with empty text.
    EXPECT_EQ(takePosts(), (std::vector<Post>{{kInfoChanged, "", 0}}));
    // The silent, ignored device was never read: no link event.
    EXPECT_TRUE(events().empty());

    // The next cycle's record carries the new version: nothing more to post.
    poller.RunCycle();
    EXPECT_TRUE(takePosts().empty());
    // The record and the device now share one product block, which is why the second cycle finds
    // nothing changed.
    EXPECT_TRUE(m_document.m_ipStatusList[0].m_product.sharesBlockWith(m_document.m_nodeList[1].m_product));
}

TEST_F(PollerPeerTest, AFirmwareUpgradeLeavesTheDevicesOfOneModelOnOneBlock)
{
    std::vector<std::unique_ptr<harness::TftpServer>> servers;
    for (const char *address : {"127.0.0.2", "127.0.0.4", "127.0.0.5"})
        servers.push_back(statusFileServer(address, "v3.01"));
    m_document.m_nodeList = {mapnodes::polledDevice("127.0.0.2", "UPS-A"),
                             mapnodes::polledDevice("127.0.0.2", "UPS-A copy"),
                             mapnodes::polledDevice("127.0.0.4", "UPS-B"),
                             mapnodes::polledDevice("127.0.0.5", "UPS-C", QStringLiteral("21080117"))};
    Poller poller(&m_document);
    poller.Start();
    poller.RunCycle();

    const QList<Node> &nodes = m_document.m_nodeList;
    for (const Node &node : nodes)
        EXPECT_EQ(node.m_product->m_strFirmware, "v3.01") << node.m_strName.toStdString();
    EXPECT_TRUE(nodes[0].m_product.sharesBlockWith(nodes[1].m_product));
    EXPECT_TRUE(nodes[0].m_product.sharesBlockWith(nodes[2].m_product));
    // The device with model code 21080117 takes the same firmware but stays on a block of its own.
    EXPECT_FALSE(nodes[0].m_product.sharesBlockWith(nodes[3].m_product));
    EXPECT_EQ(nodes[3].m_product->m_strModel, "21080117");
}

TEST_F(PollerPeerTest, StartWritesTheStartUpRecordAndTheSystemLogLine)
{
    Poller poller(&m_document);
    poller.Start();
    std::vector<QStringList> lines;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) { lines.push_back(line.fields); });
    ASSERT_EQ(lines.size(), 1u);
    // The first two fields are the period date and time that Start set.
    EXPECT_EQ(lines[0].mid(0, 2), QStringList({g_strPeriodDate, g_strPeriodTime}));
    EXPECT_EQ(lines[0].mid(2), QStringList({"Velmora", "Velmora", "Velmora Start Up !!", "0", "2", "10", "10", "0", "0"}));
    QFile systemLog(m_folder.filePath("system.log"));
    ASSERT_TRUE(systemLog.open(QIODevice::ReadOnly));
    // The first two bytes are skipped, and the rest is read as UTF-16.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(systemLog.readAll().constData() + 2))
                    .contains(QStringLiteral("Velmora Start Up !!")));
    // Start alone leaves the cycle counter at 1.
    EXPECT_EQ(poller.cycle(), 1);
}

} // namespace
