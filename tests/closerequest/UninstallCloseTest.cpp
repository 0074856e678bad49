#include "engine/LangString.h"
#include "engine/UninstallWatchThread.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TimeScale.h"
#include "platform/core/Clock.h"
#include "platform/core/CloseRequest.h"
#include "platform/core/DetachThread.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Thread.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>
#include <gtest/gtest.h>

using platform::CloseRequestChannel;

namespace {

// Polls at once instead of every 300 ms and counts the polls, so that "no
// request seen" means "seen over many polls" without waiting them out.
class PollClock final : public platform::Clock
{
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    uint64_t tickCount() override { return uint64_t(QDateTime::currentMSecsSinceEpoch()); }
    void sleep(uint32_t milliseconds) override
    {
        period = milliseconds;
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::atomic<int> polls{0};
    std::atomic<uint32_t> period{0};
};

class RecordingBoxes final : public platform::MessageBoxService
{
public:
    int show(HWND, const QString &text, const QString &, UINT) override
    {
        std::lock_guard lock(mutex);
        texts << text;
        return IDOK;
    }
    QStringList taken()
    {
        std::lock_guard lock(mutex);
        return std::exchange(texts, {});
    }

private:
    std::mutex mutex;
    QStringList texts;
};

// The main frame as the watcher sees it.
class Frame final : public platform::MessageTarget
{
public:
    Frame() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_UNINSTALL_CLOSE && wParam == 0 && lParam == 0)
            ++closes;
        return 0;
    }
    int closes = 0;
};

// The watcher polls on its own clock; ten seconds leave a loaded machine room.
bool pumpUntil(const std::function<bool()> &done)
{
    return harness::pumpUntil(done, std::chrono::seconds(10));
}

// This process, the watchers it starts and the UnInstall it runs get a
// runtime folder of their own, so that neither a console of the user nor a
// parallel test sees their requests, and a /dev/shm of their own, where
// what another user could plant there is planted. Empty when done.
std::string isolate()
{
    std::string whyNot;
    if (!harness::enterPrivateSharedMemory(whyNot))
        return whyNot;
    static QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    return {};
}

PollClock &pollClock = *new PollClock; // watchers that never end keep using it
RecordingBoxes &boxes = *new RecordingBoxes;

class UninstallCloseTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const std::string reason = isolate();
        skipReason = reason;
        platform::setClock(&pollClock);
        platform::setMessageBoxService(&boxes);
    }

    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_TRUE(programFolder.isValid());
        platform::overrideProgramFolder(programFolder.path());
        boxes.taken();
    }

    void TearDown() override
    {
        // A watcher that saw no request runs on; its memory must not meet
        // the next test's.
        ::unlink(CloseRequestChannel::defaultNames().memory.c_str());
        platform::DetachThread(std::exchange(watcher, nullptr));
        platform::overrideProgramFolder(QString());
    }

    static bool memoryExists() { return QFile::exists(QFile::decodeName(CloseRequestChannel::defaultNames().memory.c_str())); }

    // The console's watcher, once it has made its memory.
    void startConsole()
    {
        watcher = StartUninstallWatchThread(frame.GetSafeHwnd());
        ASSERT_TRUE(pumpUntil([] { return memoryExists(); }));
    }

    struct Run
    {
        int exitCode;
        QByteArray errors;
    };
    static Run runUnInstall(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess program;
        program.setProcessEnvironment(environment);
        const QString folder = qEnvironmentVariable("VELMORA_BIN_DIR");
        program.start(folder.isEmpty() ? QStringLiteral(UNINSTALL_PROGRAM) : folder + QStringLiteral("/UnInstall"), {});
        EXPECT_TRUE(program.waitForFinished(harness::stretchedMs(10000))) << qPrintable(program.errorString());
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardError()};
    }

    bool closeSeen() { return pumpUntil([this] { return frame.closes > 0; }); }

    // Many polls pass and no close is posted to `to` (the test's frame).
    void expectNoClose(const Frame *to = nullptr)
    {
        const int from = pollClock.polls;
        pumpUntil([from] { return pollClock.polls >= from + 20; });
        QCoreApplication::processEvents();
        EXPECT_EQ((to ? to : &frame)->closes, 0);
    }

    static inline std::string skipReason;
    QTemporaryDir programFolder;
    Frame frame;
    platform::CWinThread *watcher = nullptr;
};

} // namespace

