// What the console says at start of a log beside it that it cannot use, and
// that saying it holds nothing up: the box waits on a desktop while the
// console polls, takes traps, mails and ends when asked.
#include "ConsoleOnDesktopFixture.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "notify/EmailSettingsStore.h"
#include "platform/core/Registry.h"
#include "platform/core/UniqueFd.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/SmtpServer.h"
#include "tests/harness/TempDir.h"
#include "tests/support/MapFileBytes.h"
#include "tests/support/MapNodes.h"
#include "tests/support/UpsAlarmTrap.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t kWarning = 4;
// The storage server's status, which the poller asks every cycle.
const std::string kServerStatus = ".1.3.6.1.4.1.343.2.19.1.3.1.0.0";
const std::string kAlarmMessage = "The UPS is drawing power from the batteries.";

// A UTF-16LE log of the console as text.
std::string utf16Log(const std::string &path)
{
    const QByteArray bytes = QByteArray::fromStdString(harness::readFile(path));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2).toStdString();
}

// Whether a datagram reaches `socket` within `timeout`; the ones before are
// passed over.
bool askedAt(int socket, std::chrono::milliseconds timeout)
{
    char datagram[2048];
    while (::recv(socket, datagram, sizeof datagram, MSG_DONTWAIT) >= 0) {
    }
    pollfd wait {socket, POLLIN, 0};
    return ::poll(&wait, 1, int(timeout.count())) == 1;
}

// The console in a folder every user may write, where another user's trap
// log lies. Its default map holds the UPS "UPS-4" (127.0.0.2), which sends
// traps, and the storage server "NAS-1" (127.0.0.3), a real snmpd; every
// event is mailed to a mail server at 127.0.0.4.
class RefusedTrapLog : public ConsoleEndToEnd
{
protected:
    void SetUp() override
    {
        ConsoleEndToEnd::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(::chmod(m_folder.path().c_str(), 0777), 0);
        m_theirs = harness::theirFile(m_folder.file("kttrap.log"), "their lines");
        m_theirs.plant();

        Node ups = mapnodes::treeNode(NodeKind::Device, 11, 0, 1, "UPS-4", "127.0.0.2");
        Node nas = mapnodes::treeNode(NodeKind::StorageServer, 12, 0, 1, "NAS-1", "127.0.0.3");
        nas.m_access.edit().m_strReadCommunity = QStringLiteral("public");
        nas.m_access.edit().m_nSnmpVersion = 2;
        m_folder.write("NewMap.mapv4", mapbytes::map({ups, nas}).toStdString());
        m_nas = std::make_unique<harness::SimulatedDevice>("127.0.0.3", harness::OidTable{{kServerStatus, "string", "5"}});

        m_mail = std::make_unique<harness::SmtpServer>(harness::SmtpServer::Options{
            .address = "127.0.0.4", .tls = harness::SmtpServer::Tls::None, .auth = harness::SmtpServer::Auth::None});
        platform::HKEY key = 0;
        ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail"), &key),
                  platform::ERROR_SUCCESS);
        platform::RegCloseKey(key);
        EmailSettings mail;
        mail.server = QStringLiteral("127.0.0.4");
        mail.port = QStringLiteral("25");
        mail.senderName = QStringLiteral("Velmora Alarm");
        mail.senderAddress = QStringLiteral("alarm@velmora.test");
        ASSERT_TRUE(SaveEmailSettings(mail));
        RecvAccountSet ops;
        ops.m_strAddress = QStringLiteral("ops@example.com");
        ops.m_strSubject = QStringLiteral("UPS-");
        ops.m_cMinSeverity = 3;
        ops.m_nEnabled = 1;
        ASSERT_TRUE(SaveMailRecvList({ops}, LoadLangString(IDS_ENABLE), LoadLangString(IDS_DISABLE)));
    }

    void sendUpsAlarm()
    {
        harness::RunOptions options;
        options.env = {"SNMP_PERSISTENT_DIR=" + m_folder.path()};
        ASSERT_EQ(harness::runCommand(upsalarm::onBatteryTrap("127.0.0.2"), options).exitCode, 0);
    }

    harness::PlantedFile m_theirs;
    std::unique_ptr<harness::SimulatedDevice> m_nas;
    std::unique_ptr<harness::SmtpServer> m_mail;
};

// The same on a desktop, where the box waits for someone to answer it.
class RefusedTrapLogOnDesktop : public OnDesktop<RefusedTrapLog>
{
protected:
    // Started, with its main window and the box about the trap log up.
    void startWithTheBoxUp()
    {
        startConsole();
        m_console->waitUntil([&] { return windows().size() == 2; }, "show its main window and the box", 60s);
    }

    // The statuses the console sent the device monitor for `address`, within `timeout`.
    std::vector<std::string> statusesOf(const std::string &address, uint8_t status, std::chrono::milliseconds timeout)
    {
        const std::string wanted = pipetest::message("UPDATE_STATUS", pipetest::statusRecord(address, status));
        std::vector<std::string> found;
        const QDeadlineTimer deadline(timeout);
        std::string message;
        while (found.empty() && !deadline.hasExpired())
            if (m_monitor.receive(&message, 100) && message == wanted)
                found.push_back(message);
        return found;
    }
};

