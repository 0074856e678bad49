#include "platform/core/RegularFile.h"
#include "tests/harness/OtherUser.h"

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

// A save goes to the regular file links lead to, or to the one not made yet
// in a folder that is there, except through a link another user owns,
// wherever it lies. A folder on the way that others may
// rename in (every user may write it without the sticky bit, or another
// user owns it) is named.
TEST(RegularFileTest, ASaveFollowsLinksButNotOneAnotherUserOwns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const auto at = [&](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    const auto make = [&](const char *name, mode_t mode, uid_t owner) {
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(name)));
        ASSERT_EQ(::chmod(QFile::encodeName(at(name)).constData(), mode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(at(name)).constData(), owner, owner), 0);
    };
    make("sticky", 01777, 0);
    make("theirs", 01777, harness::kOtherUid);
    make("open", 0777, 0);
    make("open/sub", 0700, 0);
    make("home", 0755, 0);
    make("lent", 0755, harness::kOtherUid);
    QFile file(at("home/map"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto link = [&](const char *target, const char *name) { ASSERT_TRUE(QFile::link(at(target), at(name))); };
    const auto plant = [&](const char *target, const char *name) {
        harness::runChecked(harness::asOtherUser({"/bin/ln", "-s", at(target).toStdString(), at(name).toStdString()}));
    };
    link("home/map", "home/link");
    link("home/link", "home/link-to-link");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("home/zero")));
    link("home/none", "home/dangling");
    link("home/nowhere/none", "home/dangling-nowhere");
    link("home/map", "sticky/mine");
    plant("home/map", "sticky/planted");
    plant("home", "sticky/planted-folder");
    plant("home/map", "theirs/planted");
    plant("home/map", "open/planted");
    link("sticky/planted", "home/to-planted");

    using Outcome = platform::SaveTarget::Outcome;
    const struct
    {
        const char *path;
        Outcome outcome;
        const char *file;       // Ready: the file replaced; ForeignLink: the link refused
        const char *openFolder; // Ready: the first folder on the way every user may rename in
    } cases[] = {
        {"home/map", Outcome::Ready, "home/map", nullptr},
        {"home/link", Outcome::Ready, "home/map", nullptr},
        {"home/link-to-link", Outcome::Ready, "home/map", nullptr},
        {"home/zero", Outcome::Ready, "home/zero", nullptr},
        {"home/dangling", Outcome::Ready, "home/none", nullptr},
        {"home/dangling-nowhere", Outcome::Ready, "home/dangling-nowhere", nullptr},
        {"home/none", Outcome::Ready, "home/none", nullptr},
        {"sticky/mine", Outcome::Ready, "home/map", nullptr},
        {"sticky/planted", Outcome::ForeignLink, "sticky/planted", nullptr},
        {"home/to-planted", Outcome::ForeignLink, "sticky/planted", nullptr},
        {"sticky/planted-folder/map", Outcome::ForeignLink, "sticky/planted-folder", nullptr},
        {"theirs/planted", Outcome::ForeignLink, "theirs/planted", nullptr},
        {"open/planted", Outcome::ForeignLink, "open/planted", nullptr},
        {"lent/new", Outcome::Ready, "lent/new", "lent"},
        {"theirs/new", Outcome::Ready, "theirs/new", "theirs"},
        {"open/new", Outcome::Ready, "open/new", "open"},
        {"open/sub/new", Outcome::Ready, "open/sub/new", "open"},
        {"sticky/new", Outcome::Ready, "sticky/new", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const platform::SaveTarget target = platform::ResolveSaveTarget(at(c.path));
        EXPECT_EQ(target.outcome, c.outcome);
        if (c.outcome == Outcome::Ready) {
            EXPECT_EQ(target.file, at(c.file));
            EXPECT_EQ(target.openFolder(), c.openFolder ? at(c.openFolder) : QString());
            EXPECT_TRUE(target.folder.held());
        } else {
            EXPECT_EQ(target.link, at(c.file));
            EXPECT_EQ(target.linkOwner, QStringLiteral("nobody"));
        }
    }
}

} // namespace
