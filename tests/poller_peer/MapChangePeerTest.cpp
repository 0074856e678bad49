// The poller on its own thread while the user opens another map: the cycle
// over the map before ends at its next device, the open map's devices are
// read at once, and no event is written for a device of the map before.
#include "PollerPeerFixture.h"
#include "tests/harness/EventWait.h"

#include "platform/core/CriticalSection.h"
#include "platform/core/StopSignal.h"

#include <thread>

using namespace std::chrono_literals;

namespace {

// A map file of `nodes` at `path`.
void writeMap(const QString &path, const QList<Node> &nodes)
{
    OrbaMap map;
    map.m_nodeList = nodes;
    QString error;
    ASSERT_TRUE(map.WriteMapFile(path, &error)) << error.toStdString();
}

// The addresses of the whole log's events, start-up records left out.
QStringList loggedAddresses()
{
    QStringList addresses;
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) {
        if (line.fields.value(4) != QLatin1String("Velmora Start Up !!"))
            addresses << line.fields.value(3);
    });
    return addresses;
}

class PollerBesideMapChanges : public PollerPeerTest
{
protected:
    void TearDown() override
    {
        m_stop.raise();
        if (m_thread.joinable())
            m_thread.join();
        PollerPeerTest::TearDown();
    }

    // The poller's cycles run on a thread of their own, as in the program.
    void startPolling()
    {
        m_poller = std::make_unique<Poller>(&m_document, TrapTableLibrary{}, &m_stop);
        m_poller->Start();
        m_thread = std::thread([this] {
            while (!m_stop.raised())
                m_poller->RunCycle();
        });
    }

    // Waits until the poller has made its list of `count` devices: the
    // walk over them has begun.
    bool watching(qsizetype count)
    {
        return harness::pumpUntil(
            [&] {
                platform::CAutoCriticalSection lock(&g_csDocument);
                return m_document.m_ipStatusList.size() == count;
            },
            10s);
    }

    QString firmwareOf(const QString &address)
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        for (const Node &node : std::as_const(m_document.m_nodeList))
            if (node.m_strIP == address)
                return node.m_product->m_strFirmware;
        return QString();
    }

    platform::StopSignal m_stop;
    std::unique_ptr<Poller> m_poller;
    std::thread m_thread;
};

// Nobody answers the 300 devices of the first map: each costs two read
// time-outs, a cycle over ten minutes.
TEST_F(PollerBesideMapChanges, AnOpenDuringALongCycleIsWatchedAtOnceAndTheClosedMapGetsNoEvent)
{
    QList<Node> silent;
    for (int i = 1; i <= 300; ++i)
        silent << mapnodes::polledDevice(QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200),
                                         QStringLiteral("B-%1").arg(i, 4, 10, QLatin1Char('0')));
    m_document.m_nodeList = silent;
    auto answering = statusFileServer("127.0.0.2", "v3.01");
    const QString site = m_folder.filePath(QStringLiteral("site.mapv4"));
    writeMap(site, {mapnodes::polledDevice("127.0.0.2", "UPS-A"), mapnodes::polledDevice("127.0.0.3", "UPS-B")});

    startPolling();
    ASSERT_TRUE(watching(300));
    ASSERT_TRUE(m_document.ReadMapFile(site));

    // The open map's devices are read within the first silent device's
    // read and their own: the silent one is lost, the other's new firmware
    // is taken.
    EXPECT_TRUE(harness::pumpUntil([&] { return loggedAddresses().contains("127.0.0.3"); }, 20s))
        << loggedAddresses().join(' ').toStdString();
    EXPECT_TRUE(harness::pumpUntil([&] { return firmwareOf("127.0.0.2") == "v3.01"; }));
    m_stop.raise();
    m_thread.join();
    EXPECT_EQ(loggedAddresses(), QStringList{"127.0.0.3"});
}

// File > New empties the map: the cycle ends and nothing of the old map is
// written, however long its device took.
TEST_F(PollerBesideMapChanges, ANewMapEndsTheCycleWithoutAnEventOfTheDeviceBeingRead)
{
    m_document.m_nodeList = {mapnodes::polledDevice("127.0.1.1", "B-0001"),
                             mapnodes::polledDevice("127.0.1.2", "B-0002")};
    startPolling();
    ASSERT_TRUE(watching(2));
    m_document.DeleteContents();
    ASSERT_TRUE(watching(0));
    // The next cycle over the empty map has begun: whatever the first
    // cycle had read is settled.
    m_stop.raise();
    m_thread.join();
    EXPECT_TRUE(loggedAddresses().isEmpty()) << loggedAddresses().join(' ').toStdString();
}

} // namespace
