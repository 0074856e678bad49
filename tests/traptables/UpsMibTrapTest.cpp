// UPS-MIB traps: the fixed texts of kinds 1 and 2 and the alarm table of kinds 3 and 4.
#include "engine/TrapClassifier.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One row of the published alarm list: the alarm number, the exact text expected as the message
// when the alarm is added, and the severity expected on adding.
struct PublishedAlarm {
    int nAlarm;
    const char *text;
    int nSeverity;
};

// Number 25 has no row, so the rows cover 1 to 24 and 26 to 31; the texts are compared exactly, so
// their punctuation must match character for character.
const PublishedAlarm kPublishedAlarms[] = {
    {1, "Batteries have been determined to require replacement.", 5},
    {2, "The UPS is drawing power from the batteries.", 4},
    {3, "The battery level is low.", 4},
    {4, "UPS contains depleted batteries, unable to support critical loads.", 4},
    {5, "A temperature is out of tolerance.", 4},
    {6, "An input condition is out of tolerance.", 4},
    {7, "An output condition is out of tolerance", 4},
    {8, "The UPS is overloaded.", 4},
    {9, "The UPS is in Stop (Bypass) mode.", 3},
    {10, "A bypass condition is out of tolerance.", 4},
    {11, "The UPS output has shutdown as requested.", 4},
    {12, "The UPS system has shutdown as requested.", 4},
    {13, "An problem has been detected within UPS charger system.", 5},
    {14, "The UPS output is off.", 3},
    {15, "The UPS system is off.", 3},
    {16, "The failure of one or more fans in the UPS has been detected.", 5},
    {17, "The failure of one or more fuses has been detected.", 5},
    {18, "A UPS fault condition exists.", 4},
    {19, "The result of the last diagnostic test indicates a failure.", 4},
    {20, "Communication lost between the Agent and the UPS.", 3},
    {21, "The UPS output is off and awaiting the return of input power.", 3},
    {22, "A UPS output shutdown command has been issued.", 4},
    {23, "The UPS output will be shutdown in less than 30 seconds.", 4},
    {24, "A battery test is in progress.", 3},
    {26, "The temperature of EMD higher than set point.", 4},
    {27, "The temperature of EMD lower than set point.", 4},
    {28, "The humidity of EMD higher than set point.", 4},
    {29, "The humidity of EMD lower than set point.", 4},
    {30, "The status of EMD alarm-1 activated.", 4},
    {31, "The status of EMD alarm-2 activated.", 4},
};

// Puts the kind in the OID's last arc and appends the values; upsTrap(3, "^x") gives
// "1.3.6.1.2.1.33.2.0.3^x".
QString upsTrap(int kind, const QString &values = QString())
{
    return QStringLiteral("1.3.6.1.2.1.33.2.0.%1").arg(kind) + values;
}

// For alarm 3 this gives "^7^1.3.6.1.2.1.33.1.6.3.3^0"; the alarm number is read after the
// fragment, not from the id 7.
QString alarmValues(int nAlarm)
{
    // Alarm id, then the well-known alarm OID as the value that names the alarm.
    return QStringLiteral("^7^1.3.6.1.2.1.33.1.6.3.%1^0").arg(nAlarm);
}

TEST(UpsMibTrap, OnBatteryAndSelftest)
{
    // Kinds 1 and 2 get fixed texts and no event code: kind 1 is given a stray value and kind 2
    // none, and both are accepted.
    const auto onBattery = ClassifyTrapText(upsTrap(1, QStringLiteral("^x")));
    ASSERT_TRUE(onBattery);
    EXPECT_EQ(onBattery->nSource, 2);
    EXPECT_EQ(onBattery->cTrapType, 6);
    EXPECT_EQ(onBattery->cEventKind, 1);
    EXPECT_EQ(onBattery->strMessage, QStringLiteral("The UPS has switched to battery backup power."));
    EXPECT_EQ(onBattery->cSeverity, 5);
    EXPECT_FALSE(onBattery->nEventCode);

    const auto selftest = ClassifyTrapText(upsTrap(2));
    ASSERT_TRUE(selftest);
    EXPECT_EQ(selftest->cEventKind, 2);
    EXPECT_EQ(selftest->strMessage, QStringLiteral("The UPS selftest has been completed."));
    EXPECT_EQ(selftest->cSeverity, 3);
    EXPECT_FALSE(selftest->nEventCode);
}

