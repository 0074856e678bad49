// The real device monitor on a desktop as an operator has it: an X server
// with openbox managing the windows, so a window shown takes the focus and
// one that goes loses it, and keys typed reach the focused window.
#include "RawConsole.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

bool onPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Xvfb on a display it picks, with openbox on it.
class Desktop
{
public:
    // False, saying why, when a program is missing or did not come up.
    bool start(std::string &whyNot)
    {
        for (const char *program : {"Xvfb", "openbox", "xdotool"}) {
            if (!onPath(program)) {
                whyNot = std::string(program) + " is not installed";
                return false;
            }
        }
        m_server = std::make_unique<harness::Process>(harness::Process::Options{
            "Xvfb", {"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}, 0});
        const std::regex number("(^|\n)([0-9]+)\n");
        std::smatch found;
        std::string output;
        m_server->waitUntil([&] { return std::regex_search(output = m_server->output(), found, number); },
                            "name its display");
        m_display = ":" + found[2].str();
        m_manager = std::make_unique<harness::Process>(
            harness::Process::Options{"openbox", {"openbox", "--sm-disable"}, {"DISPLAY=" + m_display}, 0});
        // The window manager answers for the desktop once it manages it.
        m_manager->waitUntil([&] { return xdotool({"get_desktop"}).exitCode == 0; }, "manage the screen", 20s);
        return true;
    }
    const std::string &display() const { return m_display; }
    harness::CommandResult xdotool(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "xdotool");
        return harness::runCommand(args, {.timeout = 20s, .netnsPid = 0, .env = {"DISPLAY=" + m_display}, .input = {}});
    }
    std::string activeWindowName() const
    {
        std::string name = xdotool({"getactivewindow", "getwindowname"}).out;
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        return name;
    }

private:
    std::unique_ptr<harness::Process> m_server, m_manager;
    std::string m_display;
};

class MonitorOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        if (!m_desktop.start(whyNot))
            GTEST_SKIP() << whyNot;
        m_program = m_folder.file("Quorlane");
        std::filesystem::copy_file(QUORLANE_PROGRAM, m_program);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", QByteArray::fromStdString(m_desktop.display()));
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }
    void TearDown() override
    {
        qunsetenv("DISPLAY");
    }
    std::string cfg() const { return m_folder.file("Quorlane.cfg"); }

    Desktop m_desktop;
    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
    std::string m_program;
};

} // namespace

// The console's exit or the uninstaller (CLOSE_QUORLANE), a session that
// ends (SIGTERM) and a closed terminal (SIGHUP) end the monitor while one of
// its dialogs is the active window, as they do with none open.
TEST_F(MonitorOnDesktop, EndsWithADialogOpenAndActive)
{
    using pipetest::message;
    struct Case
    {
        const char *dialog;
        // The keys that open it from the kind combo, which has the focus
        // ("-" is off without rows).
        std::vector<std::string> keys;
        bool asksForTheMap;
    };
    const Case dialogs[] = {
        {"Add Device", {"Tab", "space"}, true},
        {"Orba Parameter", {"Tab", "Tab", "space"}, false},
    };
    for (const Case &open : dialogs) {
        for (const std::string way : {"CLOSE_QUORLANE", "SIGTERM", "SIGHUP"}) {
            SCOPED_TRACE(std::string(open.dialog) + ", " + way);
            const QString pipePath = m_runtime.path(QStringLiteral("Velmora"));
            QFile::remove(pipePath);
            QFile::remove(QString::fromStdString(cfg()));
            RawServer console(pipePath);
            harness::Process monitor(harness::Process::Options{"Quorlane", {m_program}, {}, 0});
            ASSERT_TRUE(console.accept()) << monitor.output();
            monitor.waitUntil([&] { return QFile::exists(QString::fromStdString(cfg())); }, "make its configuration");
            ASSERT_TRUE(QFile::remove(QString::fromStdString(cfg())));
            ASSERT_TRUE(console.send(message("SHOW_QUORLANE")));
            monitor.waitUntil([&] { return m_desktop.activeWindowName() == "Quorlane"; }, "come to the front", 20s);

            std::vector<std::string> keys {"key"};
            keys.insert(keys.end(), open.keys.begin(), open.keys.end());
            ASSERT_EQ(m_desktop.xdotool(keys).exitCode, 0);
            monitor.waitUntil([&] { return m_desktop.activeWindowName() == open.dialog; }, "show the dialog", 20s);
            if (open.asksForTheMap) {
                std::string asked;
                monitor.waitUntil([&] { return console.receive(&asked, 200) && asked == message("GET_ALL_DEVICE_INFO"); },
                                  "ask for the map's devices", 20s);
                ASSERT_TRUE(console.send(
                    message("REPLY_ONE_DEVICE_INFO", consoleDevice("ATS Feed 2", "10.0.0.7", 0x21080117))));
                ASSERT_TRUE(
                    console.send(message("REPLY_ONE_DEVICE_INFO", consoleDevice("UPS 1", "10.0.0.8", 0x20020001))));
            }

            if (way == "CLOSE_QUORLANE")
                ASSERT_TRUE(console.send(message("CLOSE_QUORLANE")));
            else
                ASSERT_EQ(::kill(monitor.pid(), way == "SIGTERM" ? SIGTERM : SIGHUP), 0);
            monitor.waitUntil([&] { return !monitor.running(); }, "end", 20s);
            EXPECT_TRUE(QFile::exists(QString::fromStdString(cfg())));
        }
    }
}
