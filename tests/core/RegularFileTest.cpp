#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Outcome = platform::RegularFileRead::Outcome;

namespace {

// Only a regular file of at most the limit is read, a link followed; what
// else is there is refused without a read, and nothing waits on a pipe.
TEST(RegularFileTest, ReadsOnlyARegularFileWithinTheLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto at = [&](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    const auto put = [&](const char *name, const QByteArray &bytes) {
        QFile file(at(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put("ten", "0123456789");
    put("eleven", "0123456789A");
    ASSERT_TRUE(QFile::link(at("ten"), at("link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    const struct
    {
        const char *name;
        Outcome outcome;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"ten", Outcome::Read, "0123456789", 0},
        {"link", Outcome::Read, "0123456789", 0},
        {"eleven", Outcome::TooLarge, {}, 0},
        {"pipe", Outcome::NotRegular, {}, 0},
        {"zero", Outcome::NotRegular, {}, 0},
        {"folder", Outcome::Unreadable, {}, EISDIR},
        {"missing", Outcome::Unreadable, {}, ENOENT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::RegularFileRead read = platform::ReadRegularFile(at(c.name), 10);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.error, c.error);
        if (c.outcome == Outcome::Read) {
            EXPECT_EQ(std::optional(read.id), platform::FileIdOf(at("ten")));
        }
    }
    // A file of /proc tells no size and is read to its end all the same.
    const platform::RegularFileRead status = platform::ReadRegularFile(QStringLiteral("/proc/self/status"), 1 << 20);
    EXPECT_EQ(status.outcome, Outcome::Read);
    EXPECT_TRUE(status.bytes.contains("Pid:"));
}

TEST(RegularFileTest, ASaveThroughALinkGoesToTheRegularFileItLeadsTo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto at = [&](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    QFile file(at("map"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(at("map"), at("link")));
    ASSERT_TRUE(QFile::link(at("link"), at("link-to-link")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero")));
    ASSERT_TRUE(QFile::link(at("none"), at("dangling")));
    EXPECT_EQ(platform::RegularFileBehind(at("map")), at("map"));
    EXPECT_EQ(platform::RegularFileBehind(at("link")), at("map"));
    EXPECT_EQ(platform::RegularFileBehind(at("link-to-link")), at("map"));
    EXPECT_EQ(platform::RegularFileBehind(at("zero")), at("zero"));
    EXPECT_EQ(platform::RegularFileBehind(at("dangling")), at("dangling"));
    EXPECT_EQ(platform::RegularFileBehind(at("none")), at("none"));
}

} // namespace
