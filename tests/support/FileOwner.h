#pragma once
// Whose a file or folder is and its mode, set and checked by tests of what
// the programs make, open and replace for whom.
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileowner {

struct Owner
{
    uid_t uid;
    gid_t gid;
    mode_t mode; // with the set-ID and sticky bits
};

inline void expectOwner(const QString &path, Owner expected)
{
    SCOPED_TRACE(path.toStdString());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, expected.uid);
    EXPECT_EQ(info.st_gid, expected.gid);
    EXPECT_EQ(info.st_mode & 07777, expected.mode);
}

// `path` given to `owner`, with its mode.
inline void give(const QString &path, Owner owner)
{
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), owner.uid, owner.gid), 0);
    ASSERT_EQ(::chmod(name.constData(), owner.mode), 0);
}

// The folder "folder" made in `root`, which every user may pass through,
// and given to `owner`.
inline QString folderOf(const QString &root, Owner owner)
{
    const QString folder = root + QStringLiteral("/folder");
    EXPECT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    EXPECT_TRUE(QDir(root).mkdir(QStringLiteral("folder")));
    give(folder, owner);
    return folder;
}

} // namespace fileowner
