// The small text units of log collection: temperatures, header columns,
// page kinds.
#include "devlogs/FahrenheitText.h"
#include "devlogs/LogColumns.h"
#include "devlogs/LogPageKind.h"

#include <gtest/gtest.h>

TEST(FahrenheitText, GivesCelsiusWithOneDecimal)
{
    // Worked values: 77 gives (77−32)×5/9 = 25.0, and "1e2" is read as 100 and gives 37.8. Empty
    // text, "abc", "nan" and "1e999" all give −17.8, the value for 0, so text that does not parse
    // to a finite number counts as 0.
    const struct { const char *fahrenheit; const char *celsius; } cases[] = {
        {"77", "25.0"}, {"100", "37.8"}, {"20", "-6.7"}, {"", "-17.8"}, {"abc", "-17.8"},
        {" +212.0 F", "100.0"}, {"-40", "-40.0"}, {"98.6", "37.0"}, {"1e2", "37.8"}, {"nan", "-17.8"},
        {"1e999", "-17.8"}, {".5", "-17.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FahrenheitTextToCelsius(QString::fromLatin1(c.fahrenheit)), QString::fromLatin1(c.celsius))
            << c.fahrenheit;
}

TEST(DetectLogColumns, SetsOnlyTheNamedColumnsAndKeepsEarlierOnes)
{
    LogColumnFlags flags;
    // The same name in lower case finds nothing, so the match follows the case of the header text.
    EXPECT_FALSE(DetectLogColumns(QStringLiteral("Date,Time,input voltage phase s"), flags));
    EXPECT_TRUE(DetectLogColumns(QStringLiteral("Date,Input Voltage PHASE S,Battery Runtime"), flags));
    EXPECT_TRUE(DetectLogColumns(QStringLiteral("EMD Humidity"), flags));
    // Flags set by earlier calls survive later calls that name other columns; columns never named
    // stay unset.
    EXPECT_TRUE(flags[LogColumnFlags::InputPhaseS]);
    EXPECT_TRUE(flags[LogColumnFlags::BatteryRuntime]);
    EXPECT_TRUE(flags[LogColumnFlags::EmdHumidity]);
    EXPECT_FALSE(flags[LogColumnFlags::InputPhaseT]);
    EXPECT_FALSE(flags[LogColumnFlags::EmdTemperature]);
}

TEST(LogPageKind, IsTheFirstPageWordAfterTheFirstCharacter)
{
    // A full address and a downloaded temp name both resolve. Names with no "Page" word give no
    // kind.
    EXPECT_EQ(pageKindOf(QStringLiteral("http://10.0.0.5/Page/Page/PageLogExtData.csv")), LogPageKind::ExtData);
    EXPECT_EQ(pageKindOf(QStringLiteral("_tempUserPageLogAgent.csv")), LogPageKind::Agent);
    EXPECT_EQ(pageKindOf(QStringLiteral("LogEvent.csv")), std::nullopt);
    EXPECT_EQ(pageKindOf(QStringLiteral("/index.html")), std::nullopt);
    // Going back the other way, a kind maps to the page name the device serves.
    EXPECT_EQ(pageFileName(LogPageKind::Event), QStringLiteral("PageLogEvent.csv"));
}
