/*
 * Tests the close-request channel between consoles and writers, using both in-process channels and
 * a separate peer program launched in "write" or "console" mode. Each console creates a shared
 * memory file of CloseRequestChannel::Size bytes guarded by a lock file, and a writer opens the
 * same names to leave a text there. The tests cover request text limits, which requests each
 * console sees and marks taken, and how memory left by a dead or ended console is cleaned up.
 * Every fixture test uses names inside its own temporary folder.
 */
#include "platform/core/CloseRequest.h"
#include "tests/harness/TimeScale.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using platform::CloseRequestChannel;
using Status = CloseRequestChannel::Status;

namespace {

// Names in a folder of this test's own, so that parallel tests and a
// running console never meet.
struct CloseRequestTest : testing::Test
{
    // Both names are built inside the fixture's temporary folder, so every test starts without any
    // memory file or lock file.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        names.memory = QFile::encodeName(dir.filePath(QStringLiteral("KT_UNINSTALL_MEMORY"))).toStdString();
        names.lockFile = QFile::encodeName(dir.filePath(QStringLiteral("KT_UNINSTALL_MUTEX"))).toStdString();
    }
    void TearDown() override
    {
        // A test may leave the console peer running, and killing it here keeps it from outliving
        // the fixture and its folder.
        if (console.state() != QProcess::NotRunning) {
            console.kill();
            console.waitForFinished();
        }
    }

    // Runs the peer as a writer against this fixture's names and returns its exit code, which the
    // tests compare with a Status value such as Ok or NoConsole.
    int runWriter(const QString &text)
    {
        QProcess writer;
        writer.start(QStringLiteral(CLOSE_REQUEST_PEER),
                     {QStringLiteral("write"), QString::fromStdString(names.memory),
                      QString::fromStdString(names.lockFile), text});
        EXPECT_TRUE(writer.waitForFinished(harness::stretchedMs(10000)));
        return writer.exitCode();
    }

    void startConsolePeer()
    {
        // The peer creates this file once its console channel exists, which is the only signal the
        // test waits on.
        const QString ready = dir.filePath(QStringLiteral("ready"));
        console.start(QStringLiteral(CLOSE_REQUEST_PEER),
                      {QStringLiteral("console"), QString::fromStdString(names.memory),
                       QString::fromStdString(names.lockFile), ready});
        // Polls every 10 ms, 3000 times, so the peer has about 30 seconds to become ready before
        // the assertion fails.
        for (int i = 0; i < 3000 && !QFile::exists(ready); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(QFile::exists(ready));
    }

    bool memoryExists() const { return QFile::exists(QFile::decodeName(names.memory.c_str())); }

    QTemporaryDir dir;
    CloseRequestChannel::Names names;
    QProcess console;
};

} // namespace

