#include "platform/core/OwnFile.h"
#include "platform/core/RegularFile.h"
#include "tests/harness/ChildUserDatabase.h"
#include "tests/harness/NameSwapper.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/TeamUsers.h"
#include "tests/harness/TempDir.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileOwner.h"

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

    // The same folder open to a group with another user in it (nobody's
    // own group): a second name there may be anyone's.
    ASSERT_EQ(::chown(QFile::encodeName(at("own")).constData(), 0, harness::kOtherUid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at("own")).constData(), 0775), 0);
    const platform::OwnFileOpen shared = platform::OpenOwnFile(at("own/kttrap.log"), O_WRONLY | O_APPEND);
    ASSERT_TRUE(shared.refusal);
    EXPECT_EQ(shared.refusal->reason, Reason::SecondName);
}

using fileowner::expectOwner;
using fileowner::Owner;

constexpr uid_t kFolderOwner = 64000;

// A run as root in the program folder of another user (for the trap port):
// the logs and the device folders it makes there are that user's before
// they hold a line, and the user's own run goes on with them. In root's own
// folder they stay root's, and a file that was there keeps its owner.
TEST(OwnFileTest, WhatARootRunMakesInAnotherUsersFolderIsTheirs)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto at = [&](const char *name) { return root.filePath(QString::fromLatin1(name)); };
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    for (const char *folder : {"theirs", "own"})
        ASSERT_EQ(::mkdir(QFile::encodeName(at(folder)).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(at("theirs")).constData(), kFolderOwner, kFolderOwner), 0);
    filebytes::write(at("theirs/roots.log"), "root's\n");
    ASSERT_EQ(::chmod(QFile::encodeName(at("theirs/roots.log")).constData(), 0600), 0);

    for (const char *name : {"theirs/kttrap.log", "own/kttrap.log", "theirs/roots.log"}) {
        platform::OwnFileOpen opened = platform::OpenOwnFile(at(name), O_WRONLY | O_APPEND | O_CREAT);
        ASSERT_TRUE(opened.fd.valid()) << name << ": " << opened.error;
        EXPECT_EQ(::write(opened.fd.get(), "root's line\n", 12), 12);
    }
    for (const char *name : {"theirs/10.0.0.7", "own/10.0.0.7"})
        ASSERT_TRUE(platform::OpenOwnFolder(at(name), true).folder.held()) << name;
    expectOwner(at("theirs/kttrap.log"), {kFolderOwner, kFolderOwner, 0600});
    expectOwner(at("theirs/10.0.0.7"), {kFolderOwner, kFolderOwner, 0700});
    expectOwner(at("theirs/roots.log"), {0, 0, 0600});
    expectOwner(at("own/kttrap.log"), {0, 0, 0600});
    expectOwner(at("own/10.0.0.7"), {0, 0, 0700});

    const std::string theirs = harness::runAsUser(kFolderOwner, {}, [&] {
        platform::OwnFileOpen log = platform::OpenOwnFile(at("theirs/kttrap.log"), O_WRONLY | O_APPEND);
        platform::OwnFileOpen kept = platform::OpenOwnFile(at("theirs/10.0.0.7/PageLogData.csv"), O_WRONLY | O_CREAT);
        return std::string(log.fd.valid() && ::write(log.fd.get(), "their line\n", 11) == 11 ? "log " : "no log ")
               + (kept.fd.valid() ? "kept" : "no kept");
    });
    EXPECT_EQ(theirs, "log kept");
    EXPECT_EQ(filebytes::read(at("theirs/kttrap.log")), "root's line\ntheir line\n");
}

