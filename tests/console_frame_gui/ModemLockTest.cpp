// The console's lock file on its modem's port goes with every ordinary end
// of the program: a lock left behind would name a process id that another
// process may later have, and keep the modem from the next run.
#include "ConsoleFrameFixture.h"
#include "tests/support/ModemOnCom1.h"
#include "engine/ConsoleMessages.h"
#include "engine/PelwickIds.h"
#include "tests/harness/PtyModem.h"

#include <QFile>

namespace {

class ConsoleModemLock : public ConsoleFrame
{
protected:
    // The modem's conversations sleep for milliseconds on the SMS worker:
    // only the long waits, such as the poller's pause, are held here. Kept
    // for the whole program, as the fixture's clock is.
    static WorkersHeldClock *modemClock()
    {
        static auto *clock = new WorkersHeldClock(1000);
        return clock;
    }

    void SetUp() override
    {
        ConsoleFrame::SetUp();
        if (IsSkipped())
            return;
        platform::setClock(modemClock());
        MapModemOnCom1(m_folder.file("lock"), m_modem.devicePath(), &m_lockFile);
    }

    void TearDown() override
    {
        ConsoleFrame::TearDown();
        platform::setClock(heldClock());
        qunsetenv("VELMORA_LOCK_DIR");
    }

    // Starts the console as startConsole() does, under this test's clock,
    // and waits until the probe has found the modem and holds its port.
    void startWithModem()
    {
        const int held = modemClock()->pollerPauses();
        m_app = std::make_unique<CMainApp>([] { return new CMainFrameWnd; }, [] { return new OrbaTreeView; });
        ASSERT_TRUE(m_app->InitInstance());
        m_frame = static_cast<framework::CFrameWnd *>(m_app->m_pMainWnd);
        const QString pipe = m_runtime.path(QStringLiteral("Velmora"));
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(pipe) && m_monitor.connectTo(pipe); }));
        ASSERT_TRUE(harness::pumpUntil([&] { return modemClock()->pollerPauses() > held; }));
        ASSERT_TRUE(harness::pumpUntil([&] { return m_modem.commands().size() >= 4; }, std::chrono::seconds(20)))
            << "the probe and the modem's three commands";
        EXPECT_TRUE(QFile::exists(m_lockFile));
    }

    harness::PtyModem m_modem;
    QString m_lockFile;
};

TEST_F(ConsoleModemLock, ExitRemovesTheModemsLock)
{
    startWithModem();
    m_app->m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_FALSE(QFile::exists(m_lockFile));
}

TEST_F(ConsoleModemLock, TheUninstallersCloseRemovesTheModemsLock)
{
    startWithModem();
    m_frame->SendMessage(WM_UNINSTALL_CLOSE, 0, 0);
    EXPECT_FALSE(QFile::exists(m_lockFile));
}

} // namespace