TEST_F(RefusedTrapLogOnDesktop, PollsTakesAndMailsTrapsAndEndsOnACloseRequestWhileTheBoxWaits)
{
    startWithTheBoxUp();

    // Polled: the server's change reaches the device monitor.
    m_nas->set(kServerStatus, "string", "4");
    EXPECT_EQ(statusesOf("127.0.0.3", kWarning, 30s).size(), 1u) << m_console->output();

    // Every trap sent meanwhile is taken and mailed.
    constexpr size_t kTraps = 5;
    for (size_t i = 0; i < kTraps; ++i)
        ASSERT_NO_FATAL_FAILURE(sendUpsAlarm());
    const std::vector<harness::SmtpServer::Mail> mails = m_mail->waitForMails(kTraps, 30s);
    ASSERT_EQ(mails.size(), kTraps) << m_mail->log() << m_console->output();
    for (const harness::SmtpServer::Mail &mail : mails)
        EXPECT_NE(mail.body.find(kAlarmMessage), std::string::npos) << mail.body;
    EXPECT_EQ(windows().size(), 2u) << "the box is still there, unanswered";
    // Said as before, in the system log too; their file is left as it was.
    EXPECT_NE(utf16Log(m_folder.file("system.log")).find(m_theirs.told), std::string::npos);
    EXPECT_EQ(harness::readFile(m_folder.file("kttrap.log")), "their lines");

    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    EXPECT_EQ(firstMessageButStatuses(5s), pipetest::message("CLOSE_QUORLANE")) << m_console->output();
    m_console->waitForEnd("end with the box up", 60s);
}

TEST_F(RefusedTrapLogOnDesktop, FileExitEndsTheConsoleWhileTheBoxWaits)
{
    startWithTheBoxUp();
    // The main window, the wider of the two, takes the menu's keys.
    const std::vector<unsigned long> shown = windows();
    ASSERT_EQ(shown.size(), 2u);
    const auto width = [&](unsigned long window) {
        const std::vector<int> place = m_desktop.geometry(window);
        return place.size() == 4 ? place[2] : 0;
    };
    const unsigned long main = width(shown[0]) > width(shown[1]) ? shown[0] : shown[1];
    ASSERT_EQ(m_desktop.xdotool({"windowactivate", "--sync", std::to_string(main)}).exitCode, 0);
    keys({"alt+f", "x"});

    EXPECT_EQ(firstMessageButStatuses(10s), pipetest::message("CLOSE_QUORLANE")) << m_console->output();
    m_console->waitForEnd("end with the box up", 60s);
}

// A user's console in a program folder shared as /tmp is (every user may
// make files there; only a file's owner, the folder's owner or root may
// remove one), where another user's trap log lies: its one box says who may
// remove it, as this user may not, and that statuses and outages go without
// it. The UPS's trap of a run on battery is still mailed, and their file
// takes nothing. Where the user may remove it (a folder without the sticky
// bit, or root's console), the box asks them to, as before.
TEST_F(RefusedTrapLog, ItsBoxSaysWhoMayRemoveItAndWhatGoesWithoutIt)
{
    constexpr uid_t kUser = 64000;
    std::filesystem::copy_file(UNINSTALL_PROGRAM, m_folder.file("UnInstall"));
    const std::string runtime = QFileInfo(m_runtime.path(QStringLiteral("Velmora"))).absolutePath().toStdString();
    // The settings, the runtime folder and the map are the runner's own.
    const auto giveTo = [&](uid_t user) {
        harness::runChecked({"chown", "-R", std::to_string(user) + ":" + std::to_string(user), m_folder.file("config"),
                             runtime, m_folder.file("NewMap.mapv4")});
    };
    // The trap ports, for a user in this network only.
    harness::runChecked({"sysctl", "-w", "net.ipv4.ip_unprivileged_port_start=0"});
    // Where the UPS's status file would be read: it hears the poller, and
    // answers nothing.
    const platform::UniqueFd upsStatusRead(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in status {};
    status.sin_family = AF_INET;
    status.sin_port = htons(69);
    status.sin_addr.s_addr = inet_addr("127.0.0.2");
    ASSERT_EQ(::bind(upsStatusRead.get(), reinterpret_cast<sockaddr *>(&status), sizeof status), 0);
    const std::string trapLog = m_folder.file("kttrap.log");
    const std::string removeIt = "Remove it, and the program makes a file of its own there.";
    const struct
    {
        const char *what;
        mode_t folderMode;
        bool asUser; // else as root
        std::string removal;
    } cases[] = {
        {"a user's console, sticky folder", 01777, true, "Only its owner, user nobody, or root may remove it."},
        {"a user's console, folder open to all", 0777, true, removeIt},
        {"root's console, sticky folder", 01777, false, removeIt},
    };
    size_t mailed = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(m_folder.path().c_str(), c.folderMode), 0);
        std::filesystem::remove(m_folder.file("system.log"));
        const uid_t runner = c.asUser ? kUser : 0;
        giveTo(runner);
        const std::vector<std::string> runAs = c.asUser ? harness::asUser(kUser, kUser, {}, {}) : std::vector<std::string>{};
        startConsole(runAs);
        // The map is open once the poller asks the UPS for its status file.
        ASSERT_TRUE(askedAt(upsStatusRead.get(), 30s)) << m_console->output();

        ASSERT_NO_FATAL_FAILURE(sendUpsAlarm());
        const std::vector<harness::SmtpServer::Mail> mails = m_mail->waitForMails(++mailed, 30s);
        ASSERT_EQ(mails.size(), mailed) << m_mail->log() << m_console->output();
        EXPECT_NE(mails.back().body.find(kAlarmMessage), std::string::npos) << mails.back().body;
        std::vector<std::string> uninstall = runAs;
        uninstall.push_back(m_folder.file("UnInstall"));
        ASSERT_EQ(harness::runCommand(uninstall).exitCode, 0);
        m_console->waitForEnd("end", 60s);

        const std::string box = "[Velmora] " + trapLog
            + " belongs to user nobody: the program does not use it, as that user may read and change it. " + c.removal
            + " While it is not used, device statuses follow neither the traps nor the outages the polls find: the "
              "program reads both back from its trap log.\n";
        EXPECT_EQ(harness::occurrences(m_console->output(), box), 1u) << m_console->output();
        EXPECT_EQ(harness::occurrences(m_console->output(), "kttrap.log"), 1u) << "one box, and no other word of it";
        EXPECT_EQ(harness::readFile(trapLog), "their lines");
    }
}

} // namespace