TEST_F(UninstallCloseTest, UnInstallClosesARunningConsole)
{
    startConsole();
    const Run run = runUnInstall();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, QByteArray()) << "no message box";

    ASSERT_TRUE(closeSeen());
    ASSERT_TRUE(watcher->WaitForExit(10000));
    EXPECT_EQ(watcher->m_nExitCode, 1);
    EXPECT_EQ(pollClock.period, 300u);
    delete std::exchange(watcher, nullptr);

    // The console closes but still holds its trap port: a console started
    // now sees the request and waits for the process to end.
    EXPECT_TRUE(CloseRequestPending(JoinCloseRequestMemory()));
    EXPECT_TRUE(boxes.taken().isEmpty());
}

TEST_F(UninstallCloseTest, AConsoleStartedBeforeTheClosingOneHasEndedRunsOnUntilItsOwnRequest)
{
    startConsole();
    ASSERT_EQ(runUnInstall().exitCode, 0);
    ASSERT_TRUE(closeSeen());
    ASSERT_TRUE(watcher->WaitForExit(10000));
    delete std::exchange(watcher, nullptr);

    // The next console joins the memory the closing one still holds.
    Frame next;
    watcher = StartUninstallWatchThread(next.GetSafeHwnd());
    expectNoClose(&next);
    EXPECT_EQ(runUnInstall().exitCode, 0);
    EXPECT_TRUE(pumpUntil([&] { return next.closes > 0; }));
}

TEST_F(UninstallCloseTest, ARequestClosesEveryConsoleThatSharesTheMemory)
{
    startConsole();
    // A second console of the same folder joins the memory.
    Frame other;
    platform::CWinThread *second = StartUninstallWatchThread(other.GetSafeHwnd());
    const int from = pollClock.polls;
    pumpUntil([from] { return pollClock.polls >= from + 10; });
    ASSERT_EQ(runUnInstall().exitCode, 0);
    const bool firstClosed = closeSeen();
    const bool otherClosed = pumpUntil([&] { return other.closes > 0; });
    EXPECT_TRUE(firstClosed);
    EXPECT_TRUE(otherClosed);
    if (!otherClosed || !firstClosed)
        EndUninstallWatch();
    platform::DetachThread(second);
}

TEST_F(UninstallCloseTest, AConsoleEndingWithoutARequestTakesItsMemoryWithIt)
{
    startConsole();
    EXPECT_TRUE(EndUninstallWatch());
    EXPECT_FALSE(memoryExists()) << "gone before the call returns";
    ASSERT_TRUE(watcher->WaitForExit(10000));
    EXPECT_EQ(watcher->m_nExitCode, 0);
    delete std::exchange(watcher, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.closes, 0);
}

TEST_F(UninstallCloseTest, AnotherUsersObjectUnderTheSharedMemoryNameTakesNothingAway)
{
    if (getuid() != 0)
        GTEST_SKIP() << "the other user's object is made through setpriv, which needs root";
    // Made first by another user in /dev/shm (this test's own).
    const std::string planted = "/dev/shm/KT_UNINSTALL_MEMORY-" + std::to_string(getuid());
    harness::makeFileAsOtherUser(planted);
    startConsole();
    const Run run = runUnInstall();
    ::unlink(planted.c_str());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, QByteArray()) << "no message box";
    EXPECT_TRUE(closeSeen());
    EXPECT_TRUE(boxes.taken().isEmpty());
}

