// The running console with its real neighbours: the device monitor's end of
// the pipe (a raw client) and the uninstaller's close request.
#include "ConsoleEndToEndFixture.h"
#include "platform/core/Registry.h"
#include "tests/harness/OtherUser.h"

#include <functional>
#include <sys/stat.h>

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
    m_console->waitForEnd("end", 60s);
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
    m_console->waitUntil([&] { return !storedValue("ATSLog", "ATS Log Path").isEmpty(); }, "write the defaults", 60s);
    EXPECT_EQ(storedValue("LogView", "Log View Path"), chosen);
    EXPECT_EQ(storedValue("ATSLog", "ATS Log Path"), utf16(folder, true));
    EXPECT_EQ(storedValue("ATSLog", "WaitTime"), utf16("60", false));

    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    std::string message;
    ASSERT_TRUE(m_monitor.receive(&message, 5000)) << m_console->output();
    EXPECT_EQ(message, pipetest::message("CLOSE_QUORLANE"));
}

} // namespace

namespace {

// The logs' text, UTF-16LE as the console writes them.
QString utf16Text(const std::string &bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.data()), qsizetype(bytes.size() / 2));
}

// The console's folder is one every user may write. Another user's link in
// the system log's place, to a file of the user's, takes none of the
// console's lines and leaves the file's mode as it was; a trap log of
// theirs takes none either, and the system log says why. A box at start
// says it of either log, as the system log cannot carry its own.
TEST_F(ConsoleEndToEnd, LogsAnotherUserPutBesideTheConsoleAreRefusedAndTold)
{
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0777), 0);
    harness::TempDir home;
    const std::string profile = home.write(".profile", "export PATH=/usr/bin\n");
    ASSERT_EQ(::chmod(profile.c_str(), 0644), 0);
    const std::string systemLog = m_folder.file("system.log");
    const std::string trapLog = m_folder.file("kttrap.log");
    const auto closeConsole = [&] {
        ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
        m_console->waitForEnd("end", 60s);
    };

    harness::linkAsOtherUser(profile, systemLog);
    startConsole();
    m_console->waitUntil([&] { return utf16Text(harness::readFile(trapLog)).contains("Velmora Start Up !!"); },
                         "write its start-up record", 60s);
    closeConsole();
    EXPECT_NE(m_console->output().find("[Velmora] " + systemLog + " is a link: the program does not use it"),
              std::string::npos)
        << m_console->output();
    EXPECT_EQ(harness::readFile(profile), "export PATH=/usr/bin\n");
    struct stat info {};
    ASSERT_EQ(::stat(profile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    ASSERT_EQ(::unlink(systemLog.c_str()), 0);
    ASSERT_EQ(::unlink(trapLog.c_str()), 0);
    harness::makeFileAsOtherUser(trapLog);
    startConsole();
    const QString told = QString::fromStdString(trapLog) + " belongs to user nobody: the program does not use it";
    m_console->waitUntil([&] { return utf16Text(harness::readFile(systemLog)).contains(told); }, "tell of the trap log", 60s);
    closeConsole();
    EXPECT_EQ(harness::readFile(trapLog), "");
    EXPECT_NE(m_console->output().find("[Velmora] " + told.toStdString()), std::string::npos) << m_console->output();

    // The user's own trap log with a second name, where every user may
    // make one, or a group with another user in it (nobody's own group):
    // the name may be a file of anyone's.
    for (const gid_t group : {gid_t(0), gid_t(harness::kOtherUid)}) {
        SCOPED_TRACE(group);
        ASSERT_EQ(::chown(m_folder.path().c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(m_folder.path().c_str(), group ? 0775 : 0777), 0);
        ASSERT_EQ(::unlink(trapLog.c_str()), 0);
        ASSERT_EQ(::unlink(systemLog.c_str()), 0);
        const std::string other = home.write("other.log", "");
        ASSERT_EQ(::link(other.c_str(), trapLog.c_str()), 0);
        startConsole();
        const QString secondName = QString::fromStdString(trapLog) + " has a second name, and others may write in its folder";
        m_console->waitUntil([&] { return utf16Text(harness::readFile(systemLog)).contains(secondName); },
                             "tell of the second name", 60s);
        closeConsole();
        EXPECT_EQ(harness::readFile(other), "");
    }
}

// Root's console in the folder of the user who ran it before, with that
// user's logs (theirs, 0600); and the user's own console whose trap log has
// a backup under a second name, in a folder no one else may write, or one
// that only the user's private group (no one else in it) may write too.
// Both logs take the console's lines, and no box says a word of them.
TEST_F(ConsoleEndToEnd, TheFolderOwnersLogsAndABackedUpTrapLogAreWritten)
{
    constexpr uid_t kFolderOwner = 64000;
    const std::string systemLog = m_folder.file("system.log");
    const std::string trapLog = m_folder.file("kttrap.log");
    const struct
    {
        const char *name;
        std::function<void()> setUp;
        uid_t owner;
    } cases[] = {
        {"the folder owner's logs",
         [&] {
             for (const char *name : {"system.log", "kttrap.log"}) {
                 const std::string log = m_folder.write(name, "\xFF\xFE");
                 ASSERT_EQ(::chmod(log.c_str(), 0600), 0);
                 ASSERT_EQ(::chown(log.c_str(), kFolderOwner, kFolderOwner), 0);
             }
             ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
             ASSERT_EQ(::chown(m_folder.path().c_str(), kFolderOwner, kFolderOwner), 0);
         },
         kFolderOwner},
        {"a backup's second name",
         [&] {
             ASSERT_EQ(::chown(m_folder.path().c_str(), 0, 0), 0);
             std::filesystem::remove(systemLog);
             m_folder.write("kttrap.log", "\xFF\xFE");
             ASSERT_EQ(::chown(trapLog.c_str(), 0, 0), 0);
             std::filesystem::create_directory(m_folder.file("backup"));
             ASSERT_EQ(::link(trapLog.c_str(), m_folder.file("backup/kttrap.log").c_str()), 0);
         },
         0},
        {"a backup's second name in a folder of the user's private group",
         [&] {
             ASSERT_EQ(::unlink(systemLog.c_str()), 0);
             ASSERT_EQ(::chmod(m_folder.path().c_str(), 0775), 0);
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        startConsole();
        for (const std::string &log : {trapLog, systemLog})
            m_console->waitUntil([&] { return utf16Text(harness::readFile(log)).contains("Velmora Start Up !!"); },
                                 "write its start-up line into " + log, 60s);
        ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
        m_console->waitForEnd("end", 60s);
        EXPECT_EQ(m_console->output().find("[Velmora]"), std::string::npos) << m_console->output();
        struct stat info {};
        ASSERT_EQ(::stat(trapLog.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    // The backup took the same lines.
    EXPECT_EQ(harness::readFile(m_folder.file("backup/kttrap.log")), harness::readFile(trapLog));
}

} // namespace
