#include "platform/core/RuntimeFolder.h"
#include "tests/harness/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString inFolder(const harness::TempDir &folder, const std::string &name)
{
    return QString::fromStdString(folder.file(name));
}

} // namespace

TEST(RuntimeFolder, IsXdgRuntimeDirElseAPrivateFolderInTmp)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(platform::runtimeFolder(), QStringLiteral("/run/user/4242/"));

    qputenv("XDG_RUNTIME_DIR", "relative");
    const QString fallback = platform::runtimeFolder();
    ASSERT_FALSE(fallback.isEmpty());
    EXPECT_EQ(QFileInfo(fallback).canonicalFilePath(), QStringLiteral("/tmp/velmora-%1").arg(getuid()));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(fallback).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());

    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(RuntimeFolder, OnlyTheUsersOwnPrivateFolderItselfIsTaken)
{
    harness::TempDir top;
    ASSERT_EQ(mkdir(top.file("private").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(top.file("open").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(top.file("group").c_str(), 0750), 0);
    ASSERT_EQ(symlink(top.file("private").c_str(), top.file("link").c_str()), 0);
    ASSERT_EQ(symlink(top.file("private").c_str(), top.file("link-slash").c_str()), 0);
    const struct {
        std::string path;
        bool taken;
    } cases[] = {
        {"private", true}, {"new", true}, {"open", false}, {"group", false}, {"link", false}, {"link-slash/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::privateFolder(inFolder(top, c.path)).isEmpty(), !c.taken) << c.path;
    struct stat info {};
    ASSERT_EQ(stat(top.file("new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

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
