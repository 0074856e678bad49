/*
 * Tests how the per-user runtime folder is chosen. An absolute XDG_RUNTIME_DIR is taken as set;
 * otherwise a folder named with the uid under TMPDIR is made and checked to be a private directory
 * of this user. privateFolder is given candidate paths and reports each refusal through a
 * FolderRefusal. runtimeFolderUnder is called several times in a row to show that later programs
 * land on the same folder. EnvironmentScope and SharedTop set up the environment and a sticky,
 * world-writable top folder that are restored or removed when their scope ends, and the tests that
 * need another user's files skip unless run as root.
 */
#include "platform/core/RuntimeFolder.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using Reason = platform::FolderRefusal::Reason;

namespace {

// Turns a name relative to the harness temporary folder into the QString path the platform
// functions take.
QString inFolder(const harness::TempDir &folder, const std::string &name)
{
    return QString::fromStdString(folder.file(name));
}

// Sets an environment variable for one scope; unset when `value` is null.
class EnvironmentScope
{
public:
    // The old value and whether it was set are both read before the change, so that on restore an
    // unset variable is told apart from one set to an empty value.
    EnvironmentScope(const char *name, const char *value)
        : m_name(name), m_old(qgetenv(name)), m_hadOld(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // Puts the variable back as it was before construction; two scopes on the same name restore
    // correctly because C++ ends nested scopes in reverse order.
    ~EnvironmentScope()
    {
        if (m_hadOld)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the caller's pointer is kept, so the name must outlive the scope; the string literals
    // passed here do.
    const char *m_name;
    QByteArray m_old;
    bool m_hadOld;
};

// A folder like /tmp inside the test's own: every user may make names in it.
class SharedTop
{
public:
    // m_top can be built from m_dir here because m_dir is declared first and so is constructed
    // first.
    SharedTop() : m_top(m_dir.file("tmp"))
    {
        // The test's own folder is opened to 0755 so other users can reach the shared top; the
        // sticky 01777 mode is set by chmod because the mode given to mkdir is reduced by the
        // umask.
        chmod(m_dir.path().c_str(), 0755);
        mkdir(m_top.c_str(), 0700);
        chmod(m_top.c_str(), 01777);
    }
    QString path() const { return QString::fromStdString(m_top); }
    std::string file(const std::string &name) const { return m_top + "/" + name; }
    const harness::TempDir &dir() const { return m_dir; }

private:
    harness::TempDir m_dir;
    std::string m_top;
};

// The own uid as text, used to build the expected per-user folder names.
const std::string kUid = std::to_string(getuid());

} // namespace

TEST(RuntimeFolder, IsXdgRuntimeDirElseAPrivateFolderInTheTemporaryFolder)
{
    SharedTop top;
    EnvironmentScope tmp("TMPDIR", top.path().toUtf8().constData());
    {
        // An absolute value is returned with a trailing slash added, and nothing needs to be
        // passed on to child programs.
        EnvironmentScope xdg("XDG_RUNTIME_DIR", "/run/user/4242");
        EXPECT_EQ(platform::runtimeFolder(), QStringLiteral("/run/user/4242/"));
        EXPECT_EQ(platform::runtimeFolderEnvironment(), QStringList()) << "the programs started inherit it";
        EXPECT_FALSE(platform::runtimeFolderRefusal().has_value());
    }
    // A relative value is passed over, so the fallback under TMPDIR is made: the uid-named folder,
    // mode 0700, owned by us, with its path handed to started programs as XDG_RUNTIME_DIR.
    EnvironmentScope xdg("XDG_RUNTIME_DIR", "relative");
    const QString fallback = platform::runtimeFolder();
    ASSERT_FALSE(fallback.isEmpty());
    const QString fixed = QString::fromStdString(top.file("velmora-" + kUid));
    // Compared after canonicalising, so a trailing slash or a link in the returned form does not
    // matter.
    EXPECT_EQ(QFileInfo(fallback).canonicalFilePath(), fixed);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(fallback).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(platform::runtimeFolderEnvironment(), QStringList{QStringLiteral("XDG_RUNTIME_DIR=") + fixed});
    EXPECT_FALSE(platform::runtimeFolderRefusal().has_value());
}

// A case with nullopt must be accepted, either an existing 0700 folder or one that gets made;
// every other case names the reason and, for OpenMode, the bits found. A link is refused even when
// a trailing slash would make the system follow it, and "missing/deeper" fails because its parent
// does not exist.
TEST(RuntimeFolder, OnlyTheUsersOwnPrivateFolderItselfIsTaken)
{
    harness::TempDir top;
    ASSERT_EQ(mkdir(top.file("private").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(top.file("open").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(top.file("group").c_str(), 0750), 0);
    ASSERT_EQ(symlink(top.file("private").c_str(), top.file("link").c_str()), 0);
    ASSERT_EQ(symlink(top.file("private").c_str(), top.file("link-slash").c_str()), 0);
    top.write("file", "");
    const struct {
        std::string path;
        std::optional<Reason> refused;
        // Defaults to 0, which is what every refusal other than OpenMode must report.
        uint mode = 0;
    } cases[] = {
        {"private", std::nullopt},
        {"new", std::nullopt},
        {"open", Reason::OpenMode, 0755},
        {"group", Reason::OpenMode, 0750},
        {"link", Reason::SymbolicLink},
        {"link-slash/", Reason::SymbolicLink},
        {"file", Reason::NotAFolder},
        {"missing/deeper", Reason::SystemError},
    };
    for (const auto &c : cases) {
        platform::FolderRefusal refusal;
        const QString folder = platform::privateFolder(inFolder(top, c.path), &refusal);
        // An empty returned path means the folder was refused.
        EXPECT_EQ(folder.isEmpty(), c.refused.has_value()) << c.path;
        if (!c.refused)
            continue;
        EXPECT_EQ(refusal.reason, *c.refused) << c.path;
        EXPECT_EQ(refusal.mode, c.mode) << c.path;
    }
    // The "new" case created the folder with exactly 0700.
    struct stat info {};
    ASSERT_EQ(stat(top.file("new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The returned path must keep reaching the folder that was checked even after its name is swapped
// for a link, so the lock file lands in "moved" and not in "other"; the returned string does not
// resolve through top/private.
TEST(RuntimeFolder, NamesStayInTheCheckedFolderWhenThePathIsRepointed)
{
    harness::TempDir top;
    ASSERT_EQ(mkdir(top.file("other").c_str(), 0700), 0);
    const QString folder = platform::privateFolder(inFolder(top, "private"));
    ASSERT_FALSE(folder.isEmpty());
    // Someone moves the checked folder away and puts a link in its place.
    ASSERT_EQ(rename(top.file("private").c_str(), top.file("moved").c_str()), 0);
    ASSERT_EQ(symlink(top.file("other").c_str(), top.file("private").c_str()), 0);
    QFile lock(folder + QStringLiteral("Velmora.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_TRUE(QFile::exists(inFolder(top, "moved/Velmora.lock")));
    EXPECT_FALSE(QFile::exists(inFolder(top, "other/Velmora.lock")));
}

// The fixed name is held by another user, so runtimeFolderUnder makes a folder with a suffix after
// the uid and passes over the suffixes the other user has taken. It reports the refused fixed name
// with its owner. A second call finds the same folder; after the fixed name is removed, a third
// call keeps that folder, reports no refusal and does not make the fixed name again.
TEST(RuntimeFolder, AFolderAnotherUserMadeFirstGivesWayToARandomPrivateOneThatEveryProgramFinds)
{
    if (getuid() != 0)
        GTEST_SKIP() << "the other user's files are made through setpriv, which needs root";
    SharedTop top;
    const std::string fixed = top.file("velmora-" + kUid);
    harness::makeFolderAsOtherUser(fixed);
    // What the other user can make under the names the programs look for:
    // a folder of their own, and a link to a private folder of ours.
    harness::makeFolderAsOtherUser(top.file("velmora-" + kUid + "-000000"));
    ASSERT_EQ(mkdir(top.dir().file("ours").c_str(), 0700), 0);
    // A link planted by the other user must be passed over even though it points at a private
    // folder of ours, since the link itself is not ours.
    harness::runChecked(harness::asOtherUser({"/bin/ln", "-s", top.dir().file("ours"), top.file("velmora-" + kUid + "-000001")}));

    const platform::RuntimeFolderChoice first = platform::runtimeFolderUnder(top.path());
    ASSERT_FALSE(first.folder.isEmpty());
    EXPECT_TRUE(first.path.startsWith(QString::fromStdString(top.file("velmora-" + kUid + "-")))) << qPrintable(first.path);
    EXPECT_FALSE(first.path.endsWith(QStringLiteral("-000000")) || first.path.endsWith(QStringLiteral("-000001")))
        << qPrintable(first.path);
    struct stat info {};
    // lstat rather than stat, so the chosen path itself must be a real directory and not a link.
    ASSERT_EQ(lstat(QFile::encodeName(first.path).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    // The mask 07777 also checks that no sticky or set-id bit is set.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_TRUE(first.refused.has_value());
    EXPECT_EQ(first.refused->path, QString::fromStdString(fixed));
    EXPECT_EQ(first.refused->reason, Reason::OtherOwner);
    EXPECT_EQ(first.refused->owner, harness::kOtherUid);

    // Names made there are found by the next program through its own choice.
    QFile marker(first.folder + QStringLiteral("marker"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const platform::RuntimeFolderChoice second = platform::runtimeFolderUnder(top.path());
    // A fresh call returning the same path is what lets separate programs meet in one folder.
    EXPECT_EQ(second.path, first.path);
    EXPECT_TRUE(QFile::exists(second.folder + QStringLiteral("marker")));

    // Once the other user takes theirs away, the programs still meet where
    // the running ones are, and leave the fixed name alone.
    harness::runChecked(harness::asOtherUser({"/bin/rmdir", fixed}));
    const platform::RuntimeFolderChoice third = platform::runtimeFolderUnder(top.path());
    EXPECT_EQ(third.path, first.path);
    EXPECT_FALSE(third.refused.has_value());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(fixed)));
}

TEST(RuntimeFolder, AFolderOfAnotherUserIsRefusedWithItsOwner)
{
    if (getuid() != 0)
        GTEST_SKIP() << "the other user's folder is made through setpriv, which needs root";
    SharedTop top;
    harness::makeFolderAsOtherUser(top.file("theirs"));
    platform::FolderRefusal refusal;
    // A folder owned by another user is refused with an empty path, and that owner's uid is
    // reported.
    EXPECT_EQ(platform::privateFolder(QString::fromStdString(top.file("theirs")), &refusal), QString());
    EXPECT_EQ(refusal.reason, Reason::OtherOwner);
    EXPECT_EQ(refusal.owner, harness::kOtherUid);
}