// The user's 0775 folder whose group has no one else in it (what umask 002
// with private groups gives): a backup of the user's log under a second name
// is theirs, and the log is used. A group with another user in it (nobody's
// own group) may have made the name: refused.
TEST(OwnFileTest, ASecondNameIsUsedWhereTheFoldersGroupHasNoOneElse)
{
    const struct
    {
        const char *name;
        gid_t group;
        const char *outcome;
    } cases[] = {
        {"a private group", kFolderOwner, "used"},
        {"a group of another user's", harness::kOtherUid, "refused: second name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        const QString folder = root.filePath(QStringLiteral("folder"));
        const QString log = folder + QStringLiteral("/kttrap.log");
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0775), 0);
        ASSERT_EQ(::mkdir(QFile::encodeName(folder + QStringLiteral("/backup")).constData(), 0755), 0);
        filebytes::write(log, "old\n");
        ASSERT_EQ(::link(QFile::encodeName(log).constData(), QFile::encodeName(folder + QStringLiteral("/backup/kttrap.log")).constData()), 0);
        harness::runChecked({"chown", "-R", std::to_string(kFolderOwner) + ":" + std::to_string(kFolderOwner), folder.toStdString()});
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kFolderOwner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0775), 0);

        const std::string outcome = harness::runAsUser(kFolderOwner, {}, [&] {
            const platform::OwnFileOpen opened = platform::OpenOwnFile(log, O_WRONLY | O_APPEND);
            if (opened.refusal)
                return std::string(opened.refusal->reason == Reason::SecondName ? "refused: second name" : "refused");
            return std::string(opened.fd.valid() ? "used" : "failed");
        });
        EXPECT_EQ(outcome, c.outcome);
    }
}

