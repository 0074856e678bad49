/*
 * Checks that programFolder is the executable's folder plus a slash. An override gains a slash
 * only when it lacks one, and an empty override restores the real folder.
 */
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(ProgramFolder, IsTheExecutablesFolderWithASlashUnlessOverridden)
{
    const QString real = platform::programFolder();
    EXPECT_EQ(real, QCoreApplication::applicationDirPath() + u'/');

    platform::overrideProgramFolder(QStringLiteral("/opt/velmora"));
    EXPECT_EQ(platform::programFolder(), QStringLiteral("/opt/velmora/"));
    platform::overrideProgramFolder(QStringLiteral("/opt/other/"));
    EXPECT_EQ(platform::programFolder(), QStringLiteral("/opt/other/"));
    platform::overrideProgramFolder({});
    EXPECT_EQ(platform::programFolder(), real);
}
