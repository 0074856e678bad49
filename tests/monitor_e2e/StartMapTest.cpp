// The console opening its stored map at start while the device monitor comes
// up beside it: whichever of the two comes first, the monitor's lists,
// kept with that map, survive the start and are saved whole at the end.
#include "CfgGolden.h"
#include "ConsoleAndMonitorFixture.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/Process.h"
#include "tests/support/AutoLoadMap.h"
#include "tests/support/MapNodes.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct Device
{
    const char *name;
    const char *ip;
    uint32_t type;
};

const Device kDevices[] = {{"UPS 1", "127.0.0.11", 0x20020001}, {"UPS 2", "127.0.0.12", 0x20020001},
                           {"UPS 3", "127.0.0.13", 0x20020001}, {"UPS 4", "127.0.0.14", 0x20020001},
                           {"UPS 5", "127.0.0.15", 0x20020001}, {"ATS 1", "127.0.0.21", 0x21080117},
                           {"ATS 2", "127.0.0.22", 0x21080117}};

// The monitor's configuration with the five Orba and two ATS rows, as a
// save of the shown window writes it.
QByteArray configurationWithRows()
{
    QByteArray file = cfgtest::DefaultFile();
    cfgtest::Bytes orbas, atses;
    orbas.i32(5);
    atses.i32(2);
    file.replace(cfgtest::GroupCountsOffset(0), 4, orbas.bytes());
    file.replace(cfgtest::GroupCountsOffset(0) + 4 * 4, 4, atses.bytes());
    cfgtest::Bytes rows;
    for (const Device &device : kDevices)
        cfgtest::AppendDeviceRow(rows, {"Root Node", device.name, device.ip, device.type, "public", 2});
    file.insert(file.size() - 128, rows.bytes());
    cfgtest::SetShownWindowSize(file);
    return file;
}

QByteArray fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StartMap : public ConsoleAndMonitor
{
protected:
    void SetUp() override
    {
        ConsoleAndMonitor::SetUp();
        if (IsSkipped())
            return;
        m_rows = configurationWithRows();
        m_folder.write("Quorlane.cfg", m_rows.toStdString());
        QList<Node> nodes;
        for (const Device &device : kDevices)
            nodes << mapnodes::polledDevice(device.ip, device.name, QString::number(device.type, 16));
        const QString error = autoloadmap::store(QString::fromStdString(map()), nodes);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    std::string map() const { return m_folder.file("site.mapv4"); }
    std::string cfg() const { return m_folder.file("Quorlane.cfg"); }

    // Start-up records of the trap log: the poller's start writes one, and
    // every map load another.
    int startUpRecords() const
    {
        const QString text = QStringLiteral("Velmora Start Up !!");
        return int(fileBytes(m_folder.file("kttrap.log"))
                       .count(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)));
    }

    bool monitorConnected() const
    {
        return ConsoleAndMonitor::monitorConnected(qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString());
    }
    bool monitorRunning() const { return ConsoleAndMonitor::monitorRunning(m_folder.path()); }

    std::unique_ptr<harness::Process> startConsole()
    {
        m_startUps = startUpRecords();
        return std::make_unique<harness::Process>(
            harness::Process::Options{"Pelwick", {m_folder.file("Pelwick")}, {}, 0});
    }

    bool mapOpened() const { return startUpRecords() >= m_startUps + 2; }

    // Ends the console as the uninstaller does; the monitor saves on the
    // console's CLOSE_QUORLANE and ends.
    void endBoth(harness::Process &console)
    {
        const harness::CommandResult uninstall = harness::runCommand({UNINSTALL_PROGRAM});
        ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err;
        console.waitForEnd("end", 60s);
        ASSERT_TRUE(harness::pumpUntil([&] { return !monitorRunning(); }, 20s)) << "the monitor did not end";
    }

    QByteArray m_rows;
    int m_startUps = 0;
};

} // namespace

