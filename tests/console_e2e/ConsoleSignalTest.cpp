// The running console sent SIGTERM or SIGHUP, as a logout or a shutdown
// sends them: it ends as on the uninstaller's request, leaving neither the
// modem's lock nor the close request's memory, and closes its device monitor.
#include "ConsoleEndToEndFixture.h"
#include "tests/support/ModemOnCom1.h"
#include "platform/core/CloseRequest.h"
#include "tests/harness/EventWait.h"

#include <QProcess>
#include <atomic>
#include <csignal>
#include <fcntl.h>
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
    ASSERT_TRUE(console.waitForFinished(10000)) << console.readAll().toStdString();
    EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(console.exitCode(), 0) << console.readAll().toStdString();
    EXPECT_FALSE(QFile::exists(m_lockFile));
    EXPECT_FALSE(QFile::exists(memory));
    EXPECT_FALSE(m_monitor.receive(&message, 300)) << "the monitor is told once";
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, ConsoleSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

} // namespace
