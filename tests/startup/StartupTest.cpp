// Start-up of the real console in a private network, where port 162 is free.
#include "engine/UninstallWatchThread.h"
#include "platform/core/CloseRequest.h"
#include "platform/core/Registry.h"
#include "platform/core/ShowRequest.h"
#include "platform/core/UniqueFd.h"
#include "tests/harness/Desktop.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/RefusingControlGroup.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/ThreadHold.h"
#include "tests/harness/TimeScale.h"
#include "tests/snmplib/TrapBytes.h"
#include "tests/support/MapFileBytes.h"
#include "tests/support/MapNodes.h"

#include <QFile>
#include <QScopeGuard>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <linux/filter.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const std::string kPortMessage = "SNMP trap port is using,please close SNMP trap port then restart Velmora again !";

// A UDP socket on port 162 of one family, as another trap receiver holds it.
class PortHolder
{
public:
    explicit PortHolder(int family)
    {
        m_fd = socket(family, SOCK_DGRAM, 0);
        int bound = -1;
        if (family == AF_INET6) {
            const int on = 1;
            setsockopt(m_fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_any;
            address.sin6_port = htons(162);
            bound = bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(162);
            bound = bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        EXPECT_EQ(bound, 0) << "port 162 of family " << family;
    }
    ~PortHolder() { close(m_fd); }

private:
    int m_fd;
};

// The loopback port where forwarded IPv4 traps once went, held by a program
// of another user.
class ForwardPortHolder
{
public:
    ForwardPortHolder()
        : m_holder({"another user's UDP socket",
                    harness::asOtherUser({"/usr/bin/python3", "-c",
                                          "import signal, socket\n"
                                          "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                                          "s.bind(('127.0.0.1', 23130))\n"
                                          "signal.pause()\n"}),
                    {},
                    0})
    {
        m_holder.waitUntil([] { return harness::portIsBound(harness::Protocol::Udp, "127.0.0.1", 23130); },
                           "bind 127.0.0.1:23130");
    }

private:
    harness::Process m_holder;
};

class StartupTest : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        // Pelwick is copied, so what lies beside it is the test's choice.
        m_program = m_folder.file("Pelwick");
        std::filesystem::copy_file(PELWICK_PROGRAM, m_program);
        const std::string runtime = m_folder.file("run");
        mkdir(runtime.c_str(), 0700);
        // Set in this process, so the programs it starts and its own
        // listener meet in the same places.
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }

    // Waits until a console started here has finished its start-up and
    // receives IPv4 traps.
    static void waitUntilRunning(harness::Process &console)
    {
        const QString socket = ShowRequestSocketPath(QStringLiteral("Velmora"));
        console.waitUntil([&] { return QFile::exists(socket); }, "finish its start-up", 60s);
        console.waitUntil(
            [&] { return harness::portIsBound(harness::Protocol::Udp, "0.0.0.0", 162, 0, console.pid()); },
            "receive IPv4 traps", 60s);
    }

    // Runs Pelwick to its end; with `grab`, it quits on its own half a
    // second after start-up has finished.
    harness::CommandResult runPelwick(bool grab)
    {
        harness::RunOptions options;
        options.timeout = 30s;
        if (grab)
            options.env.push_back("VELMORA_GRAB_PNG=" + grabFile());
        return harness::runCommand({m_program}, options);
    }

    std::string grabFile() const { return m_folder.file("grab.png"); }

    // A console that ran on past start-up to its window, with no box.
    void expectStartedWithoutABox(const harness::CommandResult &result) const
    {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(std::filesystem::exists(grabFile())) << "no main window";
        EXPECT_EQ(result.err.find("[Velmora]"), std::string::npos) << result.err;
    }

    // Has the uninstaller ask a running console to close while its window
    // thread gets no CPU, as on a loaded machine: the console takes the
    // request, while the close that gives the trap ports up waits for the
    // window thread until the hold ends.
    static std::unique_ptr<harness::ThreadHold> holdAClosingConsole(harness::Process &console)
    {
        waitUntilRunning(console);
        EXPECT_TRUE(harness::pumpUntil([&] { return harness::hasThreadNamed(console.pid(), "close-watch"); }));
        auto window = std::make_unique<harness::ThreadHold>(console.pid());
        EXPECT_EQ(window->error(), "");
        EXPECT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
        EXPECT_TRUE(harness::pumpUntil([] { return consoleClosing(); })) << "the request was not taken";
        return window;
    }

    static bool consoleClosing()
    {
        platform::CloseRequestChannel::Status status;
        const auto channel = platform::CloseRequestChannel::open(&status);
        return channel && status == platform::CloseRequestChannel::Status::Ok && channel->closing();
    }

    // A tiny Quorlane beside the copied Pelwick that marks its start.
    std::string installMonitorScript()
    {
        const std::string mark = m_folder.file("quorlane-started");
        const std::string script = m_folder.file("Quorlane");
        QFile file(QString::fromStdString(script));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString("#!/bin/sh\ntouch '" + mark + "'\n"));
        file.close();
        chmod(script.c_str(), 0755);
        return mark;
    }

    harness::TempDir m_folder;
    std::string m_program;
};

} // namespace

TEST_F(StartupTest, SecondCopyShowsThePortMessageAsksTheRunningCopyToShowAndEnds)
{
    // The running copy's trap port and its window's listener.
    PortHolder v6(AF_INET6);
    PortHolder v4(AF_INET);
    int showRequests = 0;
    ShowRequestListener running(QStringLiteral("Velmora"), [&showRequests] { ++showRequests; });
    ASSERT_TRUE(running.isListening());

    const harness::CommandResult result = runPelwick(false);
    ASSERT_FALSE(result.timedOut);
    // Captioned with the program's name, not the file's.
    EXPECT_NE(result.err.find("[Velmora] " + kPortMessage), std::string::npos) << result.err;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(harness::pumpUntil([&] { return showRequests == 1; }));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("quorlane-started")));
}

TEST_F(StartupTest, AnotherTrapReceiverOnBothFamiliesKeepsTheConsoleFromStarting)
{
    const std::string mark = installMonitorScript();
    PortHolder v6(AF_INET6);
    PortHolder v4(AF_INET);
    const harness::CommandResult result = runPelwick(true);
    ASSERT_FALSE(result.timedOut);
    EXPECT_NE(result.err.find(kPortMessage), std::string::npos) << result.err;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(grabFile())) << "a main window was shown";
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the device monitor was started";
}

TEST_F(StartupTest, TheIPv4PortHeldAloneIsEnoughToKeepASecondCopyOut)
{
    // What a running copy with an IPv4 map holds.
    PortHolder v4(AF_INET);
    const harness::CommandResult result = runPelwick(true);
    ASSERT_FALSE(result.timedOut);
    EXPECT_NE(result.err.find(kPortMessage), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(grabFile()));
}

TEST_F(StartupTest, StartsSilentlyWhenOnlyTheIPv4PortCanBeBound)
{
    PortHolder v6(AF_INET6);
    const harness::CommandResult result = runPelwick(true);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(grabFile()));
    // The trap thread's own box about the IPv6 port comes 2 s after it
    // started, and a busy machine may still run the console then; start-up
    // itself shows nothing.
    EXPECT_EQ(harness::occurrences(result.err, "[Velmora]"),
              harness::occurrences(result.err, "[Velmora] Bind Error: The IPv6 Port 162 already be used"))
        << result.err;
}

TEST_F(StartupTest, StartsOnAHostWithIPv6Disabled)
{
    ASSERT_EQ(harness::runCommand({"sysctl", "-w", "net.ipv6.conf.all.disable_ipv6=1"}).exitCode, 0);
    const harness::CommandResult result = runPelwick(true);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(grabFile()));
    EXPECT_EQ(result.err.find(kPortMessage), std::string::npos) << result.err;
}

TEST_F(StartupTest, StartsTheDeviceMonitorFromItsOwnFolder)
{
    const std::string mark = installMonitorScript();
    const harness::CommandResult result = runPelwick(true);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(harness::pumpUntil([&] { return std::filesystem::exists(mark); }));
}

TEST_F(StartupTest, RunsOnWithoutTheDeviceMonitor)
{
    const harness::CommandResult result = runPelwick(true);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(grabFile()));
    EXPECT_EQ(result.err.find("[Velmora]"), std::string::npos) << result.err;
}