TEST_F(UninstallCloseTest, UnInstallClosesOnlyTheConsoleOfItsOwnRuntimeFolder)
{
    // A console of another login of the user, with a runtime folder of its own.
    QTemporaryDir otherLogin;
    Frame otherFrame;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(otherLogin.path()));
    const QString otherMemory = QFile::decodeName(CloseRequestChannel::defaultNames().memory.c_str());
    StartUninstallWatchThread(otherFrame.GetSafeHwnd());
    const bool otherStarted = pumpUntil([&] { return QFile::exists(otherMemory); });
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_TRUE(otherStarted);

    startConsole();
    EXPECT_EQ(runUnInstall().exitCode, 0);
    EXPECT_TRUE(closeSeen());
    expectNoClose(&otherFrame); // the other login's console runs on
    QFile::remove(otherMemory);
}

TEST_F(UninstallCloseTest, ARequestDifferingInLetterCaseIsIgnored)
{
    startConsole();
    CloseRequestChannel::Status status;
    const auto writer = CloseRequestChannel::open(&status);
    ASSERT_EQ(status, CloseRequestChannel::Status::Ok);
    ASSERT_TRUE(writer->writeText(u"close velmora"));
    expectNoClose();

    EXPECT_EQ(runUnInstall().exitCode, 0);
    EXPECT_TRUE(closeSeen()) << "the watcher still answers the right request";
}

TEST_F(UninstallCloseTest, ARequestWithoutAConsoleIsLost)
{
    const Run run = runUnInstall();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, QByteArray()) << "UnInstall ends silently";
    EXPECT_FALSE(memoryExists()) << "nothing left behind";

    startConsole();
    expectNoClose();
}

TEST_F(UninstallCloseTest, UnusableMemoryIsReportedOnBothSides)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), programFolder.filePath(QStringLiteral("missing")));
    const Run run = runUnInstall(environment);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("Creation of file mapping failed")) << run.errors.constData();

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(programFolder.filePath(QStringLiteral("missing"))));
    platform::CWinThread *failed = StartUninstallWatchThread(frame.GetSafeHwnd());
    const bool ended = failed->WaitForExit(10000);
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_TRUE(ended);
    EXPECT_EQ(failed->m_nExitCode, 0);
    delete failed;
    EXPECT_EQ(boxes.taken(), QStringList{QStringLiteral("Creation of file mapping failed")});
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.closes, 0);
}

namespace {

struct LanguageCase
{
    const char *name;
    QByteArray library; // the console's 0404.Dll
    bool closes;
};

void PrintTo(const LanguageCase &c, std::ostream *out)
{
    *out << c.name;
}

class UninstallLanguageTest : public UninstallCloseTest, public testing::WithParamInterface<LanguageCase>
{
protected:
    void TearDown() override
    {
        // The built-in texts again for the tests after this one; the
        // watchers still running read their text long before.
        QFile::remove(programFolder.filePath(QStringLiteral("0404.Dll")));
        LoadLanguageLibrary(platform::programFolder());
        UninstallCloseTest::TearDown();
    }
};

} // namespace

TEST_P(UninstallLanguageTest, TheConsolesTextDecides)
{
    QFile library(programFolder.filePath(QStringLiteral("0404.Dll")));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write(GetParam().library);
    library.close();
    // Start-up loads the language library before the watcher runs.
    LoadLanguageLibrary(platform::programFolder());

    startConsole();
    EXPECT_EQ(runUnInstall().exitCode, 0);
    if (GetParam().closes)
        EXPECT_TRUE(closeSeen());
    else
        expectNoClose();
}

INSTANTIATE_TEST_SUITE_P(Libraries, UninstallLanguageTest,
                         testing::Values(LanguageCase{"SameText", "60580\tClose Velmora\n", true},
                                         LanguageCase{"TranslatedText", "60580\t\xE9\x97\x9C\xE9\x96\x89 Velmora\n", false},
                                         // A library without the text leaves the built-in one.
                                         LanguageCase{"TextMissing", "60581\tother\n", true},
                                         // Empty memory must not match an empty text.
                                         LanguageCase{"TextEmpty", "60580\t\n", false}),
                         [](const testing::TestParamInfo<LanguageCase> &info) { return info.param.name; });
