// Clear History while the poller has a device lost: the device stays shown
// lost, is written regained and shown Normal once it answers, and lost again
// when it stops.
#include "console/TrapDlg.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "engine/PollingThread.h"
#include "engine/TrapLog.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/TftpServer.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MapNodes.h"
#include "tests/support/StatusFile.h"
#include "tests/support/TrapRoadFrame.h"

#include <QCoreApplication>

using namespace trap_list;

namespace {

// Status values this test expects GetNodeStatus to report for the device and its group.
constexpr uint8_t kNormal = 0;
constexpr uint8_t kDisconnect = 2;

// Real dates; the poller's pauses cost nothing.
class UnpausedClock final : public platform::Clock
{
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    // Milliseconds since the epoch, so the value keeps rising across cycles the way a tick count
    // does.
    uint64_t tickCount() override { return uint64_t(QDateTime::currentMSecsSinceEpoch()); }
    void sleep(uint32_t) override {}
};

class ClearedLink : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        // When the base skips the test, none of the globals below are set, and TearDown only
        // restores defaults.
        if (IsSkipped())
            return;
        platform::overrideProgramFolder(QString::fromStdString(m_folder.path()));
        platform::setClock(&m_clock);
        // IPv4 mode, with the harness host address as the local address.
        g_nIpMode = 1;
        g_strLocalAddress = QString::fromLatin1(harness::kHostIpv4);
        g_strPeriodDate.clear();
        Node device = mapnodes::polledDevice("127.0.0.2", "UPS-4");
        device.m_nId = 11;
        device.m_nParentId = 10;
        device.m_cLevel = 2;
        m_doc.m_nodeList = {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Room"), device};
        m_frame = std::make_unique<TrapRoadFrame>(m_doc);
        g_hMainFrame = m_frame->GetSafeHwnd();
    }
    void TearDown() override
    {
        g_hMainFrame = 0;
        // The clock is unset before the fixture's m_clock is destroyed.
        platform::setClock(nullptr);
        platform::overrideProgramFolder(QString());
    }

    // One poller cycle, then the frame takes what it posted.
    void pollOnce(Poller &poller)
    {
        poller.RunCycle();
        QCoreApplication::processEvents();
    }

    static QStringList linkLines()
    {
        QStringList lines;
        ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) {
            if (line.fields.value(3) == QLatin1String("127.0.0.2"))
                lines << line.fields.value(4);
        });
        return lines;
    }

    harness::TempDir m_folder;
    UnpausedClock m_clock;
    OrbaMap m_doc;
    std::unique_ptr<TrapRoadFrame> m_frame;
};

} // namespace

TEST_F(ClearedLink, ADeviceLostBeforeTheClearStaysLostUntilItAnswersAndIsLostAgainWhenItStops)
{
    const QString lost = QStringLiteral("Communication to the device has been lost.");
    Poller poller(&m_doc);
    poller.Start();
    pollOnce(poller);
    ASSERT_EQ(linkLines(), QStringList{lost});
    ASSERT_EQ(m_doc.GetNodeStatus(11), kDisconnect);
    ASSERT_EQ(m_doc.GetNodeStatus(10), kDisconnect);

    dialogdriver::ScriptedMessageBoxes boxes;
    // The scripted box answers Yes to the next message box, so Clear History goes ahead inside the
    // modal run.
    boxes.answerNext(IDYES);
    TrapDlg history(nullptr, nullptr, 0);
    dialogdriver::runModal(history, [&](dialogdriver::DialogDriver &d) {
        EXPECT_TRUE(harness::pumpUntil([&] { return !history.IsLoading(); }, std::chrono::seconds(60)));
        d.click(IDC_CLEAR_HISTORY);
        d.click(IDC_CLOSE);
    });
    // The cleared log no longer holds the lost line, yet both statuses still show the device lost.
    EXPECT_TRUE(linkLines().isEmpty()) << linkLines().join('|').toStdString();
    EXPECT_EQ(m_doc.GetNodeStatus(11), kDisconnect);
    EXPECT_EQ(m_doc.GetNodeStatus(10), kDisconnect);

    // Still silent: known lost, so not written again.
    pollOnce(poller);
    EXPECT_TRUE(linkLines().isEmpty()) << linkLines().join('|').toStdString();
    EXPECT_EQ(m_doc.GetNodeStatus(11), kDisconnect);

    const QString established = QStringLiteral("Communication to the device has been established.");
    auto device = std::make_unique<harness::TftpServer>("127.0.0.2");
    device->putFile("sysinfo", statusfile::sysinfo("127.0.0.2"));
    pollOnce(poller);
    EXPECT_EQ(linkLines(), QStringList{established});
    EXPECT_EQ(m_doc.GetNodeStatus(11), kNormal);
    EXPECT_EQ(m_doc.GetNodeStatus(10), kNormal);

    // Stopping the server makes the next cycle lose the device again, which appends a lost line
    // after the established one.
    device.reset();
    pollOnce(poller);
    EXPECT_EQ(linkLines(), QStringList({established, lost}));
    EXPECT_EQ(m_doc.GetNodeStatus(11), kDisconnect);
    EXPECT_EQ(m_doc.GetNodeStatus(10), kDisconnect);
}