TEST_F(StartupTest, SecondConsoleEndsWhileTheFirstRunsOn)
{
    harness::Process first({"first Pelwick", {m_program}, {}, 0});
    waitUntilRunning(first);

    const harness::CommandResult second = runPelwick(false);
    ASSERT_FALSE(second.timedOut);
    EXPECT_NE(second.err.find(kPortMessage), std::string::npos) << second.err;
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(first.running());
}

TEST_F(StartupTest, AConsoleStartedWhileThePreviousOneClosesStarts)
{
    harness::Process first({"first Pelwick", {m_program}, {}, 0});
    waitUntilRunning(first);

    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    // The closing console is slow to end, as on a loaded machine: it holds
    // the trap ports a quarter of a second longer, while the new one starts.
    // (Longer leaves too little of the new one's wait to a test suite that
    // loads every core.)
    ASSERT_EQ(::kill(first.pid(), SIGSTOP), 0);
    std::thread resume([pid = first.pid()] {
        std::this_thread::sleep_for(250ms);
        ::kill(pid, SIGCONT);
    });
    // At once, as an installer that closes the console and starts the new one does.
    const harness::CommandResult second = runPelwick(true);
    resume.join();
    ASSERT_FALSE(second.timedOut);
    expectStartedWithoutABox(second);
    first.waitForEnd("end on the request");
}

TEST_F(StartupTest, AConsoleStartedAfterThePreviousOneTookTheRequestStarts)
{
    harness::Process first({"first Pelwick", {m_program}, {}, 0});
    const std::unique_ptr<harness::ThreadHold> window = holdAClosingConsole(first);
    ASSERT_FALSE(HasFailure());
    const std::string memory = platform::CloseRequestChannel::defaultNames().memory;
    ASSERT_TRUE(std::filesystem::exists(memory)) << "the request went before the trap port";

    // The old console goes on once the new one has looked at the request.
    const platform::UniqueFd opened(inotify_init1(IN_CLOEXEC));
    ASSERT_GE(inotify_add_watch(opened.get(), memory.c_str(), IN_OPEN), 0);
    std::thread resume([&window, &opened] {
        pollfd looked{opened.get(), POLLIN, 0};
        ::poll(&looked, 1, int(harness::stretched(10s).count()));
        window->release();
    });
    const harness::CommandResult second = runPelwick(true);
    resume.join();
    ASSERT_FALSE(second.timedOut);
    expectStartedWithoutABox(second);
    first.waitForEnd("end on the request");
    EXPECT_FALSE(CloseRequestPending(JoinCloseRequestMemory())) << "the request went with the process";
}

TEST_F(StartupTest, AnUnInstallRunDuringTheNewConsolesWaitClosesIt)
{
    harness::Process first({"first Pelwick", {m_program}, {}, 0});
    std::unique_ptr<harness::ThreadHold> window = holdAClosingConsole(first);
    ASSERT_FALSE(HasFailure());
    // The new console starts and waits for the closing one, its memory
    // already joined.
    harness::Process second({"second Pelwick", {m_program}, {}, 0});
    const std::string memory = platform::CloseRequestChannel::defaultNames().memory;
    ASSERT_TRUE(harness::pumpUntil([&] { return harness::hasFileOpen(second.pid(), memory); }));
    ASSERT_TRUE(second.running());
    // The uninstaller asks again, during that wait: meant for the new console.
    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    window.reset();
    first.waitForEnd("end on the first request");
    second.waitForEnd("end on the request made during its wait", 20s);
}

TEST_F(StartupTest, ARequestRepeatedWhileTheConsoleClosesLeavesNothingForLaterStartsToWaitFor)
{
    harness::Process first({"first Pelwick", {m_program}, {}, 0});
    std::unique_ptr<harness::ThreadHold> window = holdAClosingConsole(first);
    ASSERT_FALSE(HasFailure());
    // The user runs UnInstall once more while the first console closes,
    // then starts the next one.
    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    harness::Process second({"second Pelwick", {m_program}, {}, 0});
    const std::string memory = platform::CloseRequestChannel::defaultNames().memory;
    ASSERT_TRUE(harness::pumpUntil([&] { return harness::hasFileOpen(second.pid(), memory); }));
    window.reset();
    first.waitForEnd("end on the first request");
    waitUntilRunning(second);
    ASSERT_TRUE(harness::pumpUntil([&] { return harness::hasThreadNamed(second.pid(), "close-watch"); }));
    EXPECT_TRUE(harness::pumpUntil([] { return !CloseRequestPending(JoinCloseRequestMemory()); }))
        << "a later console would wait for a closing one that is not there";

    // A second copy of the running console ends with the port box; the
    // running one is not closed.
    const harness::CommandResult third = runPelwick(false);
    ASSERT_FALSE(third.timedOut);
    EXPECT_NE(third.err.find(kPortMessage), std::string::npos) << third.err;
    EXPECT_TRUE(second.running());
}

TEST_F(StartupTest, ABoxWithoutACaptionOfItsOwnIsCaptionedWithTheProgramsName)
{
    // The stored map opened at start is no map: its box has no caption of its own.
    const std::string map = m_folder.write("site.mapv4", "not a map at all");
    platform::HKEY key = 0;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\LoadMap"), &key),
              platform::ERROR_SUCCESS);
    for (const auto &[name, text] : {std::pair{QStringLiteral("EnableAutoLoad"), QStringLiteral("enable")},
                                     std::pair{QStringLiteral("MapFilePath"), QString::fromStdString(map)}})
        platform::RegSetValueEx(key, name, platform::REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()),
                                DWORD((text.size() + 1) * 2));
    platform::RegCloseKey(key);

    const harness::CommandResult result = runPelwick(true);
    ASSERT_FALSE(result.timedOut);
    EXPECT_NE(result.err.find("[Velmora] The Map File Format Error !"), std::string::npos) << result.err;
}

namespace {

// A UTF-16LE log of the console as text.
std::string utf16Log(const std::string &path)
{
    const QByteArray bytes = QByteArray::fromStdString(harness::readFile(path));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2).toStdString();
}

} // namespace

TEST_F(StartupTest, ADamagedDefaultMapIsNamedOnceInTheSystemLog)
{
    const std::string map = m_folder.file("NewMap.mapv4");
    const std::string said = map + " is not a map and was not opened.";
    const struct {
        const char *name;
        std::function<void()> make;
    } cases[] = {
        {"text", [&] { m_folder.write("NewMap.mapv4", "not a map at all"); }},
        {"cut short after the magic", [&] { m_folder.write("NewMap.mapv4", std::string("\x95\x56\x34\x12\xFF", 5)); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(map.c_str(), 0600), 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(map);
        std::filesystem::remove(m_folder.file("system.log"));
        c.make();
        const harness::CommandResult result = runPelwick(true);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(harness::occurrences(utf16Log(m_folder.file("system.log")), said), 1u)
            << utf16Log(m_folder.file("system.log"));
        EXPECT_EQ(result.err.find("[Velmora]"), std::string::npos) << "no box: " << result.err;
    }

    // No default map at all is the first start of every installation: nothing to say.
    std::filesystem::remove(map);
    std::filesystem::remove(m_folder.file("system.log"));
    ASSERT_EQ(runPelwick(true).exitCode, 0);
    EXPECT_EQ(utf16Log(m_folder.file("system.log")).find("is not a map"), std::string::npos);
}

// A program folder every user may write, where another user put a language
// library: neither its texts (the start-up line, every box) nor a pipe in
// its place reach root's console, which starts on its own texts and says
// why in a box and in the system log.
TEST_F(StartupTest, AnotherUsersLanguageLibraryIsNotUsed)
{
    ASSERT_EQ(chmod(m_folder.path().c_str(), 0777), 0);
    const std::string library = m_folder.file("0404.Dll");
    const std::string planted = "PLANTED by uid 65534: call 555-0100 and give the SMTP password";
    const harness::PlantedFile cases[] = {harness::theirFile(library, "60594\t" + planted + "\n"),
                                          harness::theirFifo(library)};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(library);
        std::filesystem::remove(m_folder.file("system.log"));
        c.plant();
        const harness::CommandResult result = runPelwick(true);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find("[Velmora] " + c.told), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(planted), std::string::npos) << result.err;
        const std::string systemLog = utf16Log(m_folder.file("system.log"));
        EXPECT_NE(systemLog.find(c.told), std::string::npos) << systemLog;
        EXPECT_EQ(systemLog.find(planted), std::string::npos) << systemLog;
    }
}

