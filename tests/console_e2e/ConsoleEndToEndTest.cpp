// The running console with its real neighbours: the device monitor's end of
// the pipe (a raw client) and the uninstaller's close request.
#include "ConsoleEndToEndFixture.h"

namespace {

TEST_F(ConsoleEndToEnd, UninstallerEndsTheConsoleWhichClosesTheDeviceMonitor)
{
    startConsole();
    // The watcher polls every 300 ms; give the console time to start it.
    const harness::CommandResult uninstall = harness::runCommand({UNINSTALL_PROGRAM});
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err;

    std::string message;
    ASSERT_TRUE(m_monitor.receive(&message, 5000)) << m_console->output();
    EXPECT_EQ(message, pipetest::message("CLOSE_QUORLANE"));
    m_console->waitUntil([&] { return !m_console->running(); }, "end", 5s);
    // Nothing more comes: the close went once.
    EXPECT_FALSE(m_monitor.receive(&message, 300));
}

TEST_F(ConsoleEndToEnd, ConsoleRunsOnWithoutACloseRequest)
{
    startConsole();
    std::string message;
    EXPECT_FALSE(m_monitor.receive(&message, 1500)) << "unexpected: " << message;
    EXPECT_TRUE(m_console->running()) << m_console->output();
}

} // namespace