// The map's file is held under a lease: the console's open of it waits
// until the monitor has connected.
TEST_F(StartMap, TheMonitorConnectedBeforeTheMapOpenedKeepsItsRows)
{
    const sighandler_t before = std::signal(SIGIO, SIG_IGN);
    const int held = ::open(map().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::fcntl(held, F_SETLEASE, F_WRLCK), 0) << std::strerror(errno);
    auto console = startConsole();
    const bool connected = harness::pumpUntil([&] { return monitorConnected(); }, 20s);
    // Asked before the lease goes: once it does, the open goes on at once.
    const bool openedEarly = mapOpened();
    ::fcntl(held, F_SETLEASE, F_UNLCK);
    ::close(held);
    std::signal(SIGIO, before);
    ASSERT_TRUE(connected) << console->output();
    EXPECT_FALSE(openedEarly) << "the map opened before the monitor connected";
    ASSERT_TRUE(harness::pumpUntil([&] { return mapOpened(); }, 20s)) << console->output();
    endBoth(*console);
    EXPECT_EQ(fileBytes(cfg()), m_rows) << console->output();
}

// The monitor's program waits for the test's word: it starts once the map
// has opened.
TEST_F(StartMap, TheMonitorConnectedAfterTheMapOpenedKeepsItsRows)
{
    const std::string program = m_folder.file("Quorlane");
    std::filesystem::rename(program, program + ".bin");
    m_folder.write("Quorlane", "#!/bin/sh\nwhile [ ! -e \"$0.go\" ]; do sleep 0.05; done\nexec \"$0.bin\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    auto console = startConsole();
    ASSERT_TRUE(harness::pumpUntil([&] { return mapOpened(); }, 20s)) << console->output();
    EXPECT_FALSE(monitorConnected());
    m_folder.write("Quorlane.go", "");
    ASSERT_TRUE(harness::pumpUntil([&] { return monitorConnected(); }, 20s)) << console->output();
    endBoth(*console);
    EXPECT_EQ(fileBytes(cfg()), m_rows) << console->output();
}

// Left to their own pace, as an operator's starts are.
TEST_F(StartMap, RepeatedStartsLoseNoRow)
{
    for (int start = 0; start < 25; ++start) {
        SCOPED_TRACE(start);
        auto console = startConsole();
        ASSERT_TRUE(harness::pumpUntil([&] { return mapOpened() && monitorConnected(); }, 20s)) << console->output();
        ASSERT_NO_FATAL_FAILURE(endBoth(*console));
        ASSERT_EQ(fileBytes(cfg()), m_rows) << console->output();
    }
}

// Someone runs both programs once as root in their own program folder (for
// the trap port), then as themselves again: their run logs on in the logs
// root's made, and reads and saves the monitor's configuration root's saved,
// every row kept and nothing put aside. Each file is theirs.
TEST_F(StartMap, AfterARootRunTheFolderOwnersRunUsesEveryFileItLeft)
{
    constexpr uid_t kOwner = 64000;
    for (const std::string &path : {m_folder.path(), cfg(), map()})
        ASSERT_EQ(::chown(path.c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(cfg().c_str(), 0600), 0);
    const auto expectTheirs = [&](const char *name) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(::stat(m_folder.file(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, kOwner);
        EXPECT_EQ(info.st_gid, kOwner);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    };

    auto console = startConsole();
    ASSERT_TRUE(harness::pumpUntil([&] { return mapOpened() && monitorConnected(); }, 20s)) << console->output();
    endBoth(*console);
    EXPECT_EQ(fileBytes(cfg()), m_rows) << console->output();
    for (const char *name : {"kttrap.log", "system.log", "Quorlane.cfg"})
        expectTheirs(name);

    // The owner's own run, with settings of theirs.
    harness::TempDir home;
    makeHome(home, kOwner, m_folder.file("config"));
    const std::string systemLog = harness::readFile(m_folder.file("system.log"));
    m_startUps = startUpRecords();
    const std::string theirs = runBothAs(kOwner, {}, home.path(), m_folder.path(), [&] { return mapOpened(); });
    EXPECT_GT(harness::readFile(m_folder.file("system.log")).size(), systemLog.size());
    EXPECT_EQ(fileBytes(cfg()), m_rows) << theirs;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cfg() + ".bak"))) << theirs;
    for (const char *name : {"kttrap.log", "system.log", "Quorlane.cfg"})
        expectTheirs(name);
}