// Another user's default map in a program folder every user may write is
// not opened, so its devices are not polled; the system log says why.
TEST_F(StartupTest, AnotherUsersDefaultMapIsNotOpened)
{
    ASSERT_EQ(chmod(m_folder.path().c_str(), 0777), 0);
    const std::string map = m_folder.file("NewMap.mapv4");
    Node ups = mapnodes::treeNode(NodeKind::Device, 11, 0, 1, "UPS-4", "127.0.0.2");
    const std::string bytes = mapbytes::map({ups}).toStdString();
    const harness::PlantedFile theirs = harness::theirFile(map, bytes);
    theirs.plant();
    harness::Process console({"Pelwick", {m_program}, {}, 0});
    waitUntilRunning(console);
    // Told where the map would have been opened, so it was not.
    console.waitUntil([&] { return utf16Log(m_folder.file("system.log")).find(theirs.told) != std::string::npos; },
                      "tell of the default map", 60s);
    EXPECT_EQ(harness::readFile(map), bytes);
}

namespace {

// A console whose default map holds the UPS "UPS-4" at 127.0.0.2, and the
// device's alarm trap sent to the console's IPv4 trap port.
class StartupWithUpsMap : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (IsSkipped())
            return;
        Node ups = mapnodes::treeNode(NodeKind::Device, 11, 0, 1, "UPS-4", "127.0.0.2");
        m_folder.write("NewMap.mapv4", mapbytes::map({ups}).toStdString());
    }

    std::string trapLog() const { return utf16Log(m_folder.file("kttrap.log")); }

    // The map is open once its start-up record is written; the poller's
    // start writes one too, before or after it.
    void waitUntilTheMapIsOpen(harness::Process &console)
    {
        console.waitUntil([&] { return harness::occurrences(trapLog(), "^Velmora^Velmora^") == 2; }, "open the map", 60s);
    }

    void sendUpsAlarm()
    {
        harness::RunOptions options;
        options.env = {"SNMP_PERSISTENT_DIR=" + m_folder.path()};
        ASSERT_EQ(harness::runCommand({"snmptrap", "-m", "", "-M", "", "-v", "2c", "-c", "public",
                                       "--clientaddr=127.0.0.2", "127.0.0.1", "", "1.3.6.1.2.1.33.2.0.3",
                                       "1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7", "1.3.6.1.2.1.33.1.6.2.1.2.7", "o",
                                       "1.3.6.1.2.1.33.1.6.3.2"},
                                      options)
                      .exitCode,
                  0);
    }

    // The alarm's lines; the poller may add some of its own for the device.
    size_t loggedAlarms() const
    {
        return harness::occurrences(trapLog(), "^UPS-4^127.0.0.2^The UPS is drawing power from the batteries.^");
    }
};

} // namespace

TEST_F(StartupWithUpsMap, AnotherUsersSocketOnTheOldForwardingPortGetsNoTrapAndKeepsNoConsoleFromStarting)
{
    ForwardPortHolder taken;
    harness::Process console({"Pelwick", {m_program}, {}, 0});
    waitUntilRunning(console);
    waitUntilTheMapIsOpen(console);

    ASSERT_NO_FATAL_FAILURE(sendUpsAlarm());
    console.waitUntil([&] { return loggedAlarms() == 1; }, "log the device's trap");
    EXPECT_EQ(console.output().find("Bind Error"), std::string::npos) << console.output();
}

namespace {

// The fields of the line of the namespace's UDP port 162 of IPv4; none
// while no socket has it.
std::vector<std::string> ipv4TrapPortLine()
{
    std::istringstream table(harness::readFile("/proc/thread-self/net/udp"));
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string field; in >> field;)
            fields.push_back(field);
        if (fields.size() > 1 && fields[1] == "00000000:00A2")
            return fields;
    }
    return {};
}

// What the system has dropped at the namespace's UDP port 162 of IPv4.
uint64_t droppedAtIpv4TrapPort()
{
    const std::vector<std::string> fields = ipv4TrapPortLine();
    return fields.empty() ? 0 : std::stoull(fields.back());
}

// Whether datagrams wait at the port to be read.
bool datagramsWaitAtIpv4TrapPort()
{
    const std::vector<std::string> fields = ipv4TrapPortLine();
    return fields.size() > 4 && std::stoull(fields[4].substr(fields[4].find(':') + 1), nullptr, 16) != 0;
}

// A UDP counter of IPv4 of the namespace ("InDatagrams": the datagrams that
// its programs have read).
uint64_t udpCounter(const std::string &counter)
{
    std::istringstream table(harness::readFile("/proc/thread-self/net/snmp"));
    std::string names, values;
    while (std::getline(table, names) && std::getline(table, values)) {
        if (names.rfind("Udp:", 0) != 0)
            continue;
        std::istringstream name(names), value(values);
        std::string n, v;
        while (name >> n && value >> v)
            if (n == counter)
                return std::stoull(v);
    }
    return 0;
}

uint64_t udpDatagramsRead()
{
    return udpCounter("InDatagrams");
}

// The numbers of the system log's lines about traps lost at the port.
std::vector<uint64_t> lostTrapsLines(const std::string &systemLog)
{
    const std::string said = " IPv4 traps were lost at port 162: they came faster than they could be taken in.";
    std::vector<uint64_t> lines;
    for (size_t at = systemLog.find(said); at != std::string::npos; at = systemLog.find(said, at + 1)) {
        const size_t start = systemLog.rfind(',', at) + 1;
        lines.push_back(std::stoull(systemLog.substr(start, at - start)));
    }
    return lines;
}

// The number in the one such line; none when there is no such line, or more than one.
std::optional<uint64_t> lostTrapsSaid(const std::string &systemLog)
{
    const std::vector<uint64_t> lines = lostTrapsLines(systemLog);
    return lines.size() == 1 ? std::optional(lines.front()) : std::nullopt;
}

trapbytes::Bytes upsAlarm()
{
    using namespace trapbytes;
    return v2cTrap("public", "1.3.6.1.2.1.33.2.0.3",
                   {varbind("1.3.6.1.2.1.33.1.6.2.1.1.7", integer(7)),
                    varbind("1.3.6.1.2.1.33.1.6.2.1.2.7", oid("1.3.6.1.2.1.33.1.6.3.2"))});
}

sockaddr_in ipv4Address(const char *dotted, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, dotted, &address.sin_addr);
    return address;
}

// A UDP socket of a sender at `dotted`.
int ipv4Sender(const char *dotted)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in from = ipv4Address(dotted, 0);
    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr *>(&from), sizeof from), 0) << dotted;
    return s;
}

// Whether every thread of the process `pid` is stopped.
bool everyThreadStopped(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        // The state follows the name, which ends with the line's last ')'.
        const std::string stat = harness::readFile(task.path().string() + "/stat");
        const size_t name = stat.rfind(')');
        if (name == std::string::npos || stat.compare(name, 3, ") T") != 0)
            return false;
    }
    return true;
}

// Holds the console up (stopped, as a loaded machine may hold it) while the
// sender's traps fill its IPv4 trap port, until the system drops some there;
// `first` runs once the console is held, before the storm.
void stormWhileStopped(harness::Process &console, int sender, const trapbytes::Bytes &trap,
                       const std::function<void()> &first = {})
{
    const sockaddr_in to = ipv4Address("127.0.0.1", 162);
    const uint64_t droppedBefore = droppedAtIpv4TrapPort();
    ASSERT_EQ(kill(console.pid(), SIGSTOP), 0);
    auto resume = qScopeGuard([&console] { kill(console.pid(), SIGCONT); });
    // The stop reaches each of its threads after kill() returns: one that
    // still runs could read the port.
    console.waitUntil([&console] { return everyThreadStopped(console.pid()); }, "stop");
    if (first) {
        ASSERT_NO_FATAL_FAILURE(first());
    }
    for (size_t sent = 0; droppedAtIpv4TrapPort() == droppedBefore && sent < 2000000; sent += 1000)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(sendto(sender, trap.data(), trap.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to),
                      ssize_t(trap.size()));
    ASSERT_GT(droppedAtIpv4TrapPort(), droppedBefore);
}

} // namespace