namespace {

// The user's own program folder, where a run as root left logs of root's,
// 0600: the user's console, on its way, cannot open them.
class RootsLogsInTheUsersFolder : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(::chmod(m_folder.path().c_str(), 0711), 0);
        m_home = m_folder.file("user");
        ASSERT_EQ(::mkdir(m_home.c_str(), 0755), 0);
        ASSERT_EQ(::chown(m_home.c_str(), harness::kOtherUid, harness::kOtherUid), 0);
        std::filesystem::copy_file(PELWICK_PROGRAM, m_home + "/Pelwick");
        for (const char *folder : {"/run", "/config"})
            harness::makeFolderAsOtherUser(m_home + folder);
        // The trap ports, for a user in this network only.
        harness::runChecked({"sysctl", "-w", "net.ipv4.ip_unprivileged_port_start=0"});
    }

    // Runs the user's console until it quits, half a second after its start.
    harness::CommandResult runAsTheUser()
    {
        harness::RunOptions options;
        options.timeout = 30s;
        options.env = {"XDG_RUNTIME_DIR=" + m_home + "/run", "XDG_CONFIG_HOME=" + m_home + "/config",
                       "QT_QPA_PLATFORM=offscreen", "VELMORA_MESSAGE_BOXES=stderr",
                       "VELMORA_GRAB_PNG=" + m_home + "/grab.png"};
        return harness::runCommand(harness::asOtherUser({m_home + "/Pelwick"}), options);
    }

    std::string rootsLog(const char *name) const
    {
        const std::string log = m_home + '/' + name;
        harness::writeFileAtomically(log, "\xFF\xFE");
        EXPECT_EQ(::chmod(log.c_str(), 0600), 0);
        return log;
    }

    harness::TempDir m_folder;
    std::string m_home;
};

// Each log that cannot be opened is told in a box of its own, and in the
// system log when that one can take it.
TEST_F(RootsLogsInTheUsersFolder, EachLogThatCannotBeOpenedIsToldAtStart)
{
    const auto told = [](const std::string &log) {
        return "[Velmora] " + log + " cannot be opened: Permission denied. The program writes nothing into it.";
    };
    const std::string trapLog = m_home + "/kttrap.log";
    const std::string systemLog = m_home + "/system.log";
    const struct
    {
        const char *name;
        std::vector<const char *> roots;
    } cases[] = {{"the trap log", {"kttrap.log"}}, {"both logs", {"kttrap.log", "system.log"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(trapLog);
        std::filesystem::remove(systemLog);
        for (const char *name : c.roots)
            rootsLog(name);

        const harness::CommandResult result = runAsTheUser();
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(harness::occurrences(result.err, told(trapLog)), 1u) << result.err;
        EXPECT_EQ(harness::readFile(trapLog), "\xFF\xFE");
        if (c.roots.size() == 2) {
            EXPECT_EQ(harness::occurrences(result.err, told(systemLog)), 1u) << result.err;
            EXPECT_EQ(harness::readFile(systemLog), "\xFF\xFE");
        } else {
            EXPECT_EQ(result.err.find(told(systemLog)), std::string::npos) << result.err;
            const std::string lines = utf16Log(systemLog);
            EXPECT_NE(lines.find(told(trapLog).substr(std::string("[Velmora] ").size())), std::string::npos) << lines;
            EXPECT_NE(lines.find("Velmora Start Up !!"), std::string::npos) << "the system log works: " << lines;
        }
    }
}

} // namespace
