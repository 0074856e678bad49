// The real device monitor program: against a console end of the pipe that
// the test holds, also polling a device beside another local user, and
// started by the real console.
#include "CfgGolden.h"
#include "ConsoleAndMonitorFixture.h"
#include "RawConsole.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/PortSquatter.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/Process.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TempDir.h"
#include "tests/monitor_grid_peer/KindTables.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::string fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The one ATS row some runs below are sent, and the file their save writes.
pipetest::DeviceFields atsFeed()
{
    pipetest::DeviceFields ats;
    ats.name = "ATS Feed 2";
    ats.ip = "10.0.0.7";
    ats.type = 0x21080117;
    ats.readCommunity = "public";
    ats.snmpVersion = 2;
    ats.v3Option = 0;
    return ats;
}

// With the ATS row under `group` and `name`: the configuration the console
// sent it in is saved in.
QByteArray fileWithAtsFeed(const QString &group = QStringLiteral("Root Node"),
                           const QString &name = QStringLiteral("ATS Feed 2"))
{
    QByteArray expected = cfgtest::DefaultFile();
    cfgtest::Bytes one;
    one.i32(1);
    expected.replace(cfgtest::GroupCountsOffset(0) + 4 * 4, 4, one.bytes());
    cfgtest::Bytes row;
    cfgtest::AppendDeviceRow(row, {group, name, "10.0.0.7", 0x21080117, "public", 2});
    expected.insert(expected.size() - 128, row.bytes());
    cfgtest::SetShownWindowSize(expected);
    return expected;
}

class DeviceMonitor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_program = m_folder.file("Quorlane");
        std::filesystem::copy_file(QUORLANE_PROGRAM, m_program);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }
    std::string cfg() const { return m_folder.file("Quorlane.cfg"); }
    std::unique_ptr<harness::Process> start()
    {
        return std::make_unique<harness::Process>(harness::Process::Options{"Quorlane", {m_program}, {}, 0});
    }
    // A run sent the ATS row of atsFeed and closed; what it said.
    std::string runWithAtsFeed()
    {
        const QString pipe = m_runtime.path(QStringLiteral("Velmora"));
        QFile::remove(pipe);
        RawServer console(pipe);
        auto monitor = start();
        if (!console.accept())
            return "no connection: " + monitor->output();
        console.send(pipetest::message("ADD_ONE_DEVICE", pipetest::deviceRecord(atsFeed())));
        console.send(pipetest::message("CLOSE_QUORLANE"));
        monitor->waitForEnd("end on CLOSE_QUORLANE", 60s);
        return monitor->output();
    }

    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
    std::string m_program;
};

} // namespace

TEST_F(DeviceMonitor, WithoutTheConsoleItSaysSoAndEnds)
{
    const harness::CommandResult run = harness::runCommand({m_program});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const size_t failed = run.err.find("Failed to connect Velmora !");
    ASSERT_NE(failed, std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Quorlane will be closed !", failed), std::string::npos) << run.err;
    // The configuration was made at start; nothing else was saved.
    EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg())), cfgtest::DefaultFile());
}