// A console held up (stopped, as a loaded machine may hold it) while a storm
// fills its IPv4 trap port: the traps the system drops there are counted,
// and said in one line of the system log once the console has caught up.
TEST_F(StartupWithUpsMap, TrapsDroppedAtTheIPv4PortInAStormAreSaidInOneSystemLogLine)
{
    harness::Process console({"Pelwick", {m_program}, {}, 0});
    waitUntilRunning(console);
    waitUntilTheMapIsOpen(console);

    const int device = ipv4Sender("127.0.0.2");
    const auto closeDevice = qScopeGuard([device] { close(device); });

    // The console's trap listener is the one reader of UDP here.
    const uint64_t readBefore = udpDatagramsRead();
    ASSERT_NO_FATAL_FAILURE(stormWhileStopped(console, device, upsAlarm()));

    // Said once the port has fallen quiet, that is when the listener has
    // read all that the port kept.
    const std::string systemLog = m_folder.file("system.log");
    console.waitUntil([&] { return lostTrapsSaid(utf16Log(systemLog)).has_value(); }, "say the lost traps", 60s);
    const uint64_t lost = *lostTrapsSaid(utf16Log(systemLog));
    EXPECT_EQ(lost, droppedAtIpv4TrapPort());
    EXPECT_GT(lost, 0u);
    // What a sender this fast loses on the loopback before the port is
    // neither the port's nor the console's: the traps the port took count.
    const uint64_t taken = udpDatagramsRead() - readBefore;
    harness::pumpUntil([&] { return loggedAlarms() >= taken; }, 60s);
    EXPECT_EQ(loggedAlarms(), taken) << "every trap it took is logged";
    EXPECT_EQ(lostTrapsSaid(utf16Log(systemLog)), lost) << "one line";
}

// Storms that keep coming are said once a minute, with their sum: a line for
// the first, then one for the two that came within its minute.
TEST_F(StartupWithUpsMap, StormsThatKeepComingAreSaidOnceAMinuteWithTheirSum)
{
    harness::Process console({"Pelwick", {m_program}, {}, 0});
    waitUntilRunning(console);
    waitUntilTheMapIsOpen(console);
    // From no device of the map: the console has only the storms to take in.
    const int sender = ipv4Sender("127.0.0.3");
    const auto closeSender = qScopeGuard([sender] { close(sender); });
    const std::string systemLog = m_folder.file("system.log");
    auto said = [&] { return lostTrapsLines(utf16Log(systemLog)); };

    uint64_t firstStorm = 0;
    for (int storm = 0; storm < 3; ++storm) {
        ASSERT_NO_FATAL_FAILURE(stormWhileStopped(console, sender, upsAlarm()));
        if (storm == 0)
            firstStorm = droppedAtIpv4TrapPort();
        // The port falls quiet once the console has read all it kept.
        console.waitUntil([] { return !datagramsWaitAtIpv4TrapPort(); }, "read the storm", 60s);
        if (storm == 0)
            console.waitUntil([&] { return said().size() == 1; }, "say the first storm", 30s);
        else
            std::this_thread::sleep_for(1500ms);
    }

    const uint64_t dropped = droppedAtIpv4TrapPort();
    auto total = [&] {
        uint64_t sum = 0;
        for (const uint64_t lost : said())
            sum += lost;
        return sum;
    };
    console.waitUntil([&] { return total() == dropped; }, "say every storm's losses", 120s);
    EXPECT_EQ(said(), (std::vector<uint64_t>{firstStorm, dropped - firstStorm}));
}

namespace {

// The UDP datagram of `payload` from `from` to `to` with a checksum that is
// wrong (and not 0, which would mean none).
trapbytes::Bytes withWrongChecksum(const sockaddr_in &from, const sockaddr_in &to, const trapbytes::Bytes &payload)
{
    const uint16_t length = uint16_t(8 + payload.size());
    trapbytes::Bytes datagram = {uint8_t(ntohs(from.sin_port) >> 8), uint8_t(ntohs(from.sin_port)),
                                 uint8_t(ntohs(to.sin_port) >> 8),   uint8_t(ntohs(to.sin_port)),
                                 uint8_t(length >> 8),               uint8_t(length),
                                 0,                                  0};
    datagram.insert(datagram.end(), payload.begin(), payload.end());
    // The one's complement sum over the pseudo header and the datagram.
    uint32_t sum = 17 + length;
    for (const uint32_t address : {ntohl(from.sin_addr.s_addr), ntohl(to.sin_addr.s_addr)})
        sum += (address >> 16) + (address & 0xFFFF);
    for (size_t i = 0; i < datagram.size(); i += 2)
        sum += uint32_t(datagram[i] << 8) + (i + 1 < datagram.size() ? datagram[i + 1] : 0);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    const uint16_t right = uint16_t(~sum) ? uint16_t(~sum) : 0xFFFF;
    const uint16_t wrong = right == 0x1234 ? 0x4321 : 0x1234;
    datagram[6] = uint8_t(wrong >> 8);
    datagram[7] = uint8_t(wrong);
    return datagram;
}

} // namespace

// Datagrams that come damaged (a wrong UDP checksum) to the IPv4 trap port
// are dropped there by the system, which counts them at the port as it
// counts the traps it had no room for; but a damaged datagram is no trap:
// two every 1.5 s for 20 s from a device, among its sound alarms, bring no
// line about lost traps.
TEST_F(StartupWithUpsMap, DatagramsWithAWrongChecksumAtTheIPv4TrapPortAreNoLostTraps)
{
    // Over a link: the loopback does not check checksums.
    harness::PeerNamespace host(netns(), {"198.51.100.1/24"}, {"198.51.100.2/24"});
    Node ups = mapnodes::treeNode(NodeKind::Device, 11, 0, 1, "UPS-4", "198.51.100.2");
    m_folder.write("NewMap.mapv4", mapbytes::map({ups}).toStdString());
    harness::Process console({"Pelwick", {m_program}, {}, 0});
    waitUntilRunning(console);
    waitUntilTheMapIsOpen(console);

    const sockaddr_in from = ipv4Address("198.51.100.2", 40162);
    const sockaddr_in to = ipv4Address("198.51.100.1", 162);
    const trapbytes::Bytes alarm = upsAlarm();
    // The device's own alarm, damaged on the way: long enough, as a trap is,
    // for the system to check it only at the port's socket.
    const trapbytes::Bytes damaged = withWrongChecksum(from, to, alarm);
    const platform::UniqueFd rawSocket = host.socket(SOCK_RAW, IPPROTO_UDP);
    ASSERT_TRUE(rawSocket.valid());
    const int raw = rawSocket.get();
    const platform::UniqueFd soundSocket = host.socket(SOCK_DGRAM, 0);
    ASSERT_TRUE(soundSocket.valid());
    const int sound = soundSocket.get();
    ASSERT_EQ(bind(sound, reinterpret_cast<const sockaddr *>(&from), sizeof from), 0);
    auto send = [&](int socket, const trapbytes::Bytes &datagram) {
        ASSERT_EQ(sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                         sizeof to),
                  ssize_t(datagram.size()));
    };

    const uint64_t checksumErrorsBefore = udpCounter("InCsumErrors");
    constexpr size_t kRounds = 14;
    for (size_t round = 0; round < kRounds; ++round) {
        if (round > 0)
            std::this_thread::sleep_for(1500ms);
        ASSERT_NO_FATAL_FAILURE(send(raw, damaged));
        ASSERT_NO_FATAL_FAILURE(send(raw, damaged));
        ASSERT_NO_FATAL_FAILURE(send(sound, alarm));
    }
    const std::string logged = "^UPS-4^198.51.100.2^The UPS is drawing power from the batteries.^";
    console.waitUntil([&] { return harness::occurrences(trapLog(), logged) == kRounds; }, "log the sound alarms");
    // Past the quiet second after which losses are said.
    std::this_thread::sleep_for(2s);

    EXPECT_EQ(udpCounter("InCsumErrors") - checksumErrorsBefore, uint64_t(2 * kRounds));
    EXPECT_EQ(droppedAtIpv4TrapPort(), uint64_t(2 * kRounds)) << "the port's socket counts them as dropped";
    EXPECT_EQ(harness::occurrences(trapLog(), logged), kRounds) << "a damaged alarm is no event";
    const std::string systemLog = utf16Log(m_folder.file("system.log"));
    EXPECT_TRUE(lostTrapsLines(systemLog).empty()) << systemLog;
}

