/*
 * Checks startDetached, which starts a program without waiting for it to finish. The program's own
 * output files are the only way to see its folder, descriptors and environment, so waitForFile
 * polls for them. zombieChildren scans /proc for ended children of this process, to show that
 * started programs are reaped. The last test expects false for a program that does not exist and
 * for an empty path.
 */
#include "platform/core/ProcessStart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// Polls every 10 ms, up to 3000 times (about 30 s), until the file exists and is non-empty.
// Returns its trimmed text, or an empty string if it cannot be opened.
QString waitForFile(const QString &path)
{
    QFile file(path);
    for (int i = 0; i < 3000 && !(file.exists() && file.size() > 0); ++i)
        QThread::msleep(10);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Children of this process that have ended but were never waited for.
int zombieChildren()
{
    int zombies = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // A stat line reads "pid (comm) state ppid ...", so the text after ')' gives the state
        // first and the parent pid second; a line without ')' yields no fields.
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toInt() == getpid())
            ++zombies;
    }
    return zombies;
}

} // namespace

TEST(StartDetached, RunsInTheGivenFolderWithOnlyTheStandardDescriptors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This descriptor is inheritable, so the child prints "leaked" if it still sees it; the
    // expected output is then the folder alone.
    const int leaked = ::open("/dev/null", O_RDONLY); // deliberately without O_CLOEXEC
    ASSERT_GE(leaked, 3);
    const QString script = QStringLiteral("{ pwd; test -e /proc/self/fd/%1 && echo leaked; } > out.txt").arg(leaked);
    ASSERT_TRUE(platform::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, dir.path()));
    ::close(leaked);
    EXPECT_EQ(waitForFile(dir.filePath(QStringLiteral("out.txt"))), dir.path());
}

TEST(StartDetached, GivenEnvironmentEntriesTakeThePlaceOfTheCallers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_TEST_KEPT", "kept");
    qputenv("VELMORA_TEST_GIVEN", "old");
    const QString script = QStringLiteral("env | grep '^VELMORA_TEST_' | sort > env.txt");
    ASSERT_TRUE(platform::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, dir.path(),
                                        {QStringLiteral("VELMORA_TEST_GIVEN=new")}));
    // Unsetting after the start shows the child took its environment at start time.
    qunsetenv("VELMORA_TEST_KEPT");
    qunsetenv("VELMORA_TEST_GIVEN");
    // Sorted output: the given entry replaces the caller's value, while the caller's other entries
    // are passed on.
    EXPECT_EQ(waitForFile(dir.filePath(QStringLiteral("env.txt"))),
              QStringLiteral("VELMORA_TEST_GIVEN=new\nVELMORA_TEST_KEPT=kept"));
}

TEST(StartDetached, LeavesNoZombieBehind)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(platform::startDetached(QStringLiteral("/bin/true")));
    // Starts at -1 so the loop checks at least once.
    int zombies = -1;
    for (int i = 0; i < 3000 && zombies != 0; ++i) {
        QThread::msleep(10);
        zombies = zombieChildren();
    }
    EXPECT_EQ(zombies, 0);
}

TEST(StartDetached, FailsForAProgramThatCannotStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(platform::startDetached(dir.filePath(QStringLiteral("Quorlane"))));
    EXPECT_FALSE(platform::startDetached(QString()));
}