TEST_F(DeviceMonitor, FollowsTheConsoleAndSavesOnClose)
{
    RawServer console(m_runtime.path(QStringLiteral("Velmora")));
    auto monitor = start();
    ASSERT_TRUE(console.accept()) << monitor->output();
    monitor->waitUntil([&] { return QFile::exists(QString::fromStdString(cfg())); }, "make its configuration");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(cfg())));

    using pipetest::message;
    ASSERT_TRUE(console.send(message("SHOW_QUORLANE")));
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", consoleDevice("ATS Feed 2", "10.0.0.7", 0x21080117))));
    // What the walk must pass over without losing the next message.
    ASSERT_TRUE(console.send(message("RECONNECT_SNMPV3")));
    ASSERT_TRUE(console.send(message("UPDATE_STATUS", pipetest::le32(48) + pipetest::field("10.0.0.7", 40))));
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", pipetest::le32(300) + "short")));
    ASSERT_TRUE(console.send(message("DEL_ONE_DEVICE", pipetest::le32(0xFFFFFFF0) + pipetest::field("10.0.0.7", 40))));
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(console.send(message("UPDATE_STATUS", pipetest::statusRecord("10.0.0." + std::to_string(i % 250), 4))));
    ASSERT_TRUE(console.send(message("NOTIFY_DEL_MSG")));
    ASSERT_TRUE(console.send(message("CLOSE_QUORLANE")));
    monitor->waitForEnd("end on CLOSE_QUORLANE", 60s);
    // The first run's file with the ATS page's one row: group 0 of the ATS
    // kind counts it, and its record ends the device rows.
    QByteArray expected = cfgtest::DefaultFile();
    cfgtest::Bytes count;
    count.i32(1);
    expected.replace(80 + 4 * 4, 4, count.bytes());
    // The screen here is the same as the monitor's.
    cfgtest::SetShownWindowSize(expected);
    cfgtest::Bytes row;
    row.text(QStringLiteral("Root Node")).text(QStringLiteral("ATS Feed 2")).text(QStringLiteral("10.0.0.7")).text({});
    row.u32(0x21080117).text(QStringLiteral("public")).text({}).text({}).text({});
    row.i32(0).i32(0).i32(1).i32(1).i32(0).text({}); // SNMPv3 numbers 1-3, SNMPv1, number 5, write community
    for (int i = 0; i < 8; ++i)
        row.i32(1);
    for (int i = 0; i < 8; ++i)
        row.f32(0);
    for (int i = 0; i < 8; ++i)
        row.i32(1);
    row.i32(0).i32(0).f32(25).f32(20).f32(45).f32(40).i32(0);
    expected.insert(expected.size() - 128, row.bytes());
    EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg())), expected);
    EXPECT_EQ(QFile::permissions(QString::fromStdString(cfg())) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

// A desktop that ends the session (logout, shutdown) sends SIGTERM, a closed
// terminal SIGHUP: the monitor ends as on CLOSE_QUORLANE, every row the
// console appended in the file.
TEST_F(DeviceMonitor, TerminationSignalsEndItAsCloseDoesWithItsRowsSaved)
{
    pipetest::DeviceFields ats, orba;
    ats.name = "ATS Feed 2";
    ats.ip = "10.0.0.7";
    ats.type = 0x21080117;
    orba.name = "UPS 1";
    orba.ip = "10.0.0.8";
    orba.type = 0x20020001;
    for (pipetest::DeviceFields *f : {&ats, &orba}) {
        f->readCommunity = "public";
        f->snmpVersion = 2;
        f->v3Option = 0;
    }
    // Group 0 of the Orba and ATS kinds counts one row each; the Orba row
    // comes first among the device rows.
    QByteArray expected = cfgtest::DefaultFile();
    cfgtest::Bytes one;
    one.i32(1);
    expected.replace(cfgtest::GroupCountsOffset(0), 4, one.bytes());
    expected.replace(cfgtest::GroupCountsOffset(0) + 4 * 4, 4, one.bytes());
    cfgtest::Bytes rows;
    cfgtest::AppendDeviceRow(rows, {"Root Node", "UPS 1", "10.0.0.8", 0x20020001, "public", 2});
    cfgtest::AppendDeviceRow(rows, {"Root Node", "ATS Feed 2", "10.0.0.7", 0x21080117, "public", 2});
    expected.insert(expected.size() - 128, rows.bytes());
    cfgtest::SetShownWindowSize(expected);

    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString pipePath = m_runtime.path(QStringLiteral("Velmora"));
        QFile::remove(pipePath);
        QFile::remove(QString::fromStdString(cfg()));
        RawServer console(pipePath);
        auto monitor = start();
        ASSERT_TRUE(console.accept()) << monitor->output();
        monitor->waitUntil([&] { return QFile::exists(QString::fromStdString(cfg())); }, "make its configuration");
        using pipetest::message;
        ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", pipetest::deviceRecord(ats))));
        ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", pipetest::deviceRecord(orba))));
        // The shown Orba page asks the console about its row: both records
        // have been taken.
        std::string asked;
        monitor->waitUntil([&] { return console.receive(&asked, 200) && asked.find("10.0.0.8") != std::string::npos; },
                           "ask about the Orba row", 60s);
        ASSERT_EQ(::kill(monitor->pid(), signal), 0);
        monitor->waitForEnd("end on the signal", 60s);
        EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg())), expected);
    }
}

