// The console on a desktop while its log viewer downloads from a device that
// trickles its data page, for hours at that rate: the uninstaller's close
// request and a session's end each end the console as they do without it.
#include "ConsoleEndToEndFixture.h"
#include "tests/devlogs/PacedDevice.h"
#include "tests/harness/Desktop.h"
#include "tests/support/MapFileBytes.h"
#include "tests/support/MapNodes.h"

#include <csignal>

namespace {

class ViewerDownloadOnDesktop : public ConsoleEndToEnd
{
protected:
    void SetUp() override
    {
        ConsoleEndToEnd::SetUp();
        if (IsSkipped())
            return;
        std::string whyNot;
        if (!m_desktop.start(whyNot))
            GTEST_SKIP() << whyNot;
        m_desktop.showProgramsHere();
        m_folder.write("NewMap.mapv4", mapbytes::map({mapnodes::polledDevice(QStringLiteral("127.0.0.2"), QStringLiteral("UPS-1"))})
                                           .toStdString());
        m_device = std::make_unique<devlogstest::PacedDevice>("127.0.0.2");
        devlogstest::DevicePages pages = devlogstest::adapterPages({}, {});
        pages.data = devlogstest::longDataPage(208 * 1024).page;
        m_device->serve(pages);
        m_device->pace("PageLogData.csv", 300);
    }

    // View > Orba Log, then its Download; returns once the device is asked
    // for the data page.
    void downloadInTheViewer()
    {
        startConsole();
        m_console->waitUntil([&] { return m_desktop.activeWindowName() == "Velmora"; }, "show its main window", 30s);
        // Orba Log is the fourth entry from the menu's end.
        ASSERT_EQ(m_desktop.xdotool({"key", "--delay", "200", "alt+v", "Up", "Up", "Up", "Up", "Return"}).exitCode, 0);
        m_console->waitUntil([&] { return m_desktop.activeWindowName() == "Log View"; }, "open the log viewer", 20s);
        // Download lies at (541, 19, 119 x 16) of the viewer's 675 x 366
        // dialog units.
        const unsigned long viewer = m_desktop.activeWindow();
        const std::vector<int> place = m_desktop.geometry(viewer);
        ASSERT_EQ(place.size(), 4u);
        ASSERT_EQ(m_desktop
                      .xdotool({"mousemove", "--window", std::to_string(viewer), "--sync",
                                std::to_string(place[2] * (541 + 119 / 2) / 675),
                                std::to_string(place[3] * (19 + 16 / 2) / 366), "click", "1"})
                      .exitCode,
                  0);
        m_console->waitUntil([&] { return m_device->asks("PageLogData.csv") == 1; }, "download the data page", 20s);
    }

    // Nothing of the page was kept, and no download file is left.
    void expectNothingKept()
    {
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_folder.file("UPS_127.0.0.2/PageLogData.csv"))));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_folder.file("_tempUserPageLogData.csv"))));
    }

    harness::Desktop m_desktop;
    std::unique_ptr<devlogstest::PacedDevice> m_device;
};

TEST_F(ViewerDownloadOnDesktop, TheUninstallersCloseRequestEndsTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(downloadInTheViewer());
    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    m_console->waitForEnd("end while the viewer downloads", 20s);
    expectNothingKept();
}

TEST_F(ViewerDownloadOnDesktop, TheSessionsEndEndsTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(downloadInTheViewer());
    ASSERT_EQ(::kill(m_console->pid(), SIGTERM), 0);
    m_console->waitForEnd("end while the viewer downloads", 20s);
    expectNothingKept();
}

} // namespace
