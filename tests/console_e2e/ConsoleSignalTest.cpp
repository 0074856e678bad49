// The running console sent SIGTERM or SIGHUP, as a logout or a shutdown
// sends them: it ends as on the uninstaller's request, leaving neither the
// modem's lock nor the close request's memory, and closes its device monitor;
// whatever it shows or does then (a log viewer's download too), and however
// early, it ends within seconds.
#include "ConsoleOnDesktopFixture.h"
#include "engine/AppGlobals.h"
#include "tests/support/ModemOnCom1.h"
#include "platform/core/CloseRequest.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/TimeScale.h"
#include "tests/devlogs/PacedDevice.h"
#include "tests/support/MapFileBytes.h"
#include "tests/support/MapNodes.h"

#include <QDirIterator>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

// A GSM modem with its SIM card ready that answers every command with OK.
// The harness's modem keeps its terminal's port open for good, which a
// console of another process rightly takes for a port in use; this one
// holds only its own end, so the console finds the port free.
class LineModem
{
public:
    LineModem()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            throw harness::PeerError("cannot create a pseudo-terminal");
        m_path = ptsname(m_master);
        m_thread = std::thread([this] { run(); });
    }
    ~LineModem()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_master);
    }
    const std::string &devicePath() const { return m_path; }

private:
    void run()
    {
        std::string line;
        while (!m_stop) {
            pollfd fd{m_master, POLLIN, 0};
            char bytes[256];
            const ssize_t n = ::poll(&fd, 1, 50) > 0 ? ::read(m_master, bytes, sizeof bytes) : 0;
            // Nothing, or no one has the port open (EIO) just now.
            if (n <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(n < 0 ? 20 : 0));
                continue;
            }
            for (const char c : std::string_view(bytes, size_t(n))) {
                if (c != '\r') {
                    line += c;
                    continue;
                }
                // The echo first, by which the console tells a modem.
                const std::string answer = line + "\r" + (line == "AT+CPIN?" ? "\r\n+CPIN: READY\r\n" : "")
                                           + "\r\nOK\r\n";
                [[maybe_unused]] const ssize_t written = ::write(m_master, answer.data(), answer.size());
                line.clear();
            }
        }
    }

    int m_master = -1;
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class ConsoleSignal : public ConsoleEndToEnd, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ConsoleEndToEnd::SetUp();
        if (IsSkipped())
            return;
        MapModemOnCom1(m_folder.file("lock"), m_modem.devicePath(), &m_lockFile);
    }

    void TearDown() override
    {
        qunsetenv("VELMORA_LOCK_DIR");
        ConsoleEndToEnd::TearDown();
    }

    LineModem m_modem;
    QString m_lockFile;
};

TEST_P(ConsoleSignal, EndsAsOnTheUninstallersRequest)
{
    const int signal = GetParam();
    // Started here rather than by the fixture, for its exit status.
    QProcess console;
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.start(QString::fromStdString(m_program), {});
    ASSERT_TRUE(console.waitForStarted());
    const QString memory = QFile::decodeName(platform::CloseRequestChannel::defaultNames().memory.c_str());
    const QString pipe = m_runtime.path(QStringLiteral("Velmora"));
    const bool ready = harness::pumpUntil(
        [&] {
            return console.state() == QProcess::Running && QFile::exists(m_lockFile) && QFile::exists(memory)
                   && (m_monitor.fd() >= 0 || (QFile::exists(pipe) && m_monitor.connectTo(pipe)));
        },
        20s);
    ASSERT_TRUE(ready) << "lock " << QFile::exists(m_lockFile) << ", close request " << QFile::exists(memory)
                       << ", pipe " << (m_monitor.fd() >= 0) << ": " << console.readAll().toStdString();

    ASSERT_EQ(::kill(pid_t(console.processId()), signal), 0);
    std::string message;
    EXPECT_TRUE(m_monitor.receive(&message, 5000) && message == pipetest::message("CLOSE_QUORLANE"))
        << "got \"" << message << "\"";
    ASSERT_TRUE(console.waitForFinished(harness::stretchedMs(10000))) << console.readAll().toStdString();
    EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(console.exitCode(), 0) << console.readAll().toStdString();
    EXPECT_FALSE(QFile::exists(m_lockFile));
    EXPECT_FALSE(QFile::exists(memory));
    EXPECT_FALSE(m_monitor.receive(&message, 300)) << "the monitor is told once";
}

