#include "platform/core/AtomicFile.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/TeamUsers.h"
#include "tests/support/FileOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using platform::AtomicFileStep;
using platform::ReplaceFileAtomically;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void writeOld(const QString &path, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old bytes");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A disk that fills up: no file may grow past a few bytes while it runs.
AtomicFileStep replaceOnAFullDisk(const QString &path, const QByteArray &bytes, int *error)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
        return AtomicFileStep::Done;
    const platform::AtomicFileResult result = ReplaceFileAtomically(path, bytes);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    *error = result.error;
    return result.failedAt;
}

struct Case
{
    const char *name;
    const char *target;        // relative to the test folder
    mode_t oldMode;            // 0: no file there before
    bool fullDisk;
    AtomicFileStep failedAt;
    int error;
    mode_t newMode = 0600;     // Done: the file written
};

// The new file keeps the mode of the one it replaces: a right that file
// gave, taken away, would keep nothing from anyone that they could not read
// before. A new one is the owner's only.
TEST(AtomicFileTest, ReplacesKeepingTheModeOrKeepsTheOldFile)
{
    const QByteArray bytes("new bytes, longer than the old ones");
    const Case cases[] = {
        {"new file", "f.bin", 0, false, AtomicFileStep::Done, 0},
        {"over an 0644 file", "f.bin", 0644, false, AtomicFileStep::Done, 0, 0644},
        {"over an 0600 file", "f.bin", 0600, false, AtomicFileStep::Done, 0},
        {"over an 0666 file", "f.bin", 0666, false, AtomicFileStep::Done, 0, 0666},
        {"over an 0755 file", "f.bin", 0755, false, AtomicFileStep::Done, 0, 0755},
        {"missing folder", "missing/f.bin", 0, false, AtomicFileStep::CreateTemporary, ENOENT},
        {"folder is a file", "plain/f.bin", 0, false, AtomicFileStep::CreateTemporary, ENOTDIR},
        {"full disk mid-write", "f.bin", 0644, true, AtomicFileStep::Write, EFBIG},
        {"a folder in the way", "taken", 0, false, AtomicFileStep::Rename, EISDIR},
        {"over a read-only file", "f.bin", 0400, false, AtomicFileStep::ReadOnly, EACCES},
        {"over a file no one may write", "f.bin", 0444, false, AtomicFileStep::ReadOnly, EACCES},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken")));
        writeOld(folder.filePath(QStringLiteral("plain")), 0600);
        const QString path = folder.filePath(QString::fromLatin1(c.target));
        if (c.oldMode)
            writeOld(path, c.oldMode);
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        int error = 0;
        AtomicFileStep step;
        if (c.fullDisk) {
            step = replaceOnAFullDisk(path, bytes, &error);
        } else {
            const platform::AtomicFileResult result = ReplaceFileAtomically(path, bytes);
            step = result.failedAt;
            error = result.error;
            EXPECT_EQ(result.ok(), c.failedAt == AtomicFileStep::Done);
        }

        EXPECT_EQ(step, c.failedAt);
        EXPECT_EQ(error, c.error);
        if (c.failedAt == AtomicFileStep::Done) {
            EXPECT_EQ(bytesOf(path), bytes);
            EXPECT_EQ(modeOf(path), c.newMode);
        } else if (c.oldMode) {
            EXPECT_EQ(bytesOf(path), QByteArray("old bytes"));
            EXPECT_EQ(modeOf(path), c.oldMode);
        }
        // No temporary copy is left beside it, whatever happened.
        QStringList after = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (c.failedAt == AtomicFileStep::Done && !c.oldMode)
            after.removeOne(QStringLiteral("f.bin"));
        EXPECT_EQ(after, before);
    }
}

// A configuration beside the program, in a folder every user may write:
// another user's link in its place is replaced, never followed, so the file
// it names keeps its bytes and its mode.
TEST(AtomicFileTest, ALinkAnotherUserPutInTheFilesPlaceIsReplacedNotFollowed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString profile = folder.filePath(QStringLiteral("profile"));
    writeOld(profile, 0644);
    const QString config = folder.filePath(QStringLiteral("Quorlane.cfg"));
    harness::linkAsOtherUser(profile.toStdString(), config.toStdString());

    ASSERT_TRUE(ReplaceFileAtomically(config, "new bytes").ok());
    EXPECT_EQ(bytesOf(profile), "old bytes");
    EXPECT_EQ(modeOf(profile), 0644u);
    EXPECT_FALSE(QFileInfo(config).isSymLink());
    EXPECT_EQ(bytesOf(config), "new bytes");
    EXPECT_EQ(modeOf(config), 0600u);
}

