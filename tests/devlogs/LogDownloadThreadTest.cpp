// The download threads end only when their settings key is gone; the
// checks themselves are tested with LogCollector.
#include "LogWorld.h"
#include "devlogs/LogDownloadThread.h"

TEST(LogDownloadThread, EndsWhenItsSettingsKeyIsGone)
{
    devlogstest::LogWorld world;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(world.root.path() + QStringLiteral("/empty-config")));
    const QDateTime started = world.clock.now;
    EXPECT_EQ(LogDownloadThread(world.document.get()), 0u);
    EXPECT_EQ(AtsLogDownloadThread(world.document.get()), 0u);
    EXPECT_EQ(started.msecsTo(world.clock.now), 2 * 15000) << "a first wait of 5 s, then a check after 10 s";
}
