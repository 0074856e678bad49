/*
 * Helpers for tests that watch the console and the monitor from outside the programs, run as
 * another user. monitorConnected reads the kernel's Unix socket table, and monitorRunning reads
 * /proc for an executable in a given folder. makeHome gives a home folder to that user and must
 * run before runBothAs uses it. runBothAs starts the console, waits for the monitor's connection,
 * runs the uninstaller, then waits for both programs to end.
 */
#include "ConsoleAndMonitorFixture.h"

#include "tests/harness/EventWait.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/Process.h"

#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

bool ConsoleAndMonitor::monitorConnected(const std::string &runtime)
{
    // The socket the console accepted is listed connected under the name it
    // was bound to, which begins with the pipe's.
    const std::string pipe = runtime + "/Velmora";
    std::ifstream table("/proc/net/unix");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string num, refs, protocol, flags, type, state, inode, path;
        // Socket state 03 means connected. A line without a path fails the extraction and is
        // skipped.
        if (fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path && state == "03"
            && path.rfind(pipe, 0) == 0)
            return true;
    }
    return false;
}

bool ConsoleAndMonitor::monitorRunning(const std::string &folder)
{
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code failed;
        // The error code skips processes whose link cannot be read, such as other users' processes
        // or ones that have ended.
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", failed);
        if (!failed && exe.parent_path() == std::filesystem::path(folder).lexically_normal()
            && exe.filename().string().rfind("Quorlane", 0) == 0)
            return true;
    }
    return false;
}

void ConsoleAndMonitor::makeHome(const harness::TempDir &home, uid_t user, const std::string &settings)
{
    // Copying the settings first lets the copy create the config folder; the next call then adds
    // nothing.
    if (!settings.empty())
        std::filesystem::copy(settings, home.file("config"), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(home.file("config"));
    std::filesystem::create_directories(home.file("run"));
    harness::runChecked({"chown", "-R", std::to_string(user) + ":" + std::to_string(user), home.path()});
    // Only the owner may enter the home afterwards.
    std::filesystem::permissions(home.path(), std::filesystem::perms::owner_all);
}

std::string ConsoleAndMonitor::runBothAs(uid_t user, const std::vector<gid_t> &groups, const std::string &home,
                                         const std::string &folder, const std::function<bool()> &ready)
{
    // Lets unprivileged processes bind any port in the test's network namespace.
    std::ofstream("/proc/sys/net/ipv4/ip_unprivileged_port_start") << 0;
    const std::vector<std::string> env = {"HOME=" + home, "XDG_RUNTIME_DIR=" + home + "/run",
                                          "XDG_CONFIG_HOME=" + home + "/config"};
    const auto as = [&](const std::string &program) { return harness::asUser(user, user, groups, {program}); };
    harness::Process console({"Pelwick of user " + std::to_string(user), as(folder + "/Pelwick"), env, 0});
    const bool started = harness::pumpUntil(
        [&] { return monitorConnected(home + "/run") && (!ready || ready()); }, 20s);
    EXPECT_TRUE(started) << console.output();
    harness::RunOptions options;
    options.env = env;
    const harness::CommandResult uninstall = harness::runCommand(as(UNINSTALL_PROGRAM), options);
    EXPECT_EQ(uninstall.exitCode, 0) << uninstall.err;
    console.waitForEnd("end", 60s);
    // The monitor is checked separately because the console's end alone does not show that it
    // ended.
    EXPECT_TRUE(harness::pumpUntil([&] { return !monitorRunning(folder); }, 20s)) << "the monitor did not end";
    return console.output();
}
