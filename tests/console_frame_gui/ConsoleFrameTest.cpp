// The whole console in this process, in a private network, with the test
// as the device monitor: a trap from a device of the open map reaches the
// trap log and, through the main frame, the monitor as UPDATE_STATUS; Exit
// closes the monitor.
#include "console/MainFrameWnd.h"
#include "engine/AppGlobals.h"
#include "engine/MainApp.h"
#include "engine/Node.h"
#include "engine/OrbaDocument.h"
#include "engine/TrapLog.h"
#include "platform/core/ProgramFolder.h"
#include "resources/Resources.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"
#include "tests/support/MapNodes.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const std::string kAlarmTrap = "1.3.6.1.2.1.33.2.0.3";
const std::vector<std::string> kAlarmBindings = {"1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7",
                                                 "1.3.6.1.2.1.33.1.6.2.1.2.7", "o", "1.3.6.1.2.1.33.1.6.3.2"};
constexpr uint8_t kWarning = 4; // the alarm's severity: on battery

class ConsoleFrame : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        netns().addAddress("127.0.0.2/8");
        // The console's close-request watcher must not hear another test's UnInstall.
        std::string whyNot;
        ASSERT_TRUE(harness::enterPrivateSharedMemory(whyNot)) << whyNot;
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        platform::overrideProgramFolder(QString::fromStdString(m_folder.path()));
        resources::initialize();
    }

    // Pumps this thread, where the frame lives, until `match` is received.
    bool monitorReceives(const std::string &match, int timeoutMs = 10000)
    {
        std::string message;
        bool found = false;
        harness::pumpUntil([&] { return found = m_monitor.receive(&message, 20) && message == match; },
                           std::chrono::milliseconds(timeoutMs));
        return found;
    }

    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
    pipetest::RawClient m_monitor;
};

} // namespace

TEST_F(ConsoleFrame, TrapFromAMapDeviceIsLoggedAndItsStatusGoesToTheDeviceMonitor)
{
    CMainApp app([] { return new CMainFrameWnd; }, [] { return new framework::CView; });
    ASSERT_TRUE(app.InitInstance());
    auto *frame = static_cast<framework::CFrameWnd *>(app.m_pMainWnd);
    auto *document = dynamic_cast<OrbaDocument *>(frame->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(m_monitor.connectTo(m_runtime.path(QStringLiteral("Velmora"))));
    // The console has taken its one client when the pipe's name is gone.
    ASSERT_TRUE(harness::pumpUntil([&] { return !QFileInfo::exists(m_runtime.path(QStringLiteral("Velmora"))); }));
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        document->m_nodeList = {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Room"),
                                mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-4", "127.0.0.2")};
    }
    // The trap receiver binds its port on its own thread after start-up.
    ASSERT_TRUE(harness::waitForPort(harness::Protocol::Udp, "127.0.0.1", 23130, std::chrono::seconds(10)));

    std::vector<std::string> argv = {"snmptrap", "-m", "", "-M", "", "-v", "2c", "-c", "public",
                                     "--clientaddr=127.0.0.2", "127.0.0.1", "", kAlarmTrap};
    argv.insert(argv.end(), kAlarmBindings.begin(), kAlarmBindings.end());
    harness::RunOptions options;
    options.env = {"SNMP_PERSISTENT_DIR=" + m_folder.path()};
    ASSERT_EQ(harness::runCommand(argv, options).exitCode, 0);

    EXPECT_TRUE(monitorReceives(pipetest::message("UPDATE_STATUS", pipetest::statusRecord("127.0.0.2", kWarning))));
    QStringList lines;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &l) { lines << l.text; });
    EXPECT_TRUE(lines.filter(QStringLiteral("^UPS-4^127.0.0.2^")).size() == 1) << qPrintable(lines.join(u'\n'));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_folder.file("kttrap.log"))));
}

TEST_F(ConsoleFrame, ExitOfAnUnchangedMapClosesTheDeviceMonitorOnce)
{
    CMainApp app([] { return new CMainFrameWnd; }, [] { return new framework::CView; });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(m_monitor.connectTo(m_runtime.path(QStringLiteral("Velmora"))));
    // The console has taken its one client when the pipe's name is gone.
    ASSERT_TRUE(harness::pumpUntil([&] { return !QFileInfo::exists(m_runtime.path(QStringLiteral("Velmora"))); }));

    constexpr UINT ID_APP_EXIT = 40007;
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the main window is gone";
    EXPECT_TRUE(monitorReceives(pipetest::message("CLOSE_QUORLANE"), 3000));
    std::string more;
    EXPECT_FALSE(m_monitor.receive(&more, 300));
}