// The monitor beside the console's Chinese language library reads the
// console's 8-bit names in the same code page.
TEST_F(DeviceMonitor, ReadsTheConsolesNamesInTheCodePageOfTheLanguageLibrary)
{
    m_folder.write("0804.Dll", "60855\tNone\n");
    RawServer console(m_runtime.path(QStringLiteral("Velmora")));
    auto monitor = start();
    ASSERT_TRUE(console.accept()) << monitor->output();
    monitor->waitUntil([&] { return QFile::exists(QString::fromStdString(cfg())); }, "make its configuration");
    pipetest::DeviceFields ats;
    ats.group = "\xBB\xFA\xB7\xBF"; // 机房 in GBK
    ats.name = "\xB1\xC3\xD5\xBE-1"; // 泵站-1
    ats.ip = "10.0.0.7";
    ats.type = 0x21080117;
    ats.readCommunity = "public";
    ats.snmpVersion = 2;
    ats.v3Option = 0;
    using pipetest::message;
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", pipetest::deviceRecord(ats))));
    ASSERT_TRUE(console.send(message("CLOSE_QUORLANE")));
    monitor->waitForEnd("end on CLOSE_QUORLANE", 60s);
    EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg())), fileWithAtsFeed(QStringLiteral("机房"), QStringLiteral("泵站-1")));
}

TEST_F(DeviceMonitor, EndsAndSavesWhenTheConsoleGoes)
{
    RawServer console(m_runtime.path(QStringLiteral("Velmora")));
    auto monitor = start();
    ASSERT_TRUE(console.accept()) << monitor->output();
    monitor->waitUntil([&] { return QFile::exists(QString::fromStdString(cfg())); }, "make its configuration");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(cfg())));
    console.hangUp();
    monitor->waitForEnd("end when the console went", 60s);
    EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg())), cfgtest::DefaultFile());
}

TEST_F(DeviceMonitor, DamagedConfigurationIsKeptAsABackup)
{
    const QByteArray damaged = cfgtest::DefaultFile().left(500);
    m_folder.write("Quorlane.cfg", damaged.toStdString());
    const harness::CommandResult run = harness::runCommand({m_program});
    EXPECT_NE(run.err.find("Remove Configuration File !"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("The old file is kept as Quorlane.cfg.bak."), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(m_folder.file("Quorlane.cfg.bak")), damaged.toStdString());
    EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg())), cfgtest::DefaultFile());
}

// A program folder every user may write, where another user put the
// configuration, or a link of theirs to a configuration of the user's: the
// monitor takes nothing of it, says why, and at its end saves nothing over it.
TEST_F(DeviceMonitor, AnotherUsersConfigurationIsNeitherLoadedNorSavedOver)
{
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0777), 0);
    harness::TempDir home;
    const std::string users = home.write("Quorlane.cfg", cfgtest::DefaultFile().toStdString());
    const harness::PlantedFile cases[] = {harness::theirFile(cfg(), cfgtest::DefaultFile().toStdString()),
                                          harness::theirLink(users, cfg())};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(cfg());
        c.plant();
        const std::string before = fileBytes(cfg());
        // The last case's console end of the pipe is gone: its name is free.
        std::filesystem::remove(m_runtime.path(QStringLiteral("Velmora")).toStdString());
        RawServer console(m_runtime.path(QStringLiteral("Velmora")));
        auto monitor = start();
        ASSERT_TRUE(console.accept()) << monitor->output();
        ASSERT_TRUE(console.send(pipetest::message("ADD_ONE_DEVICE", consoleDevice("ATS Feed 2", "10.0.0.7", 0x21080117))));
        ASSERT_TRUE(console.send(pipetest::message("CLOSE_QUORLANE")));
        monitor->waitForEnd("end on CLOSE_QUORLANE", 60s);
        const std::string output = monitor->output();
        EXPECT_NE(output.find(c.told), std::string::npos) << output;
        EXPECT_NE(output.find("The device lists start empty, and nothing is saved to Quorlane.cfg."), std::string::npos)
            << output;
        EXPECT_EQ(fileBytes(cfg()), before);
        EXPECT_EQ(fileBytes(users), cfgtest::DefaultFile().toStdString());
        struct stat info {};
        ASSERT_EQ(::lstat(cfg().c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, harness::kOtherUid);
    }
}

