// The real console and the device monitor it starts, on a desktop: a
// damaged configuration holds the monitor in a box before it meets the
// console, and the console's "Open Quorlane" must show that box.
#include "CfgGolden.h"
#include "ConsoleAndMonitorFixture.h"
#include "tests/harness/Desktop.h"
#include "tests/harness/Process.h"
#include "tests/sms/HiddenSerialPorts.h"
#include "tests/support/AutoLoadMap.h"
#include "tests/support/MapNodes.h"

#include <QFile>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

class MonitorBoxOnDesktop : public ConsoleAndMonitor
{
protected:
    void SetUp() override
    {
        ConsoleAndMonitor::SetUp();
        if (IsSkipped())
            return;
        std::string whyNot;
        if (!m_desktop.start(whyNot))
            GTEST_SKIP() << whyNot;
        // The right key and version, then nothing: "Unexpected file format."
        const QByteArray damaged = cfgtest::DefaultFile().left(20);
        m_folder.write("Quorlane.cfg", damaged.toStdString());
        HideSerialPorts();
        // "Open Quorlane" is offered with a device in the map.
        const QString stored = autoloadmap::store(QString::fromStdString(m_folder.file("site.mapv4")),
                                                  {mapnodes::polledDevice(QStringLiteral("127.0.0.9"), QStringLiteral("UPS 1"))});
        ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
        // The boxes are real windows here.
        m_desktop.showProgramsHere();
    }

    // A point of `window` that `other` does not cover, below its bars.
    std::vector<int> uncoveredPoint(unsigned long window, unsigned long other) const
    {
        const std::vector<int> w = m_desktop.geometry(window), o = m_desktop.geometry(other);
        if (w.size() < 4 || o.size() < 4)
            return {};
        for (const auto &[x, y] : {std::pair{w[0] + 30, w[1] + w[3] / 2}, std::pair{w[0] + w[2] - 30, w[1] + w[3] / 2},
                                   std::pair{w[0] + w[2] / 2, w[1] + w[3] - 40}}) {
            if (x < o[0] || x >= o[0] + o[2] || y < o[1] || y >= o[1] + o[3])
                return {x, y};
        }
        return {};
    }

    // Whether a Quorlane of the test's folder still runs.
    bool monitorRunning() const
    {
        const std::filesystem::path monitor = m_folder.file("Quorlane");
        for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
            std::error_code error;
            if (std::filesystem::read_symlink(entry.path() / "exe", error) == monitor)
                return true;
        }
        return false;
    }

    harness::Desktop m_desktop;
};

TEST_F(MonitorBoxOnDesktop, OpenQuorlaneBringsTheBoxHoldingTheMonitorToTheFront)
{
    harness::Process console(harness::Process::Options{"Pelwick", {m_folder.file("Pelwick")}, {}, 0});
    // The monitor's box: its only window before it meets the console.
    unsigned long box = 0;
    console.waitUntil(
        [&] {
            const auto found = m_desktop.visibleWindows("--name", "^Quorlane$");
            box = found.size() == 1 ? found.front() : 0;
            return box != 0;
        },
        "start the device monitor showing its box", 60s);
    unsigned long main = 0;
    console.waitUntil(
        [&] {
            const auto found = m_desktop.visibleWindows("--pid", std::to_string(console.pid()));
            main = found.size() == 1 ? found.front() : 0;
            return main != 0;
        },
        "show its window", 60s);

    // A click on the console puts the box behind it.
    std::vector<int> point;
    console.waitUntil([&] { return !(point = uncoveredPoint(main, box)).empty(); }, "leave a place to click", 60s);
    ASSERT_TRUE(m_desktop.clickAt(point[0], point[1]));
    console.waitUntil([&] { return m_desktop.activeWindow() == main && m_desktop.isAbove(main, box); },
                      "come above the box when clicked", 60s);

    // View > Open Quorlane, the menu's last entry.
    ASSERT_EQ(m_desktop.xdotool({"key", "--delay", "200", "alt+v", "Up", "Return"}).exitCode, 0);
    console.waitUntil([&] { return m_desktop.activeWindow() == box && m_desktop.isAbove(box, main); },
                      "bring the device monitor's box to the front", 60s);
    EXPECT_EQ(m_desktop.windowName(box), "Quorlane");
}

// A logout while the monitor still waits in its box, before it has met the
// console: the console cannot tell it over the pipe, and must still end it.
TEST_F(MonitorBoxOnDesktop, AConsoleEndedBeforeTheMonitorMetItEndsTheMonitor)
{
    harness::Process console(harness::Process::Options{"Pelwick", {m_folder.file("Pelwick")}, {}, 0});
    console.waitUntil([&] { return m_desktop.visibleWindows("--name", "^Quorlane$").size() == 1; },
                      "start the device monitor showing its box", 60s);
    ASSERT_TRUE(monitorRunning());

    ASSERT_EQ(::kill(console.pid(), SIGTERM), 0);
    for (int i = 0; i < 200 && console.running(); ++i)
        std::this_thread::sleep_for(100ms);
    ASSERT_FALSE(console.running()) << console.output();
    for (int i = 0; i < 200 && monitorRunning(); ++i)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(monitorRunning()) << "the device monitor was left behind";
}

} // namespace