// A user who owns the folder above her program folder trades it, again and
// again, for her link to a folder of root's while a root run makes its log
// there: the log is hers only when it lies in her folder; in root's it
// stays root's.
TEST(OwnFileTest, ARootRunGivesANewFileOnlyToTheOwnerOfTheFolderItLiesIn)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto at = [&](const char *name) { return QFile::encodeName(root.filePath(QString::fromLatin1(name))); };
    ASSERT_EQ(::chmod(at("").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(at("roots").constData(), 0700), 0);
    for (const char *folder : {"home", "home/program"}) {
        ASSERT_EQ(::mkdir(at(folder).constData(), 0755), 0);
        ASSERT_EQ(::chown(at(folder).constData(), kFolderOwner, kFolderOwner), 0);
    }
    ASSERT_EQ(::symlink(at("roots").constData(), at("home/link").constData()), 0);
    ASSERT_EQ(::lchown(at("home/link").constData(), kFolderOwner, kFolderOwner), 0);
    // Held, whatever names them: where each log really lies.
    const platform::UniqueFd hers(::open(at("home/program").constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const platform::UniqueFd roots(::open(at("roots").constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(hers.valid() && roots.valid());

    const QString log = root.filePath(QStringLiteral("home/program/kttrap.log"));
    int inHers = 0;
    int inRoots = 0;
    {
        const harness::NameSwapper swapping(kFolderOwner, at("home/program").toStdString(), at("home/link").toStdString());
        for (int tries = 0; tries < 20000 && (inHers < 50 || inRoots < 50); ++tries) {
            const platform::OwnFileOpen opened = platform::OpenOwnFile(log, O_WRONLY | O_APPEND | O_CREAT);
            struct stat made {};
            ASSERT_TRUE(opened.fd.valid()) << opened.error;
            ASSERT_EQ(::fstat(opened.fd.get(), &made), 0);
            for (const int folder : {hers.get(), roots.get()}) {
                struct stat there {};
                if (::fstatat(folder, "kttrap.log", &there, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                ASSERT_EQ(there.st_ino, made.st_ino);
                const bool inHerFolder = folder == hers.get();
                ++(inHerFolder ? inHers : inRoots);
                ASSERT_EQ(made.st_uid, inHerFolder ? kFolderOwner : 0u) << "try " << tries;
                ASSERT_EQ(::unlinkat(folder, "kttrap.log", 0), 0);
            }
        }
    }
    EXPECT_GE(inHers, 50);
    EXPECT_GE(inRoots, 50);
}

// Files and device folders made or opened for writing, by whom and where:
// in alice's folder whose group team also has bob, or in a team folder of
// root's, what any run makes or opens is team's too, read and write, and
// alice's run uses what bob's made as she uses her own. In her own folder, or one of her
// private group, what she makes stays hers only.
TEST(OwnFileTest, InAFolderItsGroupSharesWhatARunMakesOrOpensIsTheGroupsToo)
{
    const harness::TeamUsers users;
    using harness::kAlice;
    using harness::kBob;
    using harness::kTeam;
    const struct
    {
        const char *name;
        Owner folder;
        uid_t maker;
        mode_t before; // 0: not there; else a log of the maker's, opened
        Owner made;
    } cases[] = {
        {"bob's log in alice's folder of team", {kAlice, kTeam, 0775}, kBob, 0, {kBob, kTeam, 0660}},
        {"bob's log in a team folder of root's", {0, kTeam, 02775}, kBob, 0, {kBob, kTeam, 0660}},
        {"bob's older log opened there", {kAlice, kTeam, 0775}, kBob, 0600, {kBob, kTeam, 0660}},
        {"root's log in alice's folder of team", {kAlice, kTeam, 0775}, 0, 0, {kAlice, kTeam, 0660}},
        {"alice's log in her own folder", {kAlice, kAlice, 0755}, kAlice, 0, {kAlice, kAlice, 0600}},
        {"alice's log in her folder of her private group", {kAlice, kAlice, 0775}, kAlice, 0, {kAlice, kAlice, 0600}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString folder = fileowner::folderOf(root.path(), c.folder);
        const QString log = folder + QStringLiteral("/kttrap.log");
        if (c.before) {
            filebytes::write(log, "old\n");
            fileowner::give(log, {c.maker, c.maker, c.before});
        }
        // The log, and a device's folder with a kept log in it.
        const QString device = folder + QStringLiteral("/10.0.0.7");
        const auto append = [&](const char *line) {
            platform::OwnFileOpen opened = platform::OpenOwnFile(log, O_WRONLY | O_APPEND | O_CREAT);
            const platform::OwnFolderOpen held = platform::OpenOwnFolder(device, true);
            platform::OwnFileOpen kept = platform::OpenOwnFile(device + QStringLiteral("/PageLogData.csv"),
                                                               O_WRONLY | O_APPEND | O_CREAT);
            if (opened.refusal || held.refusal || kept.refusal)
                return std::string("refused");
            return std::string(opened.fd.valid() && ::write(opened.fd.get(), line, 5) == 5 && kept.fd.valid()
                                       && ::write(kept.fd.get(), line, 5) == 5
                                   ? "used"
                                   : "failed");
        };
        const std::string maker = c.maker == 0 ? append("made\n")
                                               : harness::runAsUser(c.maker, {kTeam}, [&] { return append("made\n"); });
        ASSERT_EQ(maker, "used");
        expectOwner(log, c.made);
        // A set-group-ID folder passes the bit on, as mkdir does.
        expectOwner(device, {c.made.uid, c.made.gid, (c.folder.mode & S_ISGID) | (c.made.mode == 0660 ? 0770u : 0700u)});
        EXPECT_EQ(harness::runAsUser(kAlice, {kTeam}, [&] { return append("hers\n"); }), "used");
    }
}

// A log made while team had no one but alice is hers only, of team all the
// same (a set-group-ID folder gives it, a root run gives it the folder's
// group). Once bob has joined, the next run of alice's opens it to team:
// his run may write the log too.
TEST(OwnFileTest, ALogMadeBeforeAMemberJoinedIsOpenedToTheGroupOnceHeHas)
{
    const harness::TeamUsers users;
    using harness::kAlice;
    using harness::kBob;
    using harness::kTeam;
    const harness::TempDir before;
    const std::string aliceOnly = before.write(
        "group", "root:x:0:\nalice:x:64000:\nbob:x:64001:\nteam:x:64010:alice\n");
    ASSERT_EQ(::chmod(aliceOnly.c_str(), 0644), 0);
    const struct
    {
        const char *name;
        Owner folder;
        uid_t maker;
    } cases[] = {
        {"alice's run in a team folder of root's", {0, kTeam, 02775}, kAlice},
        {"root's run in alice's folder of team", {kAlice, kTeam, 0775}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString log = fileowner::folderOf(root.path(), c.folder) + QStringLiteral("/kttrap.log");
        const auto append = [&](const char *line) {
            platform::OwnFileOpen opened = platform::OpenOwnFile(log, O_WRONLY | O_APPEND | O_CREAT);
            return std::string(opened.fd.valid() && ::write(opened.fd.get(), line, 5) == 5 ? "appended" : "failed");
        };
        EXPECT_EQ(harness::runAsUser(c.maker, {kTeam}, [&] { return append("made\n"); },
                                     harness::childUserDatabase("/etc/passwd", aliceOnly)),
                  "appended");
        expectOwner(log, {kAlice, kTeam, 0600});
        EXPECT_EQ(harness::runAsUser(kAlice, {kTeam}, [&] { return append("hers\n"); }), "appended");
        EXPECT_EQ(harness::runAsUser(kBob, {kTeam}, [&] { return append("his!\n"); }), "appended");
        EXPECT_EQ(filebytes::read(log), "made\nhers\nhis!\n");
    }
}

// In alice's folder of team, a file of a user who is not in the group is
// refused, as in a folder every user may write with the sticky bit, where
// even a member's file is refused.
TEST(OwnFileTest, AFileOfSomeoneOutsideTheFoldersGroupIsRefused)
{
    const harness::TeamUsers users;
    const struct
    {
        const char *name;
        gid_t group;
        mode_t mode;
        uid_t owner;
    } cases[] = {
        {"nobody's in alice's folder of team", harness::kTeam, 0775, harness::kOtherUid},
        {"bob's in a sticky folder every user may write", harness::kTeam, 01777, harness::kBob},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString folder = fileowner::folderOf(root.path(), {harness::kAlice, c.group, c.mode});
        const QString log = folder + QStringLiteral("/kttrap.log");
        filebytes::write(log, "theirs\n");
        fileowner::give(log, {c.owner, c.owner, 0666});
        const std::string outcome = harness::runAsUser(harness::kAlice, {harness::kTeam}, [&] {
            const platform::OwnFileOpen opened = platform::OpenOwnFile(log, O_WRONLY | O_APPEND);
            return std::string(opened.refusal && opened.refusal->reason == Reason::OtherOwner ? "refused" : "used");
        });
        EXPECT_EQ(outcome, "refused");
        EXPECT_EQ(filebytes::read(log), "theirs\n");
    }
}

// A user database that does not answer (a directory service down, a stuck
// cache daemon) must not hold the logs: appending to the user's own log in
// her folder of team, where team may read and write it already, asks
// nothing of it. Where the open turns on who is in the folder's group (a
// log of team's without those rights, one of her own group there, hers in
// her folder of her private group, as umask 002 makes it), it asks, and
// appends when no answer comes; the log keeps the rights it had, opened to
// no group and closed to none. The databases are replaced by FIFOs no one
// writes, so a lookup waits for good; the child's alarm ends a run that
// waits for one.
TEST(OwnFileTest, AppendingToTheUsersOwnLogAsksNothingOfTheUserDatabase)
{
    using harness::kAlice;
    using harness::kTeam;
    const struct
    {
        const char *name;
        Owner folder;
        Owner log;
    } cases[] = {
        {"her folder of her private group", {kAlice, kAlice, 0775}, {kAlice, kAlice, 0600}},
        {"her folder of team", {kAlice, kTeam, 0775}, {kAlice, kTeam, 0660}},
        {"her 0600 log of team in her folder of team", {kAlice, kTeam, 0775}, {kAlice, kTeam, 0600}},
        {"her log of her own group in her folder of team", {kAlice, kTeam, 0775}, {kAlice, kAlice, 0640}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString folder = fileowner::folderOf(root.path(), c.folder);
        const QString log = folder + QStringLiteral("/kttrap.log");
        filebytes::write(log, "old\n");
        fileowner::give(log, c.log);
        const harness::SilentUserDatabase silent;
        const auto append = [&] {
            platform::OwnFileOpen opened = platform::OpenOwnFile(log, O_WRONLY | O_APPEND | O_CREAT);
            return std::string(opened.fd.valid() && ::write(opened.fd.get(), "new\n", 4) == 4 ? "appended" : "failed");
        };
        EXPECT_EQ(harness::runAsUser(kAlice, {kTeam}, append, silent.inChild()), "appended");
        EXPECT_EQ(filebytes::read(log), "old\nnew\n");
        expectOwner(log, c.log);
    }
}

} // namespace
