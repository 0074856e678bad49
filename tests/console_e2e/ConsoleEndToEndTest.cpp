// The running console with its real neighbours: the device monitor's end of
// the pipe (a raw client) and the uninstaller's close request.
#include "ConsoleEndToEndFixture.h"
#include "platform/core/Registry.h"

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

namespace {

QByteArray utf16(const QString &text, bool withNul)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), (text.size() + (withNul ? 1 : 0)) * 2);
}

QByteArray storedValue(const QString &key, const QString &name)
{
    platform::HKEY handle = 0;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Tollary_Velmora\\" + key, &handle) != platform::ERROR_SUCCESS)
        return {};
    QByteArray bytes(4096, '\0');
    DWORD size = DWORD(bytes.size());
    DWORD type = 0;
    if (platform::RegQueryValueEx(handle, name, &type, reinterpret_cast<BYTE *>(bytes.data()), &size) != platform::ERROR_SUCCESS)
        size = 0;
    platform::RegCloseKey(handle);
    return bytes.left(int(size));
}

TEST_F(ConsoleEndToEnd, StartKeepsTheLogFolderTheUserChoseAndFillsInTheMissingOne)
{
    platform::HKEY key = 0;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Tollary_Velmora\\LogView", &key),
              platform::ERROR_SUCCESS);
    const QByteArray chosen = utf16("/srv/ups-logs/", true);
    platform::RegSetValueEx(key, "Log View Path", platform::REG_SZ, reinterpret_cast<const BYTE *>(chosen.constData()),
                            DWORD(chosen.size()));
    platform::RegCloseKey(key);

    startConsole();
    const QString folder = QString::fromStdString(m_folder.path()) + u'/';
    m_console->waitUntil([&] { return !storedValue("ATSLog", "ATS Log Path").isEmpty(); }, "write the defaults", 10s);
    EXPECT_EQ(storedValue("LogView", "Log View Path"), chosen);
    EXPECT_EQ(storedValue("ATSLog", "ATS Log Path"), utf16(folder, true));
    EXPECT_EQ(storedValue("ATSLog", "WaitTime"), utf16("60", false));

    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    std::string message;
    ASSERT_TRUE(m_monitor.receive(&message, 5000)) << m_console->output();
    EXPECT_EQ(message, pipetest::message("CLOSE_QUORLANE"));
}

} // namespace