namespace {

// A console whose storms come from 127.0.0.3, no device of its map, so
// that it has only them to take in; and a host beyond a link (the loopback
// does not check checksums) that may send it damaged datagrams.
class StormsBesideOtherDrops : public StartupWithUpsMap
{
protected:
    void SetUp() override
    {
        StartupWithUpsMap::SetUp();
        if (IsSkipped())
            return;
        m_host.emplace(netns(), std::vector<std::string>{"198.51.100.1/24"},
                       std::vector<std::string>{"198.51.100.2/24"});
        m_console.emplace(harness::Process::Options{"Pelwick", consoleCommand(), {}, 0});
        waitUntilRunning(*m_console);
        waitUntilTheMapIsOpen(*m_console);
        m_sender.reset(ipv4Sender("127.0.0.3"));
        m_raw = m_host->socket(SOCK_RAW, IPPROTO_UDP);
        ASSERT_TRUE(m_raw.valid());
    }

    virtual std::vector<std::string> consoleCommand() const { return {m_program}; }

    // `count` copies of the alarm to `to`: damaged, from the host, or sound,
    // from the storms' sender.
    void sendAlarms(const sockaddr_in &to, bool damaged, size_t count)
    {
        const trapbytes::Bytes alarm =
            damaged ? withWrongChecksum(ipv4Address("198.51.100.2", 40162), to, upsAlarm()) : upsAlarm();
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(sendto(damaged ? m_raw.get() : m_sender.get(), alarm.data(), alarm.size(), 0,
                             reinterpret_cast<const sockaddr *>(&to), sizeof to),
                      ssize_t(alarm.size()));
    }

    // A storm while the console is held, after `first`; then the one line
    // that tells its losses, and what the system counted for want of room
    // meanwhile.
    void storm(const std::function<void()> &first, std::optional<uint64_t> &said, uint64_t &room)
    {
        const uint64_t roomBefore = udpCounter("RcvbufErrors");
        ASSERT_NO_FATAL_FAILURE(stormWhileStopped(*m_console, m_sender.get(), upsAlarm(), first));
        const std::string systemLog = m_folder.file("system.log");
        m_console->waitUntil([&] { return !lostTrapsLines(utf16Log(systemLog)).empty(); }, "say the lost traps",
                             60s);
        said = lostTrapsSaid(utf16Log(systemLog));
        room = udpCounter("RcvbufErrors") - roomBefore;
    }

    // Traps from the storms' sender, together faster than the console takes
    // them in, until the port has dropped 100000 while the console reads;
    // `meanwhile`, if any, over and over on a thread of its own.
    void stormWhileReading(const std::function<void()> &meanwhile = {})
    {
        std::vector<platform::UniqueFd> senders;
        for (int i = 0; i < 4; ++i)
            senders.emplace_back(ipv4Sender("127.0.0.3"));
        std::atomic<bool> enough = false;
        std::vector<std::thread> sending;
        for (const platform::UniqueFd &sender : senders)
            sending.emplace_back([&enough, fd = sender.get()] {
                const trapbytes::Bytes alarm = upsAlarm();
                const sockaddr_in to = ipv4Address("127.0.0.1", 162);
                while (!enough)
                    sendto(fd, alarm.data(), alarm.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
            });
        if (meanwhile)
            sending.emplace_back([&enough, &meanwhile] {
                while (!enough)
                    meanwhile();
            });
        const auto stopSending = qScopeGuard([&] {
            enough = true;
            for (std::thread &thread : sending)
                thread.join();
        });
        m_console->waitUntil([] { return droppedAtIpv4TrapPort() >= 100000; }, "drop traps in the storm", 60s);
    }

    std::optional<harness::PeerNamespace> m_host;
    std::optional<harness::Process> m_console;
    platform::UniqueFd m_sender;
    platform::UniqueFd m_raw;
};

// What else the namespace drops while a storm fills the IPv4 trap port, or
// a moment before it while the console runs: `count` copies of the alarm to
// `to`:`port`, damaged or not.
struct OtherDrops
{
    const char *name;
    const char *to;
    uint16_t port;
    bool damaged;
    size_t count;
    bool beforeTheStorm = false;
};

void PrintTo(const OtherDrops &drops, std::ostream *out)
{
    *out << drops.name;
}

// 5000: the port of a socket whose filter refuses every datagram.
const OtherDrops kOtherDrops[] = {
    {"DamagedAtAClosedPort", "198.51.100.1", 9, true, 200000},
    {"DamagedAtAClosedPortBeforeTheStorm", "198.51.100.1", 9, true, 200000, true},
    {"RefusedByAnotherSocketsFilter", "127.0.0.1", 5000, false, 200000},
    {"DamagedAtTheTrapPort", "198.51.100.1", 162, true, 100},
};

class StormBesideOtherDropsOfAKind : public StormsBesideOtherDrops, public ::testing::WithParamInterface<OtherDrops>
{
};

// A socket at 127.0.0.1:`port` whose filter refuses every datagram, as
// another program may set one.
int refusingSocket(uint16_t port)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sock_filter refuse = {BPF_RET | BPF_K, 0, 0, 0};
    const sock_fprog program = {1, &refuse};
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program), 0);
    const sockaddr_in at = ipv4Address("127.0.0.1", port);
    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr *>(&at), sizeof at), 0);
    return s;
}

// Another program's socket at `at`, small and not read.
int unreadSocket(const sockaddr_in &at)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int small = 4096;
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr *>(&at), sizeof at), 0);
    return s;
}

} // namespace

// The line tells the traps the system dropped at the port for want of room,
// whatever else it drops meanwhile: damaged datagrams at a port where no one
// listens, or datagrams another socket's filter refuses, take nothing off
// it, though they outnumber the storm's losses; damaged datagrams at the
// trap port itself, which the port's socket counts among its drops, add
// nothing to it. The system's counters agree, so the count is exact.
TEST_P(StormBesideOtherDropsOfAKind, TheLineCountsTheTrapsDroppedForWantOfRoomAlone)
{
    const OtherDrops &other = GetParam();
    const platform::UniqueFd refusing(refusingSocket(5000));
    const uint64_t errorsBefore = udpCounter("InErrors"), checksumBefore = udpCounter("InCsumErrors");
    const auto others = [&] { sendAlarms(ipv4Address(other.to, other.port), other.damaged, other.count); };
    if (other.beforeTheStorm) {
        ASSERT_NO_FATAL_FAILURE(others());
    }
    std::optional<uint64_t> said;
    uint64_t room = 0;
    ASSERT_NO_FATAL_FAILURE(storm(other.beforeTheStorm ? std::function<void()>() : others, said, room));

    const uint64_t otherErrors = udpCounter("InErrors") - errorsBefore - room;
    const uint64_t damagedAtThePort = other.damaged && other.port == 162 ? other.count : 0;
    EXPECT_EQ(otherErrors, other.count);
    EXPECT_EQ(udpCounter("InCsumErrors") - checksumBefore, other.damaged ? other.count : 0);
    EXPECT_GT(room, 0u);
    if (!damagedAtThePort) {
        EXPECT_GT(otherErrors, room) << "more dropped elsewhere than at the port";
    }
    EXPECT_EQ(droppedAtIpv4TrapPort(), room + damagedAtThePort);
    EXPECT_EQ(said, room);
}

INSTANTIATE_TEST_SUITE_P(Startup, StormBesideOtherDropsOfAKind, ::testing::ValuesIn(kOtherDrops),
                         [](const ::testing::TestParamInfo<OtherDrops> &info) { return std::string(info.param.name); });

// Damaged datagrams at the trap port are no lost traps though another
// socket ran out of room before they came, and a storm after them is told
// alone.
TEST_F(StormsBesideOtherDrops, DamagedDatagramsAfterAnotherSocketRanOutOfRoomAddNothingToAStorm)
{
    const sockaddr_in slowPort = ipv4Address("127.0.0.1", 5001);
    const platform::UniqueFd slow(unreadSocket(slowPort));
    const uint64_t roomBefore = udpCounter("RcvbufErrors");
    ASSERT_NO_FATAL_FAILURE(sendAlarms(slowPort, false, 1000));
    ASSERT_GT(udpCounter("RcvbufErrors") - roomBefore, 100u);

    // A second later, a trap of the device.
    std::this_thread::sleep_for(1100ms);
    ASSERT_NO_FATAL_FAILURE(sendUpsAlarm());
    m_console->waitUntil([&] { return loggedAlarms() == 1; }, "log the device's trap");
    constexpr size_t kDamaged = 100;
    ASSERT_NO_FATAL_FAILURE(sendAlarms(ipv4Address("198.51.100.1", 162), true, kDamaged));
    m_console->waitUntil([] { return droppedAtIpv4TrapPort() == kDamaged; }, "take the damaged datagrams");

    std::optional<uint64_t> said;
    uint64_t room = 0;
    ASSERT_NO_FATAL_FAILURE(storm({}, said, room));
    EXPECT_EQ(droppedAtIpv4TrapPort(), kDamaged + room);
    EXPECT_EQ(said, room);
}

