// The real programs of a user without $XDG_RUNTIME_DIR (root through su)
// whose runtime folder /tmp/velmora-<uid> another user made first. /tmp and
// /dev/shm are the test's own, so nothing of the computer's is touched.
#include "platform/core/ShowRequest.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TempDir.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const std::string kUid = std::to_string(getuid());
const std::string kSquatted = "/tmp/velmora-" + kUid;

// The fallback folders the programs made under /tmp.
QStringList fallbackFolders()
{
    return QDir(QStringLiteral("/tmp"))
        .entryList({QStringLiteral("velmora-%1-*").arg(getuid())}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
}

std::string systemLogText(const std::string &path)
{
    const QByteArray bytes = QByteArray::fromStdString(harness::readFile(path));
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    return text.toStdString();
}

class SquattedRuntimeFolder : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        // The programs are held open: a build under /tmp is out of sight once
        // the test's own /tmp is in place.
        std::vector<std::pair<int, std::string>> programs;
        for (const char *program : {PELWICK_PROGRAM, QUORLANE_PROGRAM, UNINSTALL_PROGRAM}) {
            const int fd = ::open(program, O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0) << program;
            programs.emplace_back(fd, std::filesystem::path(program).filename());
        }
        // The machine's folders come back after the test, for the tests
        // that run after it in this program.
        m_machineMounts = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(m_machineMounts, 0);
        std::string whyNot;
        const bool entered = harness::enterPrivateFolders({"/tmp", "/dev/shm"}, whyNot);
        // In the test's own /tmp, made only now.
        if (entered)
            m_folder.emplace();
        for (const auto &[fd, name] : programs) {
            if (entered)
                std::filesystem::copy_file("/proc/self/fd/" + std::to_string(fd), m_folder->file(name));
            ::close(fd);
        }
        ASSERT_TRUE(entered) << whyNot;
        harness::makeFolderAsOtherUser(kSquatted);
        // Where the close request lay before it moved into the runtime folder.
        harness::makeFileAsOtherUser("/dev/shm/KT_UNINSTALL_MEMORY-" + kUid);
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TMPDIR");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder->file("config")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }

    void TearDown() override
    {
        m_folder.reset();
        if (m_machineMounts >= 0) {
            EXPECT_EQ(::setns(m_machineMounts, CLONE_NEWNS), 0) << std::strerror(errno);
            ::close(m_machineMounts);
        }
    }

    std::string file(const std::string &name) const { return m_folder->file(name); }

    int m_machineMounts = -1;
    std::optional<harness::TempDir> m_folder;
};

} // namespace

TEST_F(SquattedRuntimeFolder, TheConsoleMeetsItsMonitorAndUnInstallClosesBoth)
{
    const QString cfg = QString::fromStdString(file("Quorlane.cfg"));
    harness::Process console({"Pelwick", {file("Pelwick")}, {}, 0});
    // The console drops the pipe's name once its one client has come.
    QString folder;
    console.waitUntil(
        [&] {
            const QStringList made = fallbackFolders();
            if (made.size() != 1 || !QFile::exists(cfg))
                return false;
            folder = QStringLiteral("/tmp/") + made.first() + u'/';
            return QFile::exists(folder + QStringLiteral("Velmora.lock")) && !QFile::exists(folder + QStringLiteral("Velmora"));
        },
        "meet the device monitor", 60s);
    ASSERT_TRUE(QFile::remove(cfg));

    const harness::CommandResult uninstall = harness::runCommand({file("UnInstall")});
    EXPECT_EQ(uninstall.exitCode, 0);
    for (const char *box : {"Creation of file mapping failed", "MapViewOfFile function failed"})
        EXPECT_EQ(uninstall.err.find(box), std::string::npos) << uninstall.err;
    console.waitForEnd("end", 60s);
    // The monitor saves on CLOSE_QUORLANE, which came over the pipe.
    EXPECT_TRUE(harness::pumpUntil([&] { return QFile::exists(cfg); }, 10s)) << console.output();
    for (const char *text : {"Create Pipe Fail", "Connect Pipe Client Fail", "Failed to connect Velmora",
                             "Creation of file mapping failed"})
        EXPECT_EQ(console.output().find(text), std::string::npos) << console.output();

    const std::string log = systemLogText(file("system.log"));
    EXPECT_NE(log.find("The runtime folder " + kSquatted + " is not used: it belongs to another user (uid 65534). "
                       "Velmora uses the private folder " + folder.chopped(1).toStdString() + " instead."),
              std::string::npos)
        << log;
}

TEST_F(SquattedRuntimeFolder, ASecondStartBringsTheRunningConsoleForward)
{
    // The running copy's trap port and its window's listener.
    const int v4 = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(162);
    ASSERT_EQ(bind(v4, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    int showRequests = 0;
    ShowRequestListener running(QStringLiteral("Velmora"), [&showRequests] { ++showRequests; });
    ASSERT_TRUE(running.isListening());

    harness::RunOptions options;
    options.timeout = 30s;
    const harness::CommandResult second = harness::runCommand({file("Pelwick")}, options);
    close(v4);
    ASSERT_FALSE(second.timedOut);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(harness::pumpUntil([&] { return showRequests == 1; })) << second.err;
}