// Saves by root in the program folder of another user (run as root once,
// for the trap port) and in its own, and by users: a file replaced is left
// usable by whoever could use it, its owner, group and mode kept where the
// writer may give them; a new one is the folder owner's only, as is one
// replacing a file of someone the programs would not take it from. In a
// folder whose group has others in it (alice's folder of team, which also
// has bob), what a member or root saves is the group's to read and write,
// whoever owned the file, so alice uses what bob saved over hers. Where no
// one else is in the group, a new file stays the maker's only.
TEST(AtomicFileTest, ASaveLeavesTheFileUsableByWhoeverCouldUseIt)
{
    const harness::TeamUsers users;
    constexpr uid_t kOwner = 64000;
    constexpr uid_t kOther = harness::kOtherUid;
    using harness::kAlice;
    using harness::kBob;
    using harness::kTeam;
    using fileowner::Owner; // a mode of 0: no file
    const Owner owners{kOwner, kOwner, 0700};
    const Owner roots{0, 0, 0700};
    const struct
    {
        const char *name;
        uid_t writer;
        Owner folder;
        Owner old;
        Owner saved;
    } cases[] = {
        {"root, new, in the owner's folder", 0, owners, {}, {kOwner, kOwner, 0600}},
        {"root over the owner's file", 0, owners, {kOwner, kOwner, 0600}, {kOwner, kOwner, 0600}},
        {"root over the owner's file shared with a group", 0, owners, {kOwner, kOther, 0664}, {kOwner, kOther, 0664}},
        {"root over a third user's file in the owner's folder", 0, owners, {kOther, kOther, 0644}, {kOwner, kOwner, 0600}},
        {"root, new, in root's folder", 0, roots, {}, {0, 0, 0600}},
        {"root over its file shared with a group", 0, roots, {0, kOther, 0640}, {0, kOther, 0640}},
        {"root over another user's file in root's folder", 0, roots, {kOwner, kOwner, 0644}, {0, 0, 0600}},
        {"bob over alice's file of team", kBob, {kAlice, kTeam, 0775}, {kAlice, kTeam, 0660}, {kBob, kTeam, 0660}},
        {"bob over alice's file others read", kBob, {kAlice, kTeam, 0775}, {kAlice, kTeam, 0664}, {kBob, kTeam, 0664}},
        {"bob, new, in a team folder of root's", kBob, {0, kTeam, 02775}, {}, {kBob, kTeam, 0660}},
        {"root over bob's file in alice's folder of team", 0, {kAlice, kTeam, 0775}, {kBob, kBob, 0600}, {kBob, kTeam, 0660}},
        {"root, new, in alice's folder of team", 0, {kAlice, kTeam, 0775}, {}, {kAlice, kTeam, 0660}},
        {"alice, new, in her folder of her private group", kAlice, {kAlice, kAlice, 0775}, {}, {kAlice, kAlice, 0600}},
        {"alice over her own 0644 file", kAlice, {kAlice, kAlice, 0755}, {kAlice, kAlice, 0644}, {kAlice, kAlice, 0644}},
        {"alice over bob's file every user may use, in her folder of team", kAlice, {kAlice, kTeam, 0775},
         {kBob, kBob, 0666}, {kAlice, kTeam, 0660}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString path = fileowner::folderOf(root.path(), c.folder) + QStringLiteral("/Quorlane.cfg");
        if (c.old.mode) {
            writeOld(path, c.old.mode);
            fileowner::give(path, c.old);
        }
        const auto save = [&] { return std::string(ReplaceFileAtomically(path, "new bytes").ok() ? "saved" : "failed"); };
        ASSERT_EQ(c.writer == 0 ? save() : harness::runAsUser(c.writer, {kTeam}, save), "saved");
        EXPECT_EQ(bytesOf(path), "new bytes");
        fileowner::expectOwner(path, c.saved);
    }
}

// A configuration installed as root's link to a shared file: the save
// writes the shared file, which keeps its group and mode, and the link
// stays. A link installed before its file was made leads the first save to
// where the file is to be.
TEST(AtomicFileTest, ALinkOfRootsIsWrittenThrough)
{
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "the file made" : "the file not made yet");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("shared")));
        const QString shared = folder.filePath(QStringLiteral("shared/Quorlane.cfg"));
        if (made) {
            writeOld(shared, 0660);
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, harness::kOtherUid), 0);
        }
        const QString config = folder.filePath(QStringLiteral("Quorlane.cfg"));
        ASSERT_TRUE(QFile::link(shared, config));

        ASSERT_TRUE(ReplaceFileAtomically(config, "new bytes").ok());
        EXPECT_TRUE(QFileInfo(config).isSymLink());
        EXPECT_EQ(QFileInfo(config).symLinkTarget(), shared);
        EXPECT_EQ(bytesOf(shared), "new bytes");
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &info), 0);
        EXPECT_EQ(info.st_gid, made ? harness::kOtherUid : 0u);
        EXPECT_EQ(info.st_mode & 07777, made ? 0660u : 0600u);
    }
}