// Sent while the application is still being made, well before its window:
// the signal waits for the console to take it, and the console then ends as
// it does later, in order.
TEST_P(ConsoleSignal, SentAsItStartsEndsItInOrder)
{
    QProcess console;
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.start(QString::fromStdString(m_program), {});
    ASSERT_TRUE(console.waitForStarted());
    // The window system's plugin is loaded once main runs and makes the
    // application, before any of the console's own start-up.
    const QString maps = QStringLiteral("/proc/%1/maps").arg(console.processId());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool making = false;
    while (!making && std::chrono::steady_clock::now() < deadline) {
        QFile file(maps);
        making = file.open(QIODevice::ReadOnly) && file.readAll().contains("/platforms/libq");
        if (!making)
            std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(making) << console.readAll().toStdString();

    ASSERT_EQ(::kill(pid_t(console.processId()), GetParam()), 0);
    ASSERT_TRUE(console.waitForFinished(harness::stretchedMs(20000))) << console.readAll().toStdString();
    EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(console.exitCode(), 0) << console.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, ConsoleSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

class ConsoleSignalOnDesktop : public ConsoleOnDesktop
{
protected:
    void start(QProcess &console)
    {
        console.setProcessChannelMode(QProcess::MergedChannels);
        console.setWorkingDirectory(QString::fromStdString(m_folder.path()));
        console.start(QString::fromStdString(m_program), {});
        ASSERT_TRUE(console.waitForStarted());
    }
    // The active window when it is one of `console`'s other than `besides`; else 0.
    unsigned long activeWindowOf(const QProcess &console, unsigned long besides = 0) const
    {
        const unsigned long active = m_desktop.activeWindow();
        const std::vector<unsigned long> own = m_desktop.visibleWindows("--pid", std::to_string(console.processId()));
        return active != besides && std::find(own.begin(), own.end(), active) != own.end() ? active : 0;
    }
    // The map files under the test's folder with their sizes and times.
    QStringList mapFiles() const
    {
        QStringList files;
        QDirIterator it(QString::fromStdString(m_folder.path()), {QStringLiteral("*.mapv4"), QStringLiteral("*.mapv6")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file = it.nextFileInfo();
            files << QStringLiteral("%1 %2 %3").arg(file.filePath()).arg(file.size()).arg(file.lastModified().toString(Qt::ISODateWithMs));
        }
        files.sort();
        return files;
    }
};

TEST_F(ConsoleSignalOnDesktop, EndsWithAFileDialogOpenAndNothingWritten)
{
    struct Case
    {
        const char *dialog;
        std::vector<std::string> keys;
    };
    const Case dialogs[] = {{"File > Open", {"ctrl+o"}}, {"File > Save As", {"alt+f", "a"}}};
    for (const Case &open : dialogs) {
        SCOPED_TRACE(open.dialog);
        QProcess console;
        start(console);
        unsigned long main = 0;
        ASSERT_TRUE(harness::pumpUntil([&] { return (main = activeWindowOf(console)) != 0; }, 30s))
            << console.readAll().toStdString();
        ASSERT_NO_FATAL_FAILURE(keys(open.keys));
        ASSERT_TRUE(harness::pumpUntil([&] { return activeWindowOf(console, main) != 0; }, 20s)) << "no dialog";
        const QStringList maps = mapFiles();

        ASSERT_EQ(::kill(pid_t(console.processId()), SIGTERM), 0);
        ASSERT_TRUE(console.waitForFinished(harness::stretchedMs(20000))) << "still running with the dialog open";
        EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(console.exitCode(), 0) << console.readAll().toStdString();
        EXPECT_EQ(mapFiles(), maps);
    }
}

// Qt's own windows inside the file dialog, which run loops of their own: the
// console still ends at once, its ports let go.
TEST_F(ConsoleSignalOnDesktop, EndsWithTheFileDialogsOwnWindowOpen)
{
    struct Case
    {
        const char *window;
        // Opens it in the file dialog `dialog`; true once it shows.
        std::function<bool(QProcess &console, unsigned long dialog)> open;
    };
    const auto shownWindows = [this](const QProcess &console) {
        return m_desktop.visibleWindows("--pid", std::to_string(console.processId())).size();
    };
    const Case cases[] = {
        {"its context menu",
         [&](QProcess &console, unsigned long dialog) {
             const size_t before = shownWindows(console);
             // The middle of the dialog lies in its list of files.
             const std::vector<int> place = m_desktop.geometry(dialog);
             if (place.size() != 4)
                 return false;
             m_desktop.xdotool({"mousemove", "--sync", std::to_string(place[0] + place[2] / 2),
                                std::to_string(place[1] + place[3] / 2), "click", "3"});
             return harness::pumpUntil([&] { return shownWindows(console) > before; }, 20s);
         }},
        {"its not-found box",
         [&](QProcess &console, unsigned long dialog) {
             m_desktop.xdotool({"type", "--delay", "50", "missing.mapv4"});
             m_desktop.xdotool({"key", "Return"});
             return harness::pumpUntil([&] { return activeWindowOf(console, dialog) != 0; }, 20s);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QProcess console;
        start(console);
        unsigned long main = 0;
        ASSERT_TRUE(harness::pumpUntil([&] { return (main = activeWindowOf(console)) != 0; }, 30s))
            << console.readAll().toStdString();
        ASSERT_TRUE(harness::portIsBound(harness::Protocol::Udp, "0.0.0.0", 162, 0, pid_t(console.processId())));
        ASSERT_EQ(m_desktop.xdotool({"key", "ctrl+o"}).exitCode, 0);
        unsigned long dialog = 0;
        ASSERT_TRUE(harness::pumpUntil([&] { return (dialog = activeWindowOf(console, main)) != 0; }, 20s))
            << "no file dialog";
        ASSERT_TRUE(c.open(console, dialog));

        ASSERT_EQ(::kill(pid_t(console.processId()), SIGTERM), 0);
        ASSERT_TRUE(console.waitForFinished(harness::stretchedMs(20000))) << "still running with the window open";
        EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(console.exitCode(), 0) << console.readAll().toStdString();
        for (const char *any : {"0.0.0.0", "::"})
            EXPECT_FALSE(harness::portIsBound(harness::Protocol::Udp, any, 162)) << any;
    }
}

// A second console says that the trap port is taken and waits for OK; a
// logout answers for the user.
TEST_F(ConsoleSignalOnDesktop, SecondConsoleEndsWithItsStartUpBoxOpen)
{
    startConsole();
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        QProcess second;
        start(second);
        ASSERT_TRUE(harness::pumpUntil([&] { return activeWindowOf(second) != 0; }, 30s))
            << second.readAll().toStdString();

        ASSERT_EQ(::kill(pid_t(second.processId()), signal), 0);
        ASSERT_TRUE(second.waitForFinished(harness::stretchedMs(20000))) << "still running with its box open";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(second.exitCode(), kStartFailedExitCode) << "ends as OK ends it";
    }
    EXPECT_TRUE(m_console->running());
}

// Its log viewer downloads from a device that trickles its data page, for
// hours at that rate.
class ViewerDownloadOnDesktop : public ConsoleSignalOnDesktop
{
protected:
    void SetUp() override
    {
        ConsoleSignalOnDesktop::SetUp();
        if (IsSkipped())
            return;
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
        m_console->waitUntil([&] { return m_desktop.activeWindowName() == "Velmora"; }, "show its main window", 60s);
        // Orba Log is the fourth entry from the menu's end.
        ASSERT_EQ(m_desktop.xdotool({"key", "--delay", "200", "alt+v", "Up", "Up", "Up", "Up", "Return"}).exitCode, 0);
        m_console->waitUntil([&] { return m_desktop.activeWindowName() == "Log View"; }, "open the log viewer", 60s);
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
        m_console->waitUntil([&] { return m_device->asks("PageLogData.csv") == 1; }, "download the data page", 60s);
    }

    // Nothing of the page was kept, and no download file is left.
    void expectNothingKept()
    {
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_folder.file("UPS_127.0.0.2/PageLogData.csv"))));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_folder.file("_tempUserPageLogData.csv"))));
    }

    std::unique_ptr<devlogstest::PacedDevice> m_device;
};

TEST_F(ViewerDownloadOnDesktop, TheUninstallersCloseRequestEndsTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(downloadInTheViewer());
    ASSERT_EQ(harness::runCommand({UNINSTALL_PROGRAM}).exitCode, 0);
    m_console->waitForEnd("end while the viewer downloads", 60s);
    expectNothingKept();
}

TEST_F(ViewerDownloadOnDesktop, TheSessionsEndEndsTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(downloadInTheViewer());
    ASSERT_EQ(::kill(m_console->pid(), SIGTERM), 0);
    m_console->waitForEnd("end while the viewer downloads", 60s);
    expectNothingKept();
}

} // namespace