// Storms a fraction of a second to more than a second apart lose nothing in
// the line: after the first storm's line, the next ones wait for their
// minute, and the console's stop tells all of them.
TEST_F(StormsBesideOtherDrops, StormsAroundTheConsolesLooksAreToldInFullByItsStop)
{
    std::optional<uint64_t> said;
    uint64_t room = 0;
    ASSERT_NO_FATAL_FAILURE(storm({}, said, room));
    ASSERT_EQ(said, droppedAtIpv4TrapPort());
    for (const auto gap : {400ms, 1000ms, 1500ms}) {
        m_console->waitUntil([] { return !datagramsWaitAtIpv4TrapPort(); }, "read the storm", 60s);
        std::this_thread::sleep_for(gap);
        ASSERT_NO_FATAL_FAILURE(stormWhileStopped(*m_console, m_sender.get(), upsAlarm()));
    }
    m_console->waitUntil([] { return !datagramsWaitAtIpv4TrapPort(); }, "read the storm", 60s);
    const uint64_t dropped = droppedAtIpv4TrapPort();
    const std::string systemLog = m_folder.file("system.log");
    ASSERT_EQ(lostTrapsLines(utf16Log(systemLog)).size(), 1u) << "the next line waits for its minute";

    m_console->stop();
    const std::vector<uint64_t> lines = lostTrapsLines(utf16Log(systemLog));
    EXPECT_EQ(lines, (std::vector<uint64_t>{*said, dropped - *said}));
}

// A storm that the console falls behind while it reads, rather than while
// it is held: the port drops traps while the console takes others in, and
// the line tells every one it dropped.
TEST_F(StormsBesideOtherDrops, AStormTheConsoleFallsBehindWhileItReadsIsToldInFull)
{
    const uint64_t readBefore = udpDatagramsRead();
    ASSERT_NO_FATAL_FAILURE(stormWhileReading());
    ASSERT_GT(udpDatagramsRead() - readBefore, 0u) << "the console read in the storm";

    const std::string systemLog = m_folder.file("system.log");
    m_console->waitUntil([&] { return !lostTrapsLines(utf16Log(systemLog)).empty(); }, "say the lost traps", 60s);
    EXPECT_EQ(lostTrapsSaid(utf16Log(systemLog)), droppedAtIpv4TrapPort());
}

namespace {

// Damaged datagrams from the host on the link that the system counts as
// they come, before any socket has them: at a port where no one listens, or
// at the trap port when too short for the system to leave their checksum to
// the port's reader. `kept`: the bytes of the alarm they hold.
struct DamagedAsTheyCome
{
    const char *name;
    uint16_t port;
    size_t kept;
};

void PrintTo(const DamagedAsTheyCome &damaged, std::ostream *out)
{
    *out << damaged.name;
}

const DamagedAsTheyCome kDamagedAsTheyCome[] = {
    {"AtAClosedPort", 9, SIZE_MAX},
    {"ShortAtTheTrapPort", 162, 20},
};

class DamagedWhileTheConsoleFallsBehind : public StormsBesideOtherDrops,
                                          public ::testing::WithParamInterface<DamagedAsTheyCome>
{
};

} // namespace

