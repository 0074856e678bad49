#include "platform/framework/Icons.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

using framework::LoadIcon;

// The status images the group tree, the device list and the tray load, and
// the program icon; a group and a device of the same status share its colour.
TEST(Icons, EveryIdTheViewsAskForLoads)
{
    const int groups[] = {190, 125, 126, 127, 128, 189, 129};
    const int devices[] = {198, 130, 131, 132, 133, 199, 134};
    for (int i = 0; i < 7; ++i) {
        for (int id : {groups[i], devices[i]})
            EXPECT_FALSE(LoadIcon(id).isNull()) << id;
        const QImage group = LoadIcon(groups[i]).pixmap(16, 16).toImage();
        const QImage device = LoadIcon(devices[i]).pixmap(16, 16).toImage();
        EXPECT_EQ(group.pixelColor(7, 8), device.pixelColor(7, 8)) << groups[i];
    }
    for (int id : {103, 233, 184, 185, 193, 151, 204, 202, 205, 203, 215, 216, 217, 218, 219, 220})
        EXPECT_FALSE(LoadIcon(id).isNull()) << id;
    EXPECT_TRUE(LoadIcon(99999).isNull());
}

TEST(Icons, StatusColoursFollowTheLegend)
{
    // Critical red, Normal green, Ignore grey.
    EXPECT_EQ(LoadIcon(130).pixmap(16, 16).toImage().pixelColor(7, 8), QColor(220, 30, 30));
    EXPECT_EQ(LoadIcon(134).pixmap(16, 16).toImage().pixelColor(7, 8), QColor(30, 170, 60));
    EXPECT_EQ(LoadIcon(198).pixmap(16, 16).toImage().pixelColor(7, 8), QColor(150, 150, 150));
}

// The device monitor's program icon shares its id with a group icon of the console.
TEST(Icons, AProgramsOwnIdComesFirst)
{
    const QString name = QCoreApplication::applicationName();
    const QImage shared = LoadIcon(128).pixmap(32, 32).toImage();
    QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
    const QImage monitor = LoadIcon(128).pixmap(32, 32).toImage();
    const bool ownLoaded = !LoadIcon(125).isNull();
    QCoreApplication::setApplicationName(name);
    EXPECT_FALSE(monitor.isNull());
    EXPECT_NE(monitor, shared);
    EXPECT_TRUE(ownLoaded); // ids it does not define come from the shared set
}