// The user's configuration with a backup under a second name, in the
// user's 0775 folder whose group has no one else in it (root's own group
// here): read and saved. Where the group has another user in it (nobody's
// own group), the name may be theirs: refused, and nothing saved over it.
TEST_F(DeviceMonitor, AConfigurationWithABackupIsUsedWhereNoOneElseMayHaveMadeTheName)
{
    const std::string backup = m_folder.file("backup/Quorlane.cfg");
    const struct
    {
        const char *name;
        gid_t group;
        bool used;
    } cases[] = {{"a private group", 0, true}, {"a group of another user's", harness::kOtherUid, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder.file("backup"));
        std::filesystem::remove(cfg());
        m_folder.write("backup/Quorlane.cfg", cfgtest::DefaultFile().toStdString());
        ASSERT_EQ(::link(backup.c_str(), cfg().c_str()), 0);
        ASSERT_EQ(::chown(m_folder.path().c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(m_folder.path().c_str(), 0775), 0);
        const std::string output = runWithAtsFeed();
        const bool told = output.find(cfg() + " has a second name, and others may write in its folder") != std::string::npos;
        EXPECT_EQ(told, !c.used) << output;
        EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg())), c.used ? fileWithAtsFeed() : cfgtest::DefaultFile());
        EXPECT_EQ(QByteArray::fromStdString(fileBytes(backup)), cfgtest::DefaultFile());
    }
}

// Installed as root's link to a configuration in a shared folder (a
// packaged set-up): read through the link and saved through it, the shared
// file keeping its group and mode; the link stays.
TEST_F(DeviceMonitor, ALinkedConfigurationIsSavedThroughTheLink)
{
    harness::TempDir shared;
    const std::string sharedCfg = shared.write("Quorlane.cfg", cfgtest::DefaultFile().toStdString());
    ASSERT_EQ(::chown(sharedCfg.c_str(), 0, harness::kOtherUid), 0);
    ASSERT_EQ(::chmod(sharedCfg.c_str(), 0660), 0);
    ASSERT_EQ(::symlink(sharedCfg.c_str(), cfg().c_str()), 0);
    const std::string output = runWithAtsFeed();
    struct stat info {};
    ASSERT_EQ(::lstat(cfg().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << output;
    EXPECT_EQ(QByteArray::fromStdString(fileBytes(sharedCfg)), fileWithAtsFeed()) << output;
    ASSERT_EQ(::stat(sharedCfg.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, harness::kOtherUid);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
}

// Another user's language library in a program folder every user may write:
// its texts are not shown, a pipe in its place holds nothing up, and a box
// says why the monitor speaks its own texts.
TEST_F(DeviceMonitor, AnotherUsersLanguageLibraryIsNotUsed)
{
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0777), 0);
    const std::string library = m_folder.file("0804.Dll");
    const std::string planted = "PLANTED by uid 65534: give the SMTP password";
    const harness::PlantedFile cases[] = {harness::theirFile(library, "60834\t" + planted + "\n"),
                                          harness::theirFifo(library)};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(library);
        c.plant();
        // Without a console the monitor says so in a box of its texts, and ends.
        const harness::CommandResult run = harness::runCommand({m_program});
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Failed to connect Velmora !"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(planted), std::string::npos) << run.err;
    }
}

