#include "platform/core/RuntimeFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(RuntimeFolder, IsXdgRuntimeDirElseAPrivateFolderInTmp)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(platform::runtimeFolder(), QStringLiteral("/run/user/4242/"));

    qputenv("XDG_RUNTIME_DIR", "relative");
    const QString fallback = QStringLiteral("/tmp/velmora-%1/").arg(getuid());
    EXPECT_EQ(platform::runtimeFolder(), fallback);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(fallback).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());

    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}