TEST_F(CloseRequestTest, AWriterReachesARunningConsole)
{
    Status status;
    auto channel = CloseRequestChannel::create(&status, names);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(channel->readText(), QString());
    // The memory must be a regular file, not a link, owned by this user, with mode 0600 and
    // exactly Size bytes long.
    struct stat info {};
    ASSERT_EQ(lstat(names.memory.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, off_t(CloseRequestChannel::Size));

    EXPECT_EQ(runWriter(QStringLiteral("Close Velmora")), int(Status::Ok));
    EXPECT_EQ(channel->readText(), QStringLiteral("Close Velmora"));
    // Writing the same text again leaves what the console reads unchanged.
    EXPECT_EQ(runWriter(QStringLiteral("Close Velmora")), int(Status::Ok)) << "twice is the same";
    EXPECT_EQ(channel->readText(), QStringLiteral("Close Velmora"));
    // A count limits the read, so 5 gives just the first five characters.
    EXPECT_EQ(channel->readText(5), QStringLiteral("Close"));
}

TEST_F(CloseRequestTest, WriterLeavesTheBytesAfterTheRequestAlone)
{
    Status status;
    auto console = CloseRequestChannel::create(&status, names);
    auto writer = CloseRequestChannel::open(&status, names);
    ASSERT_EQ(status, Status::Ok);
    // A shorter text written over a longer one ends at its own NUL, and the read stops there even
    // though the old bytes after it remain.
    ASSERT_TRUE(writer->writeText(u"Close Velmora and more text"));
    ASSERT_TRUE(writer->writeText(u"Close Velmora"));
    EXPECT_EQ(console->readText(), QStringLiteral("Close Velmora"));
    // 507 characters plus a NUL fit but 508 do not, yet readText without a count still returns no
    // more than 499.
    EXPECT_FALSE(writer->writeText(std::u16string(508, u'x'))) << "508 characters and a NUL do not fit";
    EXPECT_TRUE(writer->writeText(std::u16string(507, u'x')));
    EXPECT_EQ(console->readText().size(), 499) << "read at most 499 characters";
}

TEST_F(CloseRequestTest, EachConsoleTakesOnlyTheRequestsWrittenSinceItJoined)
{
    Status status;
    // readNewRequest gives, once, a request written after this console joined. readUntakenRequest
    // gives a request written before it joined that no console has marked taken.
    auto first = CloseRequestChannel::create(&status, names);
    ASSERT_EQ(status, Status::Ok);
    auto writer = CloseRequestChannel::open(&status, names);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(first->readNewRequest(), std::nullopt);
    EXPECT_EQ(first->readUntakenRequest(), std::nullopt);

    ASSERT_TRUE(writer->writeText(u"Close Velmora"));
    auto second = CloseRequestChannel::create(&status, names);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(second->readNewRequest(), std::nullopt) << "written before it came";
    EXPECT_EQ(second->readUntakenRequest(), QStringLiteral("Close Velmora")) << "the first has not taken it yet";
    EXPECT_EQ(first->readUntakenRequest(), std::nullopt) << "written after it came";
    EXPECT_EQ(first->readNewRequest(), QStringLiteral("Close Velmora"));
    EXPECT_EQ(first->readNewRequest(), std::nullopt) << "seen once";
    EXPECT_FALSE(second->closing());

    // Marking the request taken makes every other console report closing, and they stop seeing it
    // as untaken.
    first->markTaken();
    EXPECT_TRUE(second->closing());
    EXPECT_EQ(second->readUntakenRequest(), std::nullopt);
    EXPECT_EQ(second->readText(), QStringLiteral("Close Velmora")) << "the text stays for every console";

    ASSERT_TRUE(writer->writeText(u"Close Velmora"));
    EXPECT_EQ(second->readUntakenRequest(), std::nullopt) << "a request written since it came is its own";
    EXPECT_EQ(second->readNewRequest(), QStringLiteral("Close Velmora"));

    // The closing mark goes with the console that took the request.
    first.reset();
    EXPECT_FALSE(second->closing());
    auto third = CloseRequestChannel::create(&status, names);
    EXPECT_EQ(third->readUntakenRequest(), QStringLiteral("Close Velmora"));
    second->markTaken();
    EXPECT_TRUE(third->closing());
    EXPECT_EQ(third->readUntakenRequest(), std::nullopt);
    second.reset();
    EXPECT_FALSE(third->closing());

    // A console that owns the trap port dismisses what came before it; one
    // that was there still takes it.
    ASSERT_TRUE(writer->writeText(u"Close Velmora"));
    auto fourth = CloseRequestChannel::create(&status, names);
    EXPECT_EQ(fourth->readUntakenRequest(), QStringLiteral("Close Velmora"));
    // Once fourth dismisses earlier requests, neither it nor any later console sees them as
    // untaken, but third, which joined before the write, still gets the request as new.
    fourth->dismissEarlierRequests();
    EXPECT_EQ(fourth->readUntakenRequest(), std::nullopt);
    EXPECT_EQ(CloseRequestChannel::create(&status, names)->readUntakenRequest(), std::nullopt);
    EXPECT_EQ(third->readNewRequest(), QStringLiteral("Close Velmora"));
}

TEST_F(CloseRequestTest, ARequestWithoutAConsoleIsLost)
{
    // With no console the writer reports NoConsole and creates no memory file.
    EXPECT_EQ(runWriter(QStringLiteral("Close Velmora")), int(Status::NoConsole));
    EXPECT_FALSE(memoryExists()) << "nothing left behind";

    Status status;
    auto channel = CloseRequestChannel::create(&status, names);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(channel->readText(), QString());
}

TEST_F(CloseRequestTest, ARequestLeftByADeadConsoleClosesNoLaterConsole)
{
    startConsolePeer();
    EXPECT_EQ(runWriter(QStringLiteral("Close Velmora")), int(Status::Ok));
    // Killing the peer leaves its memory file holding a request, and a new console must start with
    // empty text instead of that request.
    console.kill(); // dies without removing anything
    console.waitForFinished();
    ASSERT_TRUE(memoryExists());

    Status status;
    auto channel = CloseRequestChannel::create(&status, names);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(channel->readText(), QString());
}

TEST_F(CloseRequestTest, WriterAfterADeadConsoleWritesNothing)
{
    startConsolePeer();
    console.kill();
    console.waitForFinished();
    // The writer finds the memory left by the dead console, removes it and reports NoConsole.
    EXPECT_EQ(runWriter(QStringLiteral("Close Velmora")), int(Status::NoConsole));
    EXPECT_FALSE(memoryExists()) << "the dead console's object is cleared away";
}

TEST_F(CloseRequestTest, TheConsoleTakesTheMemoryWithItWhenItEnds)
{
    Status status;
    {
        auto channel = CloseRequestChannel::create(&status, names);
        ASSERT_EQ(status, Status::Ok);
        EXPECT_TRUE(memoryExists());
    }
    // When the channel is destroyed its memory file is removed, so a later writer finds no
    // console.
    EXPECT_FALSE(memoryExists());
    EXPECT_EQ(runWriter(QStringLiteral("Close Velmora")), int(Status::NoConsole));
}

TEST_F(CloseRequestTest, AnUnusableLockFileFailsLikeAFailedSection)
{
    // The lock file's parent folder does not exist, and both create and open return null with
    // CreateFailed.
    names.lockFile = QFile::encodeName(dir.filePath(QStringLiteral("missing/KT_UNINSTALL_MUTEX"))).toStdString();
    Status status;
    EXPECT_EQ(CloseRequestChannel::create(&status, names), nullptr);
    EXPECT_EQ(status, Status::CreateFailed);
    EXPECT_EQ(CloseRequestChannel::open(&status, names), nullptr);
    EXPECT_EQ(status, Status::CreateFailed);
}

TEST(CloseRequestNames, LieInTheRuntimeFolder)
{
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // The variable is restored before any check, so a failing expectation cannot leave the
    // override set for later tests.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const CloseRequestChannel::Names names = CloseRequestChannel::defaultNames();
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    const std::string folder = QFile::encodeName(runtime.path()).toStdString();
    const std::string uid = std::to_string(getuid());
    // Both names sit in XDG_RUNTIME_DIR and end with "-" and the numeric user ID.
    EXPECT_EQ(names.memory, folder + "/KT_UNINSTALL_MEMORY-" + uid);
    EXPECT_EQ(names.lockFile, folder + "/KT_UNINSTALL_MUTEX-" + uid);
}