TEST(AtomicFileTest, StaleTemporaryCopiesGoOthersStay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("registry.json"));
    const auto put = [&](const QString &name) { writeOld(folder.filePath(name), 0600); };
    // What writers killed before their rename left, and names not ours to take.
    const QStringList stale = {".registry.json.Ab12Cd", ".registry.json.zz99ZZ"};
    QStringList kept = {".registry.json.notes", ".registry.json.AB", ".other.json.Ab12Cd", "registry.json.Ab12Cd",
                        ".registry.json.InUse1", ".registry.json.Link00", "registry.json"};
    for (const QString &name : stale + kept.mid(0, 5))
        put(name);
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral(".registry.json.notes")),
                            folder.filePath(QStringLiteral(".registry.json.Link00"))));
    // A killed writer's private folder with the second name of its copy.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral(".registry.json.Fold01")));
    put(QStringLiteral(".registry.json.Fold01/copy"));
    // Another writer's, still being written.
    const int inUse = ::open(QFile::encodeName(folder.filePath(QStringLiteral(".registry.json.InUse1"))).constData(),
                             O_RDONLY | O_CLOEXEC);
    ASSERT_GE(inUse, 0);
    ASSERT_EQ(::flock(inUse, LOCK_EX), 0);

    ASSERT_TRUE(ReplaceFileAtomically(path, "new").ok());
    kept.sort();
    const auto names = [&] {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    EXPECT_EQ(names(), kept);

    // Its writer killed: the next writer takes it away.
    ::close(inUse);
    platform::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.open().ok());
    kept.removeOne(QStringLiteral(".registry.json.InUse1"));
    EXPECT_EQ(names().size(), kept.size() + 1); // and its own
    EXPECT_TRUE(writer.write("streamed"));
    ASSERT_TRUE(writer.commit().ok());
    EXPECT_EQ(names(), kept);
    EXPECT_EQ(bytesOf(path), QByteArray("streamed"));
}

// In a folder others may write that lacks the sticky bit, another user can
// put a file of theirs in the temporary copy's place before the rename: the
// rename then puts their file in place, the save must not report success,
// and the bytes written are kept under a new name beside it.
TEST(AtomicFileTest, AFileSwappedInForTheTemporaryCopyFailsTheSaveAndOursIsKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString path = folder.filePath(QStringLiteral("NewMap.mapv4"));
    writeOld(path, 0600);

    platform::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.open().ok());
    ASSERT_TRUE(writer.write("our map"));
    const QStringList copies = QDir(folder.path()).entryList({QStringLiteral(".NewMap.mapv4.??????")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(copies.size(), 1);
    const std::string theirs = folder.filePath(QStringLiteral("theirs")).toStdString();
    harness::runChecked(harness::asOtherUser(
        {"/bin/sh", "-c", "printf 'their bytes' > \"$0\" && mv -f \"$0\" \"$1\"", theirs,
         folder.filePath(copies[0]).toStdString()}));

    const platform::AtomicFileResult result = writer.commit();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failedAt, AtomicFileStep::Swapped);
    EXPECT_EQ(result.error, EEXIST);
    EXPECT_EQ(bytesOf(path), QByteArray("their bytes"));
    const QStringList kept = QDir(folder.path()).entryList({QStringLiteral("NewMap-saved-??????.mapv4")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(result.keptAt, folder.filePath(kept[0]));
    EXPECT_EQ(bytesOf(folder.filePath(kept[0])), QByteArray("our map"));
    EXPECT_EQ(modeOf(folder.filePath(kept[0])), 0600u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

// Every writer by path (settings, the monitor's configuration, logs) holds
// the folder it found, reached through a link here. A folder on the way
// moved aside, and a link to another tree put in its place, before the
// commit: the save fails and names it, and the file of the same name the
// path now leads to is not replaced. Unchanged, the save goes through.
TEST(AtomicFileTest, AFolderOnTheWayMovedAsideBeforeTheCommitFailsTheSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    for (const char *folder : {"upper", "upper/folder", "other", "other/folder"})
        ASSERT_TRUE(QDir(root).mkdir(QString::fromLatin1(folder)));
    ASSERT_TRUE(QFile::link(root + "/upper/folder", root + "/via"));
    writeOld(root + "/upper/folder/settings", 0600);
    writeOld(root + "/other/folder/settings", 0600);

    for (const QString moved : {"", "upper", "upper/folder"}) {
        SCOPED_TRACE(moved.toStdString());
        platform::AtomicFileWriter writer(root + "/via/settings");
        ASSERT_TRUE(writer.open().ok());
        const QString folder = root + '/' + moved;
        if (!moved.isEmpty()) {
            ASSERT_TRUE(QDir().rename(folder, root + "/aside"));
            ASSERT_TRUE(QFile::link(root + "/other" + moved.mid(5), folder));
        }
        ASSERT_TRUE(writer.write("new bytes"));
        const platform::AtomicFileResult result = writer.commit();
        EXPECT_EQ(bytesOf(root + "/other/folder/settings"), "old bytes");
        if (moved.isEmpty()) {
            EXPECT_TRUE(result.ok());
            EXPECT_EQ(bytesOf(root + "/upper/folder/settings"), "new bytes");
            continue;
        }
        EXPECT_EQ(result.failedAt, AtomicFileStep::FolderChanged);
        EXPECT_EQ(result.changedFolder, folder);
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_TRUE(QDir().rename(root + "/aside", folder));
        EXPECT_EQ(QDir(root + "/upper/folder").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"settings"})
            << "no copy left";
        EXPECT_EQ(bytesOf(root + "/upper/folder/settings"), "new bytes") << "as the save before left it";
    }
}

} // namespace