TEST(UpsMibTrap, EveryAlarmAddedAndRemoved)
{
    // Each row is checked both ways: adding takes the row's text and severity, while removing puts
    // "Removed: " before the text and always has severity 3.
    for (const PublishedAlarm &alarm : kPublishedAlarms) {
        SCOPED_TRACE(alarm.nAlarm);
        const auto added = ClassifyTrapText(upsTrap(3, alarmValues(alarm.nAlarm)));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->nSource, 2);
        EXPECT_EQ(added->cEventKind, 3);
        EXPECT_EQ(added->nEventCode, alarm.nAlarm);
        EXPECT_EQ(added->strMessage, QString::fromUtf8(alarm.text));
        EXPECT_EQ(added->cSeverity, alarm.nSeverity);

        const auto removed = ClassifyTrapText(upsTrap(4, alarmValues(alarm.nAlarm)));
        ASSERT_TRUE(removed);
        EXPECT_EQ(removed->cEventKind, 4);
        EXPECT_EQ(removed->nEventCode, alarm.nAlarm);
        EXPECT_EQ(removed->strMessage, QStringLiteral("Removed: ") + QString::fromUtf8(alarm.text));
        EXPECT_EQ(removed->cSeverity, 3);
    }
}

TEST(UpsMibTrap, AlarmWithoutRow)
{
    // Each case pairs alarm values with the code expected. Alarms 25, 0 and 32 have no row, a
    // missing number after the fragment reads as 0, and a number past int range saturates at
    // INT_MAX.
    const std::pair<QString, int> cases[] = {
        {alarmValues(25), 25}, {alarmValues(0), 0}, {alarmValues(32), 32},
        {QStringLiteral("^1.3.6.1.2.1.33.1.6.3."), 0},             // no number after the fragment
        {QStringLiteral("^1.3.6.1.2.1.33.1.6.3"), 0},              // text ends in the fragment
        {QStringLiteral("^1.3.6.1.2.1.33.1.6.3.99999999999"), INT_MAX},
    };
    for (const auto &[values, code] : cases) {
        SCOPED_TRACE(values.toStdString());
        const auto added = ClassifyTrapText(upsTrap(3, values));
        ASSERT_TRUE(added);
        // An alarm without a row is still accepted, with the classifier's fixed unknown text at
        // severity 3, and the parsed code is kept.
        EXPECT_EQ(added->strMessage, QStringLiteral("An Unkown Trap."));
        EXPECT_EQ(added->cSeverity, 3);
        EXPECT_EQ(added->nEventCode, code);
        const auto removed = ClassifyTrapText(upsTrap(4, values));
        ASSERT_TRUE(removed);
        EXPECT_EQ(removed->strMessage, QStringLiteral("Removed: An Unkown Trap."));
        EXPECT_EQ(removed->cSeverity, 3);
    }
    // The published example: alarm 3 removed.
    const auto removed3 = ClassifyTrapText(upsTrap(4, alarmValues(3)));
    ASSERT_TRUE(removed3);
    EXPECT_EQ(removed3->strMessage, QStringLiteral("Removed: The battery level is low."));
}

TEST(UpsMibTrap, DroppedTraps)
{
    // A text is dropped when its kind is outside 1 to 4 or unreadable, or when the OID stops
    // before the kind, since the kind is read only from the OID. Kinds 3 and 4 are also dropped
    // when no value holds the alarm fragment.
    const QString dropped[] = {
        upsTrap(0), upsTrap(5), upsTrap(9),
        QStringLiteral("1.3.6.1.2.1.33.2.0.x"),
        QStringLiteral("1.3.6.1.2.1.33.2.0."),          // too short to hold the kind
        QStringLiteral("1.3.6.1.2.1.33.2"),
        QStringLiteral("1.3.6.1.2.1.33.2.0^1"),         // the kind is read from the OID only
        upsTrap(3), upsTrap(4, QStringLiteral("^7^0")), // alarm trap without the alarm value
    };
    // The text is streamed so that a failure names the case.
    for (const QString &text : dropped)
        EXPECT_FALSE(ClassifyTrapText(text)) << text.toStdString();
}

} // namespace
