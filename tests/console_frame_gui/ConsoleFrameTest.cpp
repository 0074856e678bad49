// A trap from a device of the open map reaches the trap log, the device
// list and, through the main frame, the monitor as UPDATE_STATUS; Exit
// closes the monitor.
#include "ConsoleFrameFixture.h"
#include "engine/Node.h"
#include "engine/PelwickIds.h"
#include "engine/TrapLog.h"
#include "tests/harness/PortWait.h"
#include "tests/support/MapNodes.h"
#include "tests/support/UpsAlarmTrap.h"

#include <QDir>
#include <QFile>

namespace {

// The notification thread's mail and SMS workers, by their thread names.
int notificationWorkers()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("notify-"))
            ++count;
    }
    return count;
}

constexpr uint8_t kWarning = 4; // the alarm's severity: on battery
constexpr int kNormalGroupImage = 6;
constexpr int kWarningGroupImage = 2;
constexpr int kWarningDeviceImage = 9;

// An alarm's image as shown between the clock's blink ticks: the tick
// swaps images 1, 2, 8 and 9 with 42 to 45 and back.
int steadyImage(int image)
{
    const int blinking[] = {1, 2, 8, 9};
    return image >= 42 && image <= 45 ? blinking[image - 42] : image;
}

} // namespace

TEST_F(ConsoleFrame, TrapFromAMapDeviceIsLoggedAndItsStatusGoesToTheDeviceMonitor)
{
    startConsole();
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        // The root shows the group and a second copy of the device.
        m_document->m_nodeList = {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Room"),
                                  mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-4", "127.0.0.2"),
                                  mapnodes::treeNode(NodeKind::Device, 12, 0, 1, "UPS-4 hall", "127.0.0.2")};
    }
    m_document->UpdateAllViews(nullptr);
    CListCtrl &list = m_list->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemImage(0), kNormalGroupImage);
    EXPECT_EQ(list.GetItemText(1, 3), "Normal");
    harness::RunOptions options;
    options.env = {"SNMP_PERSISTENT_DIR=" + m_folder.path()};
    ASSERT_EQ(harness::runCommand(upsalarm::onBatteryTrap("127.0.0.2"), options).exitCode, 0);

    // Each device node of the address tells the monitor.
    EXPECT_TRUE(monitorReceives(pipetest::message("UPDATE_STATUS", pipetest::statusRecord("127.0.0.2", kWarning))));
    EXPECT_TRUE(monitorReceives(pipetest::message("UPDATE_STATUS", pipetest::statusRecord("127.0.0.2", kWarning))));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(steadyImage(list.GetItemImage(0)), kWarningGroupImage) << "rolled up into the group";
    EXPECT_EQ(steadyImage(list.GetItemImage(1)), kWarningDeviceImage);
    EXPECT_EQ(list.GetItemText(1, 3), "Warning");
    QStringList lines;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &l) { lines << l.text; });
    EXPECT_TRUE(lines.filter(QStringLiteral("^UPS-4^127.0.0.2^")).size() == 1) << qPrintable(lines.join(u'\n'));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_folder.file("kttrap.log"))));
}

TEST_F(ConsoleFrame, ExitOfAnUnchangedMapClosesTheDeviceMonitorOnce)
{
    startConsole();

    m_app->m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr) << "the main window is gone";
    EXPECT_TRUE(monitorReceives(pipetest::message("CLOSE_QUORLANE")));
    std::string more;
    EXPECT_FALSE(m_monitor.receive(&more, 300));
}

// The end of the window ends the notification thread with it, whether by
// Exit or by the window's destruction: no worker is left to run on while
// the program's objects go.
TEST_F(ConsoleFrame, ExitJoinsTheNotificationWorkers)
{
    startConsole();
    ASSERT_TRUE(harness::pumpUntil([] { return notificationWorkers() == 2; }));
    m_app->m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(g_pSendEventThread, nullptr);
    EXPECT_EQ(notificationWorkers(), 0);
}

TEST_F(ConsoleFrame, DestroyingTheWindowJoinsTheNotificationWorkers)
{
    startConsole();
    ASSERT_TRUE(harness::pumpUntil([] { return notificationWorkers() == 2; }));
    m_app->m_pMainWnd->DestroyWindow();
    EXPECT_EQ(g_pSendEventThread, nullptr);
    EXPECT_EQ(notificationWorkers(), 0);
}

TEST_F(ConsoleFrame, FileNewEmptiesTheDeviceMonitorAndTheMap)
{
    startConsole();
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document->m_nodeList = {mapnodes::treeNode(NodeKind::Device, 11, 0, 1, "UPS-4", "127.0.0.2")};
    }
    m_frame->SendMessage(WM_COMMAND, framework::ID_FILE_NEW, 0);
    EXPECT_TRUE(monitorReceives(pipetest::message("DELETE_ALL_DEVICE")));
    EXPECT_TRUE(m_document->m_nodeList.isEmpty());
}
