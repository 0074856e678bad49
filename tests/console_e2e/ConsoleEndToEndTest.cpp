// The running console with its real neighbours: the device monitor's end of
// the pipe (a raw client) and the uninstaller's close request.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

class ConsoleEndToEnd : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        // UnInstall's request must reach this test's console only.
        std::string whyNot;
        ASSERT_TRUE(harness::enterPrivateSharedMemory(whyNot)) << whyNot;
        // Pelwick is copied, so nothing lies beside it but what the test puts there.
        m_program = m_folder.file("Pelwick");
        std::filesystem::copy_file(PELWICK_PROGRAM, m_program);
        // Set in this process, so Pelwick, UnInstall and the test's client
        // meet in the same runtime folder.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }

    // Starts Pelwick and connects to its pipe as the device monitor does.
    void startConsole()
    {
        m_console = std::make_unique<harness::Process>(harness::Process::Options{"Pelwick", {m_program}, {}, 0});
        const QString socket = m_runtime.path(QStringLiteral("Velmora"));
        m_console->waitUntil([&] { return QFile::exists(socket) && m_monitor.connectTo(socket); },
                             "open the pipe to the device monitor", 20s);
    }

    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
    std::string m_program;
    std::unique_ptr<harness::Process> m_console;
    pipetest::RawClient m_monitor;
};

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
