// Add Device's search on a desktop when the name read of a device it found
// cannot open its socket (the console out of descriptors): the read's box
// shows while the search waits for its answer, and the console still takes
// input and ends when asked.
#include "ConsoleOnDesktopFixture.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/TftpServer.h"
#include "tests/support/StatusFile.h"

#include <filesystem>
#include <set>
#include <sys/resource.h>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONSOLE_UNDER_SANITIZERS
#endif
#endif
#ifdef CONSOLE_UNDER_SANITIZERS
constexpr bool kUnderSanitizers = true;
#else
constexpr bool kUnderSanitizers = false;
#endif

const std::string kLinkAddress = "198.51.100.1";
const std::string kDeviceAddress = "198.51.100.2";

// The descriptor number the process's next open gets.
int lowestFreeDescriptor(pid_t pid)
{
    std::set<int> used;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        used.insert(std::stoi(entry.path().filename().string()));
    int free = 0;
    while (used.count(free))
        ++free;
    return free;
}

class SearchBoxOnDesktop : public ConsoleOnDesktop
{
protected:
    void SetUp() override
    {
        // The sanitizers' runtime opens descriptors of its own to check a
        // call (a pipe for each type check it has not cached), so a console
        // built with it that has none left stops in its own check.
        if (kUnderSanitizers)
            GTEST_SKIP() << "the sanitizers need descriptors the test leaves the console none of";
        ConsoleOnDesktop::SetUp();
        if (IsSkipped())
            return;
        // Qt's X11 windows take their shared memory by a descriptor the X
        // server sends, which a console out of descriptors never gets: it
        // would wait for it for ever, whatever the console does.
        qputenv("QT_XCB_NO_MITSHM", "1");
        // A device behind a link of its own answers the search's broadcast;
        // its name is asked by SNMP, as it is not in the map.
        m_link = std::make_unique<harness::PeerNamespace>(netns(), std::vector<std::string>{kLinkAddress + "/24"},
                                                          std::vector<std::string>{kDeviceAddress + "/24"});
        m_device = std::make_unique<harness::TftpServer>(harness::TftpServer::Options{"0.0.0.0", 69, m_link->pid()});
        m_device->putFile("sysinfo", statusfile::sysinfo(kDeviceAddress));
    }

    void TearDown() override { qunsetenv("QT_XCB_NO_MITSHM"); }

    // Starts the console, opens Add Device and runs its search with the
    // console's descriptors used up from the moment the search's own
    // sockets are open until the name read's box shows; returns the box.
    unsigned long searchUntilTheNameReadsBox()
    {
        startConsole();
        m_console->waitUntil([&] { return m_desktop.activeWindowName() == "Velmora"; }, "show its main window", 60s);
        m_main = m_desktop.activeWindow();
        // Edit's last item.
        keys({"alt+e", "Up", "Return"});
        m_console->waitUntil([&] { return m_desktop.activeWindowName() == "Add Device"; }, "open Add Device", 60s);
        // The search's first socket takes the lowest free number, which a name
        // read after the search's sockets are closed takes again: a limit
        // there leaves it none. Any lower, and the event loop's polls fail.
        const rlim_t firstSearchSocket = rlim_t(lowestFreeDescriptor(m_console->pid()));
        // Discovery: the list has the focus, and New is the only button
        // before it that takes it.
        keys({"Tab", "Tab", "space"});
        // One socket from each of this computer's addresses, opened one
        // after the other before the broadcast goes out.
        m_console->waitUntil(
            [&] {
                return !harness::udpPortsOn(harness::kHostIpv4, m_console->pid()).empty()
                       && !harness::udpPortsOn(kLinkAddress, m_console->pid()).empty();
            },
            "open the search's sockets", 60s);
        EXPECT_EQ(::prlimit(m_console->pid(), RLIMIT_NOFILE, nullptr, &m_descriptors), 0);
        const rlimit none{firstSearchSocket, m_descriptors.rlim_max};
        EXPECT_EQ(::prlimit(m_console->pid(), RLIMIT_NOFILE, &none, nullptr), 0);
        unsigned long box = 0;
        m_console->waitUntil(
            [&] {
                for (const unsigned long window : windows())
                    if (window != m_main && m_desktop.windowName(window) == "Velmora")
                        box = window;
                return box != 0;
            },
            "show the name read's box", 60s);
        EXPECT_EQ(::prlimit(m_console->pid(), RLIMIT_NOFILE, &m_descriptors, nullptr), 0);
        return box;
    }

    std::unique_ptr<harness::PeerNamespace> m_link;
    std::unique_ptr<harness::TftpServer> m_device;
    rlimit m_descriptors{};
    unsigned long m_main = 0;
};

TEST_F(SearchBoxOnDesktop, AnsweredTheSearchEndsAndFileExitEndsTheConsole)
{
    const unsigned long box = searchUntilTheNameReadsBox();
    ASSERT_EQ(m_desktop.xdotool({"windowactivate", "--sync", std::to_string(box)}).exitCode, 0);
    keys({"Return"});
    // The box and the search's progress go; Add Device is left, and takes keys.
    m_console->waitUntil([&] { return windows().size() == 2; }, "end the search", 60s);
    for (const unsigned long window : windows()) {
        if (m_desktop.windowName(window) == "Add Device") {
            ASSERT_EQ(m_desktop.xdotool({"windowactivate", "--sync", std::to_string(window)}).exitCode, 0);
        }
    }
    keys({"Escape"});
    m_console->waitUntil([&] { return windows().size() == 1; }, "close Add Device", 60s);
    ASSERT_EQ(m_desktop.xdotool({"windowactivate", "--sync", std::to_string(m_main)}).exitCode, 0);
    keys({"alt+f", "x"});
    EXPECT_EQ(firstMessageButStatuses(10s), pipetest::message("CLOSE_QUORLANE")) << m_console->output();
    m_console->waitForEnd("end on File > Exit", 60s);
}

TEST_F(SearchBoxOnDesktop, UninstallEndsTheConsoleWhileTheBoxWaits)
{
    searchUntilTheNameReadsBox();
    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    EXPECT_EQ(firstMessageButStatuses(10s), pipetest::message("CLOSE_QUORLANE")) << m_console->output();
    m_console->waitForEnd("end with the box up", 60s);
}

} // namespace
