// The real device monitor on a desktop as an operator has it: an X server
// with openbox managing the windows, so a window shown takes the focus and
// one that goes loses it, and keys typed reach the focused window.
#include "RawConsole.h"
#include "tests/harness/Desktop.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QFile>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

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
        m_desktop.showProgramsHere();
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }
    std::string cfg() const { return m_folder.file("Quorlane.cfg"); }

    harness::Desktop m_desktop;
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
            monitor.waitUntil([&] { return m_desktop.activeWindowName() == "Quorlane"; }, "come to the front", 60s);

            std::vector<std::string> keys {"key"};
            keys.insert(keys.end(), open.keys.begin(), open.keys.end());
            ASSERT_EQ(m_desktop.xdotool(keys).exitCode, 0);
            monitor.waitUntil([&] { return m_desktop.activeWindowName() == open.dialog; }, "show the dialog", 60s);
            if (open.asksForTheMap) {
                std::string asked;
                monitor.waitUntil([&] { return console.receive(&asked, 200) && asked == message("GET_ALL_DEVICE_INFO"); },
                                  "ask for the map's devices", 60s);
                ASSERT_TRUE(console.send(
                    message("REPLY_ONE_DEVICE_INFO", consoleDevice("ATS Feed 2", "10.0.0.7", 0x21080117))));
                ASSERT_TRUE(
                    console.send(message("REPLY_ONE_DEVICE_INFO", consoleDevice("UPS 1", "10.0.0.8", 0x20020001))));
            }

            if (way == "CLOSE_QUORLANE")
                ASSERT_TRUE(console.send(message("CLOSE_QUORLANE")));
            else
                ASSERT_EQ(::kill(monitor.pid(), way == "SIGTERM" ? SIGTERM : SIGHUP), 0);
            monitor.waitForEnd("end", 60s);
            EXPECT_TRUE(QFile::exists(QString::fromStdString(cfg())));
        }
    }
}