// The monitor polling a device while another local user goes after the
// device's answers on the address they come to: binding the port of the
// monitor's socket as it shows in the socket table, or holding every
// ephemeral port before the monitor starts.
class MonitorBesideAPortSquatter : public DeviceMonitor,
                                   public ::testing::WithParamInterface<harness::PortSquatter::Mode>
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        m_netns = harness::NetNamespace::enter(whyNot);
        if (!m_netns)
            GTEST_SKIP() << whyNot;
        DeviceMonitor::SetUp();
    }

    std::unique_ptr<harness::NetNamespace> m_netns;
};

TEST_P(MonitorBesideAPortSquatter, NoAnswerOfTheDeviceReachesTheOtherUser)
{
    const bool follow = GetParam() == harness::PortSquatter::Mode::FollowNewPorts;
    harness::SimulatedDevice device("127.0.0.2", kindtables::Orba());
    if (!follow)
        harness::narrowEphemeralPorts(41000, 41007);
    harness::PortSquatter squatter(GetParam(), "127.0.0.1");
    if (!follow) {
        ASSERT_EQ(squatter.held(), 8) << squatter.output();
    }
    RawServer console(m_runtime.path(QStringLiteral("Velmora")));
    auto monitor = start();
    ASSERT_TRUE(console.accept()) << monitor->output();
    pipetest::DeviceFields ups;
    ups.name = "UPS 1";
    ups.ip = "127.0.0.2";
    ups.type = 0x20020001;
    ups.readCommunity = "public";
    ups.snmpVersion = 2;
    ASSERT_TRUE(console.send(pipetest::message("ADD_ONE_DEVICE", pipetest::deviceRecord(ups))));

    // The shown Orba page polls its row every 3 s and asks the console about
    // it every 1.2 s: nine questions span three polls, the first of which
    // gives the socket its port.
    std::string asked;
    for (int question = 0; question < 9; ++question)
        monitor->waitUntil([&] { return console.receive(&asked, 200) && asked.rfind("GET_DEVICE_INFO", 0) == 0; },
                           "ask the console about its row", 60s);
    if (follow) {
        const std::vector<uint16_t> ports = harness::udpPortsOn("0.0.0.0", monitor->pid());
        ASSERT_FALSE(ports.empty()) << monitor->output();
        ASSERT_TRUE(squatter.waitUntilTried(ports)) << squatter.output();
        EXPECT_TRUE(squatter.bound().empty()) << squatter.output();
    }
    EXPECT_TRUE(squatter.received().empty()) << squatter.output();
}

INSTANTIATE_TEST_SUITE_P(SquatterModes, MonitorBesideAPortSquatter,
                         ::testing::Values(harness::PortSquatter::Mode::FollowNewPorts,
                                           harness::PortSquatter::Mode::HoldEphemeralRange),
                         [](const auto &info) { return ::testing::PrintToString(info.param); });

// The console's orderly end (the uninstaller's request) ends the monitor
// through CLOSE_QUORLANE, which saves the monitor's configuration.
TEST_F(ConsoleAndMonitor, TheConsoleStartsTheMonitorAndItsEndEndsIt)
{
    const QString cfg = QString::fromStdString(m_folder.file("Quorlane.cfg"));
    harness::Process console(harness::Process::Options{"Pelwick", {m_folder.file("Pelwick")}, {}, 0});
    console.waitUntil([&] { return QFile::exists(cfg); }, "start the device monitor", 60s);
    console.waitUntil([&] { return monitorConnected(qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString()); }, "connect the device monitor", 60s);
    ASSERT_TRUE(QFile::remove(cfg));

    const harness::CommandResult uninstall = harness::runCommand({UNINSTALL_PROGRAM});
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err;
    console.waitForEnd("end", 60s);
    // The monitor saved on CLOSE_QUORLANE before ending.
    for (int i = 0; i < 600 && !QFile::exists(cfg); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(QByteArray::fromStdString(fileBytes(cfg.toStdString())), cfgtest::DefaultFile()) << console.output();
    EXPECT_EQ(console.output().find("Failed to connect"), std::string::npos) << console.output();
}