// Damaged datagrams that come while the console falls behind a storm as it
// reads take nothing off the line: it tells every trap the port dropped,
// all of them for want of room.
TEST_P(DamagedWhileTheConsoleFallsBehind, TakeNothingOffTheLine)
{
    const DamagedAsTheyCome &damaged = GetParam();
    const sockaddr_in to = ipv4Address("198.51.100.1", damaged.port);
    const trapbytes::Bytes alarm = upsAlarm();
    const trapbytes::Bytes datagram = withWrongChecksum(
        ipv4Address("198.51.100.2", 40162), to,
        trapbytes::Bytes(alarm.begin(), alarm.begin() + ptrdiff_t(std::min(damaged.kept, alarm.size()))));
    const uint64_t roomBefore = udpCounter("RcvbufErrors"), checksumBefore = udpCounter("InCsumErrors");
    ASSERT_NO_FATAL_FAILURE(stormWhileReading([&] {
        sendto(m_raw.get(), datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    }));

    const std::string systemLog = m_folder.file("system.log");
    m_console->waitUntil([&] { return !lostTrapsLines(utf16Log(systemLog)).empty(); }, "say the lost traps", 60s);
    EXPECT_GT(udpCounter("InCsumErrors") - checksumBefore, 0u);
    EXPECT_EQ(droppedAtIpv4TrapPort(), udpCounter("RcvbufErrors") - roomBefore) << "all for want of room";
    EXPECT_EQ(lostTrapsSaid(utf16Log(systemLog)), droppedAtIpv4TrapPort());
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedWhileTheConsoleFallsBehind, ::testing::ValuesIn(kDamagedAsTheyCome),
                         [](const ::testing::TestParamInfo<DamagedAsTheyCome> &info) {
                             return std::string(info.param.name);
                         });

namespace {

// What refuses the host's traps at the trap port: the namespace's IPsec
// policy, which wants them protected, or a filter on the console's control
// group, as a service manager sets one to keep a program to the peers it
// names.
enum class Refuser { IpsecPolicy, ControlGroupFilter };

struct RefusedAtThePort
{
    const char *name;
    Refuser refuser;
    // Whether another program's socket runs out of room meanwhile.
    bool besideAnOverflow = false;
};

void PrintTo(const RefusedAtThePort &refused, std::ostream *out)
{
    *out << refused.name;
}

const RefusedAtThePort kRefusedAtThePort[] = {
    {"ByAnIpsecPolicy", Refuser::IpsecPolicy},
    {"ByAFilterOnTheConsolesControlGroup", Refuser::ControlGroupFilter},
    {"ByAnIpsecPolicyWhileAnotherSocketRunsOutOfRoom", Refuser::IpsecPolicy, true},
};

class TrapsRefusedAtThePort : public StormsBesideOtherDrops, public ::testing::WithParamInterface<RefusedAtThePort>
{
protected:
    void SetUp() override
    {
        if (GetParam().refuser == Refuser::ControlGroupFilter) {
            std::string whyNot;
            m_group.emplace("198.51.100.2", whyNot);
            if (!m_group->valid())
                GTEST_SKIP() << whyNot;
        }
        StormsBesideOtherDrops::SetUp();
        if (IsSkipped())
            return;
        if (GetParam().refuser == Refuser::IpsecPolicy)
            netns().ip({"xfrm", "policy", "add", "src", "198.51.100.2/32", "dst", "0.0.0.0/0", "proto", "udp",
                        "dport", "162", "dir", "in", "action", "block"});
    }

    // The group goes once the console has.
    void TearDown() override
    {
        m_console.reset();
        StormsBesideOtherDrops::TearDown();
    }

    std::vector<std::string> consoleCommand() const override
    {
        return m_group ? m_group->joinAndRun({m_program}) : StormsBesideOtherDrops::consoleCommand();
    }

    std::optional<harness::RefusingControlGroup> m_group;
};

} // namespace

// Traps the system refuses at the trap port, though it counts them among the
// port's drops, were not lost for want of room, whatever another socket
// drops for want of room meanwhile: no line tells of them, not even the one
// the console's stop gives for what is left.
TEST_P(TrapsRefusedAtThePort, AreNoLostTraps)
{
    const sockaddr_in from = ipv4Address("198.51.100.2", 40162);
    const platform::UniqueFd host = m_host->socket(SOCK_DGRAM, 0);
    ASSERT_EQ(bind(host.get(), reinterpret_cast<const sockaddr *>(&from), sizeof from), 0);
    const uint64_t roomBefore = udpCounter("RcvbufErrors"), checksumBefore = udpCounter("InCsumErrors");
    constexpr size_t kRefused = 100;
    const sockaddr_in to = ipv4Address("198.51.100.1", 162);
    const trapbytes::Bytes alarm = upsAlarm();
    for (size_t i = 0; i < kRefused; ++i)
        ASSERT_EQ(sendto(host.get(), alarm.data(), alarm.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                         sizeof to),
                  ssize_t(alarm.size()));
    m_console->waitUntil([] { return droppedAtIpv4TrapPort() == kRefused; }, "have the host's traps refused");
    const sockaddr_in slowPort = ipv4Address("127.0.0.1", 5001);
    const platform::UniqueFd slow(GetParam().besideAnOverflow ? unreadSocket(slowPort) : -1);
    if (slow.valid()) {
        ASSERT_NO_FATAL_FAILURE(sendAlarms(slowPort, false, 1000));
        ASSERT_GT(udpCounter("RcvbufErrors") - roomBefore, kRefused) << "the other socket ran out of room";
    }
    ASSERT_NO_FATAL_FAILURE(sendUpsAlarm());
    m_console->waitUntil([&] { return loggedAlarms() == 1; }, "log the device's trap");
    if (!slow.valid()) {
        EXPECT_EQ(udpCounter("RcvbufErrors") - roomBefore, 0u) << "none for want of room";
    }
    EXPECT_EQ(udpCounter("InCsumErrors") - checksumBefore, 0u) << "none damaged";

    m_console->stop();
    const std::string systemLog = utf16Log(m_folder.file("system.log"));
    EXPECT_TRUE(lostTrapsLines(systemLog).empty()) << systemLog;
}

INSTANTIATE_TEST_SUITE_P(Startup, TrapsRefusedAtThePort, ::testing::ValuesIn(kRefusedAtThePort),
                         [](const ::testing::TestParamInfo<RefusedAtThePort> &info) {
                             return std::string(info.param.name);
                         });

namespace {

// Damaged datagrams at the trap port while another program's socket runs
// out of room: `rounds` times, `between` apart, `damaged` datagrams at the
// port and, `after` them, `others` datagrams at the other socket, all from
// the host on the link; to a console of another user, granted the trap
// ports' capability alone (its port no larger than the system's cap), or
// of the superuser.
struct DamagedBesideAnOverflow
{
    const char *name;
    size_t rounds;
    size_t damaged;
    size_t others;
    std::chrono::milliseconds after;
    std::chrono::milliseconds between;
    bool anotherUsers = false;
};

void PrintTo(const DamagedBesideAnOverflow &drops, std::ostream *out)
{
    *out << drops.name;
}

const DamagedBesideAnOverflow kDamagedBesideAnOverflow[] = {
    // A sender on the link makes both happen at once.
    {"AtOnce", 1, 1000, 1000, 0ms, 0ms},
    // A link that damages a trap now and then, and a busy program beside the
    // console that falls behind now and then.
    {"NowAndThen", 12, 1, 20, 500ms, 3000ms},
    {"NowAndThenToAnotherUsersConsole", 3, 1, 20, 500ms, 1500ms, true},
};

class DamagedAtTheTrapPortBesideAnOverflow : public StormsBesideOtherDrops,
                                             public ::testing::WithParamInterface<DamagedBesideAnOverflow>
{
protected:
    void SetUp() override
    {
        if (GetParam().anotherUsers && harness::runCommand({"sh", "-c", "command -v setcap"}).exitCode != 0)
            GTEST_SKIP() << "setcap (libcap2-bin) is not installed";
        StormsBesideOtherDrops::SetUp();
    }

    std::vector<std::string> consoleCommand() const override
    {
        if (!GetParam().anotherUsers)
            return StormsBesideOtherDrops::consoleCommand();
        // Its folder, where it writes its logs, is the other user's; the
        // owner's change clears the program's capability, so it comes last.
        for (const auto &entry : std::filesystem::recursive_directory_iterator(m_folder.path()))
            EXPECT_EQ(lchown(entry.path().c_str(), harness::kOtherUid, harness::kOtherUid), 0) << entry.path();
        EXPECT_EQ(chown(m_folder.path().c_str(), harness::kOtherUid, harness::kOtherUid), 0);
        const harness::CommandResult granted =
            harness::runCommand({"setcap", "cap_net_bind_service=+ep", m_program});
        EXPECT_EQ(granted.exitCode, 0) << granted.err;
        return harness::asOtherUser({m_program});
    }
};

} // namespace

// Damaged datagrams at the trap port are no lost traps, whatever another
// socket drops for want of room meanwhile.
TEST_P(DamagedAtTheTrapPortBesideAnOverflow, GiveNoLine)
{
    const DamagedBesideAnOverflow &drops = GetParam();
    const platform::UniqueFd slow(unreadSocket(ipv4Address("198.51.100.1", 5001)));
    const platform::UniqueFd other = m_host->socket(SOCK_DGRAM, 0);
    ASSERT_TRUE(other.valid());
    const sockaddr_in toSlow = ipv4Address("198.51.100.1", 5001);
    const trapbytes::Bytes alarm = upsAlarm();

    const uint64_t roomBefore = udpCounter("RcvbufErrors");
    for (size_t round = 0; round < drops.rounds; ++round) {
        if (round > 0)
            std::this_thread::sleep_for(drops.between - drops.after);
        ASSERT_NO_FATAL_FAILURE(sendAlarms(ipv4Address("198.51.100.1", 162), true, drops.damaged));
        std::this_thread::sleep_for(drops.after);
        for (size_t i = 0; i < drops.others; ++i)
            ASSERT_EQ(sendto(other.get(), alarm.data(), alarm.size(), 0, reinterpret_cast<const sockaddr *>(&toSlow),
                             sizeof toSlow),
                      ssize_t(alarm.size()));
    }
    const uint64_t damaged = drops.rounds * drops.damaged;
    m_console->waitUntil([&] { return droppedAtIpv4TrapPort() == damaged; }, "take the damaged datagrams");
    ASSERT_GT(udpCounter("RcvbufErrors") - roomBefore, drops.rounds) << "the other socket ran out of room";
    ASSERT_NO_FATAL_FAILURE(sendUpsAlarm());
    m_console->waitUntil([&] { return loggedAlarms() == 1; }, "log the device's trap");
    // Past the quiet second after which losses are said.
    std::this_thread::sleep_for(2s);

    const std::string systemLog = utf16Log(m_folder.file("system.log"));
    EXPECT_TRUE(lostTrapsLines(systemLog).empty()) << systemLog;
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedAtTheTrapPortBesideAnOverflow, ::testing::ValuesIn(kDamagedBesideAnOverflow),
                         [](const ::testing::TestParamInfo<DamagedBesideAnOverflow> &info) {
                             return std::string(info.param.name);
                         });

namespace {

// Another program holds [::]:162: the console says so in a box, on a real
// desktop, and no one answers it.
class StartupWithIpv6PortHeld : public StartupWithUpsMap
{
protected:
    void SetUp() override
    {
        StartupWithUpsMap::SetUp();
        if (IsSkipped())
            return;
        std::string whyNot;
        if (!m_desktop.start(whyNot))
            GTEST_SKIP() << whyNot;
        m_desktop.showProgramsHere();
        m_v6 = std::make_unique<PortHolder>(AF_INET6);
    }

    // The console's windows on the screen: its main window, and the box.
    size_t windowsOf(harness::Process &console) const
    {
        return m_desktop.visibleWindows("--pid", std::to_string(console.pid())).size();
    }

    harness::Desktop m_desktop;
    std::unique_ptr<PortHolder> m_v6;
};

} // namespace

TEST_F(StartupWithIpv6PortHeld, IPv4TrapsAreLoggedWhileTheBoxAboutTheIPv6PortWaitsForTheUser)
{
    harness::Process console({"Pelwick", {m_program}, {}, 0});
    waitUntilRunning(console);
    waitUntilTheMapIsOpen(console);
    console.waitUntil([&] { return windowsOf(console) == 2; }, "show the IPv6 port's box", 60s);

    for (size_t sent = 1; sent <= 3; ++sent) {
        ASSERT_NO_FATAL_FAILURE(sendUpsAlarm());
        console.waitUntil([&] { return loggedAlarms() == sent; }, "log the device's trap while the box is up");
    }
    EXPECT_EQ(windowsOf(console), 2u) << "the box is still there, unanswered";
}

namespace {

// The capability lines of a process's status: "CapEff" to its hex mask.
std::map<std::string, std::string> capabilityLines(const std::string &status)
{
    std::map<std::string, std::string> lines;
    std::istringstream in(status);
    std::string name, mask;
    while (in >> name >> mask)
        if (name.rfind("Cap", 0) == 0)
            lines[name.substr(0, name.size() - 1)] = mask;
    return lines;
}

} // namespace

// The program file granted the capability for the trap ports, run by
// another user who names a style plugin of their own.
TEST_F(StartupTest, AConsoleGrantedThePortCapabilityKeepsNoneForThePluginsItLoads)
{
    if (harness::runCommand({"sh", "-c", "command -v setcap"}).exitCode != 0)
        GTEST_SKIP() << "setcap (libcap2-bin) is not installed";
    // The other user's own folder, with the program copied in by root.
    ASSERT_EQ(chmod(m_folder.path().c_str(), 0711), 0);
    const std::string home = m_folder.file("other");
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(chown(home.c_str(), harness::kOtherUid, harness::kOtherUid), 0);
    const std::string program = home + "/Pelwick";
    std::filesystem::copy_file(PELWICK_PROGRAM, program);
    const harness::CommandResult granted = harness::runCommand({"setcap", "cap_net_bind_service=+ep", program});
    ASSERT_EQ(granted.exitCode, 0) << granted.err;
    std::filesystem::create_directories(home + "/plugins/styles");
    std::filesystem::copy_file(CAPABILITY_STYLE_PLUGIN, home + "/plugins/styles/libcapstyle.so");
    for (const char *folder : {"/run", "/config"})
        harness::makeFolderAsOtherUser(home + folder);
    const std::string record = home + "/capabilities";
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(home + "/run"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/config"));
    qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(home + "/plugins"));
    qputenv("QT_STYLE_OVERRIDE", "capstyle");
    qputenv("CAPABILITY_STYLE_RECORD", QByteArray::fromStdString(record));

    harness::Process console({"Pelwick of another user", harness::asOtherUser({program}), {}, 0});
    console.waitUntil([&] { return harness::readFile(record).find("CapAmb") != std::string::npos; },
                      "load the style plugin", 60s);
    const std::map<std::string, std::string> plugin = capabilityLines(harness::readFile(record));
    for (const char *set : {"CapInh", "CapPrm", "CapEff", "CapAmb"}) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(plugin.count(set));
        EXPECT_EQ(plugin.at(set), "0000000000000000");
    }
    // The ports it needed the capability for are its own all the same.
    console.waitUntil(
        [&] {
            return harness::portIsBound(harness::Protocol::Udp, "0.0.0.0", 162, 0, console.pid())
                   && harness::portIsBound(harness::Protocol::Udp, "::", 162, 0, console.pid());
        },
        "hold the trap ports of both families", 60s);
}

