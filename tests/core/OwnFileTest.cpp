#include "platform/core/OwnFile.h"
#include "tests/harness/OtherUser.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Reason = platform::FileRefusal::Reason;

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A program folder every user may write: what another user leaves there in
// a file's place is refused, and the file it may lead to stays as it was.
TEST(OwnFileTest, RefusesWhatAnotherUserPutInTheFilesPlace)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto at = [&](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QByteArray profile("export PATH=/usr/bin\n");
    filebytes::write(at("profile"), profile);
    ASSERT_EQ(::chmod(QFile::encodeName(at("profile")).constData(), 0644), 0);
    harness::linkAsOtherUser(at("profile").toStdString(), at("linked.log").toStdString());
    harness::makeFileAsOtherUser(at("theirs.log").toStdString());
    harness::runChecked(harness::asOtherUser({"/bin/sh", "-c", "echo their lines > \"$0\"", at("theirs.log").toStdString()}));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe.log")).constData(), 0600), 0);
    ASSERT_EQ(::link(QFile::encodeName(at("profile")).constData(), QFile::encodeName(at("second.log")).constData()), 0);
    const mode_t theirMode = modeOf(at("theirs.log"));

    const struct
    {
        const char *name;
        Reason reason;
        const char *owner;
    } cases[] = {
        {"linked.log", Reason::Link, "nobody"},
        {"theirs.log", Reason::OtherOwner, "nobody"},
        {"pipe.log", Reason::NotRegular, ""},
        {"second.log", Reason::SecondName, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const int flags : {O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY | O_CREAT | O_APPEND, O_RDWR, O_RDONLY}) {
            const platform::OwnFileOpen opened = platform::OpenOwnFile(at(c.name), flags);
            EXPECT_FALSE(opened.fd.valid());
            ASSERT_TRUE(opened.refusal);
            EXPECT_EQ(opened.refusal->reason, c.reason);
            EXPECT_EQ(opened.refusal->path, at(c.name));
            EXPECT_EQ(opened.refusal->owner, QString::fromLatin1(c.owner));
        }
    }
    EXPECT_EQ(filebytes::read(at("profile")), profile);
    EXPECT_EQ(modeOf(at("profile")), 0644u);
    EXPECT_EQ(filebytes::read(at("theirs.log")), "their lines\n");
    EXPECT_EQ(modeOf(at("theirs.log")), theirMode);
}

// The user's own file is used, and made theirs only; a missing one is made
// so, and only a missing one fails without a refusal.
TEST(OwnFileTest, OpensTheUsersOwnFileForThemOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString own = folder.filePath(QStringLiteral("own.log"));
    filebytes::write(own, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0644), 0);

    platform::OwnFileOpen opened = platform::OpenOwnFile(own, O_WRONLY | O_TRUNC);
    ASSERT_TRUE(opened.fd.valid());
    EXPECT_EQ(::write(opened.fd.get(), "new", 3), 3);
    opened.fd.reset();
    EXPECT_EQ(filebytes::read(own), "new");
    EXPECT_EQ(modeOf(own), 0600u);

    const QString made = folder.filePath(QStringLiteral("made.log"));
    EXPECT_FALSE(platform::OpenOwnFile(made, O_WRONLY).fd.valid());
    EXPECT_EQ(platform::OpenOwnFile(made, O_WRONLY).error, ENOENT);
    EXPECT_FALSE(platform::OpenOwnFile(made, O_WRONLY).refusal);
    EXPECT_TRUE(platform::OpenOwnFile(made, O_WRONLY | O_CREAT | O_APPEND).fd.valid());
    EXPECT_EQ(modeOf(made), 0600u);
}

// What the user, root or the folder's owner keeps beside the program is
// used as it is: the owner of the folder could replace it at will, and a
// second name where no one else may write is the user's own (a backup).
TEST(OwnFileTest, UsesTheFilesOfTheUserRootAndTheFoldersOwner)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto at = [&](const char *name) { return root.filePath(QString::fromLatin1(name)); };
    constexpr uid_t kFolderOwner = 64000;
    ASSERT_EQ(::mkdir(QFile::encodeName(at("theirs")).constData(), 0755), 0);
    filebytes::write(at("theirs/kttrap.log"), "their lines\n");
    ASSERT_EQ(::chmod(QFile::encodeName(at("theirs/kttrap.log")).constData(), 0600), 0);
    ASSERT_EQ(::chown(QFile::encodeName(at("theirs/kttrap.log")).constData(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(::chown(QFile::encodeName(at("theirs")).constData(), kFolderOwner, kFolderOwner), 0);
    // The user's own folder, with a backup of the log under a second name
    // and a link of the user's to the log.
    ASSERT_EQ(::mkdir(QFile::encodeName(at("own")).constData(), 0755), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(at("own/backup")).constData(), 0755), 0);
    filebytes::write(at("own/kttrap.log"), "our lines\n");
    ASSERT_EQ(::link(QFile::encodeName(at("own/kttrap.log")).constData(),
                     QFile::encodeName(at("own/backup/kttrap.log")).constData()),
              0);
    ASSERT_EQ(::symlink("kttrap.log", QFile::encodeName(at("own/linked.log")).constData()), 0);

    for (const char *name : {"theirs/kttrap.log", "own/kttrap.log", "own/linked.log"}) {
        SCOPED_TRACE(name);
        const QByteArray before = filebytes::read(at(name));
        platform::OwnFileOpen opened = platform::OpenOwnFile(at(name), O_WRONLY | O_APPEND);
        ASSERT_TRUE(opened.fd.valid()) << opened.error;
        EXPECT_EQ(::write(opened.fd.get(), "more\n", 5), 5);
        opened.fd.reset();
        EXPECT_EQ(filebytes::read(at(name)), before + "more\n");
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(at("theirs/kttrap.log")).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, kFolderOwner);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // The same folder open to others: a second name there may be anyone's.
    ASSERT_EQ(::chmod(QFile::encodeName(at("own")).constData(), 0775), 0);
    const platform::OwnFileOpen shared = platform::OpenOwnFile(at("own/kttrap.log"), O_WRONLY | O_APPEND);
    ASSERT_TRUE(shared.refusal);
    EXPECT_EQ(shared.refusal->reason, Reason::SecondName);
}

} // namespace