namespace {

// The memory the console's IPv4 trap port is charged with, and its most.
std::pair<uint64_t, uint64_t> ipv4TrapPortMemory()
{
    const std::string out = harness::runChecked({"ss", "-4uamnH", "sport = :162"});
    const size_t at = out.find("skmem:(r");
    if (at == std::string::npos)
        return {0, 0};
    unsigned long long charged = 0, limit = 0;
    if (sscanf(out.c_str() + at, "skmem:(r%llu,rb%llu", &charged, &limit) != 2)
        return {0, 0};
    return {charged, limit};
}

} // namespace

// Traps that come in many small fragments are charged, once whole, with far
// more than their size: a storm of them from a host on the link fills the
// port while the room it leaves is still more than most datagrams need. The
// system drops them for want of room all the same, and the line tells them.
TEST_F(StormsBesideOtherDrops, HugeFragmentedTrapsDroppedForWantOfRoomAreTold)
{
    ASSERT_EQ(m_host->run({"ip", "link", "set", "dev", m_host->peerInterface(), "mtu", "68"}).exitCode, 0);
    const platform::UniqueFd host = m_host->socket(SOCK_DGRAM, 0);
    ASSERT_TRUE(host.valid());
    const sockaddr_in from = ipv4Address("198.51.100.2", 40162), to = ipv4Address("198.51.100.1", 162);
    ASSERT_EQ(bind(host.get(), reinterpret_cast<const sockaddr *>(&from), sizeof from), 0);
    const int dont = IP_PMTUDISC_DONT, sendBuffer = 32 * 1024 * 1024;
    ASSERT_EQ(setsockopt(host.get(), IPPROTO_IP, IP_MTU_DISCOVER, &dont, sizeof dont), 0);
    ASSERT_EQ(setsockopt(host.get(), SOL_SOCKET, SO_SNDBUFFORCE, &sendBuffer, sizeof sendBuffer), 0);
    trapbytes::Bytes huge = upsAlarm();
    huge.resize(65000, 0);
    const trapbytes::Bytes small = upsAlarm();
    const sockaddr_in port = ipv4Address("127.0.0.1", 162);

    const uint64_t roomBefore = udpCounter("RcvbufErrors");
    ASSERT_EQ(kill(m_console->pid(), SIGSTOP), 0);
    auto resume = qScopeGuard([this] { kill(m_console->pid(), SIGCONT); });
    m_console->waitUntil([this] { return everyThreadStopped(m_console->pid()); }, "stop");

    ASSERT_EQ(sendto(host.get(), huge.data(), huge.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to),
              ssize_t(huge.size()));
    m_console->waitUntil([] { return ipv4TrapPortMemory().first > 0; }, "take in a huge trap");
    const uint64_t hugeCharge = ipv4TrapPortMemory().first;
    ASSERT_EQ(sendto(m_sender.get(), small.data(), small.size(), 0, reinterpret_cast<const sockaddr *>(&port),
                     sizeof port),
              ssize_t(small.size()));
    m_console->waitUntil([&] { return ipv4TrapPortMemory().first > hugeCharge; }, "take in a small trap");
    const auto memory = ipv4TrapPortMemory();
    const uint64_t charged = memory.first, limit = memory.second;
    const uint64_t smallCharge = charged - hugeCharge;
    constexpr uint64_t kRoomLeft = 256 * 1024;
    ASSERT_GT(hugeCharge, kRoomLeft + 8 * smallCharge) << "charged as its fragments";
    // Small traps, so that the huge ones leave between them the room wanted.
    const uint64_t wanted = (hugeCharge + kRoomLeft) / 2 + smallCharge;
    const size_t smalls = (((limit - charged) % hugeCharge) + hugeCharge - wanted) % hugeCharge / smallCharge;
    for (size_t i = 0; i < smalls; ++i)
        ASSERT_EQ(sendto(m_sender.get(), small.data(), small.size(), 0, reinterpret_cast<const sockaddr *>(&port),
                         sizeof port),
                  ssize_t(small.size()));
    m_console->waitUntil([&] { return ipv4TrapPortMemory().first >= charged + smalls * smallCharge; },
                         "take in the small traps");

    for (int sent = 0; droppedAtIpv4TrapPort() < 5 && sent < 200; ++sent) {
        const uint64_t before = ipv4TrapPortMemory().first, droppedBefore = droppedAtIpv4TrapPort();
        ASSERT_EQ(sendto(host.get(), huge.data(), huge.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to),
                  ssize_t(huge.size()));
        m_console->waitUntil(
            [&] { return ipv4TrapPortMemory().first > before || droppedAtIpv4TrapPort() > droppedBefore; },
            "take in or drop a huge trap");
    }
    const uint64_t dropped = droppedAtIpv4TrapPort();
    ASSERT_GE(dropped, 5u);
    const auto [full, most] = ipv4TrapPortMemory();
    EXPECT_GE(most - full, kRoomLeft) << "room left for most datagrams";
    EXPECT_EQ(udpCounter("RcvbufErrors") - roomBefore, dropped) << "all for want of room";

    resume.dismiss();
    kill(m_console->pid(), SIGCONT);
    m_console->waitUntil([] { return !datagramsWaitAtIpv4TrapPort(); }, "read the storm", 60s);
    m_console->stop();
    const std::string systemLog = utf16Log(m_folder.file("system.log"));
    EXPECT_EQ(lostTrapsSaid(systemLog), dropped)
        << "a huge trap charged with " << hugeCharge << ", room left " << most - full << " of " << most << "\n"
        << systemLog;
}
