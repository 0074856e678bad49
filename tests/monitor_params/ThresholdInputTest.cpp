/*
 * Checks the free functions that turn threshold text into numbers and back, and the conversion of
 * each kind's parameter record into what a page's list view is given. IsValidThresholdText is the
 * rule an edit's text must pass. ThresholdFromText reads a leading decimal number from any text,
 * or gives 0.0 when none leads. ThresholdText formats a level with one decimal. ToColumnParameters
 * is checked field by field on records whose untouched fields keep their constructed values.
 */
#include "monitor/params/ThresholdRows.h"
#include "monitor/params/ThresholdInput.h"

#include <gtest/gtest.h>

TEST(ThresholdInput, NumberRule)
{
    // The accepted cases show the rule: digits with at most one decimal after an optional point,
    // and empty text is allowed. A trailing point, a second decimal, a sign, an exponent, a space
    // or a comma is refused.
    const struct
    {
        const char *text;
        bool valid;
    } cases[] = {
        {"", true},      {"7", true},     {"204", true},   {"198.5", true}, {".5", true},   {"999.0", true},
        {"12.", false},  {"1.25", false}, {"1..", false},  {"-5", false},   {"1e3", false}, {"1,5", false},
        {" 5", false},   {".", false},    {"5.5.", false}, {"..5", false},  {"nan", false}, {"+5", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidThresholdText(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(ThresholdInput, LeadingDecimalNumberOrZero)
{
    // Unlike the rule above, reading stops at the first character that cannot continue a plain
    // decimal. So "12.5x" gives 12.5, "1.2.3" gives 1.2 and "1e3" gives 1.0, while a leading space
    // or minus sign is read and "nan" or "inf" give 0.0.
    const struct
    {
        const char *text;
        double value;
    } cases[] = {
        {"", 0.0},   {"abc", 0.0}, {"204", 204.0}, {".5", 0.5},   {"5.", 5.0},     {"12.5x", 12.5}, {" 7", 7.0},
        {"-3", -3.0}, {"1e3", 1.0}, {"nan", 0.0},  {"inf", 0.0},  {"999.0", 999.0}, {"1.2.3", 1.2},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ThresholdFromText(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(ThresholdText(204.0), QStringLiteral("204.0"));
    // One decimal is kept, so 5.04 shows as "5.0".
    EXPECT_EQ(ThresholdText(5.04), QStringLiteral("5.0"));
}

// What a page's list view is handed: the same boxes and levels, the
// Fenn choice turned into a direction.
TEST(ThresholdRows, ColumnParametersCarryTheRowState)
{
    OrbaParaRecord orba;
    orba.m_nFlags[OrbaParaRecord::InputOn] = 1;
    orba.m_nFlags[OrbaParaRecord::InputR] = 1;
    orba.m_nFlags[OrbaParaRecord::Battery] = 0;
    orba.m_bAlarm[1][1] = 1;
    orba.m_fBelow[1][0] = 190.5f;
    const OrbaColumnParameters o = ToColumnParameters(orba);
    EXPECT_EQ(o.enable[OrbaColumnParameters::InputOn], 1);
    EXPECT_EQ(o.enable[OrbaColumnParameters::InputThreeLine], 1);
    EXPECT_EQ(o.enable[OrbaColumnParameters::BatteryCharge], 0);
    EXPECT_EQ(o.levels[OrbaColumnParameters::OutputVoltageLevels].lowCheck, 1);
    EXPECT_FLOAT_EQ(o.levels[OrbaColumnParameters::OutputVoltageLevels].lowCritical, 190.5f);

    FennParaRecord fenn;
    // Choice 0 of row 0 becomes direction 0, while row 1, left as constructed, comes out as
    // direction 1.
    fenn.m_nChoice[0] = 0;
    fenn.m_bFlag[5] = 1;
    fenn.m_fWarning[3] = 2.5f;
    const FennColumnParameters f = ToColumnParameters(fenn);
    EXPECT_EQ(f.levels[0].direction, 0); // Above: upper limits
    EXPECT_EQ(f.levels[1].direction, 1);
    EXPECT_EQ(f.enable[FennColumnParameters::Alarm2], 1);
    EXPECT_FLOAT_EQ(f.levels[3].warning, 2.5f);

    TervalonParaRecord tervalon;
    tervalon.m_Sensor[1].bHumAbove = 0;
    tervalon.m_Sensor[1].bAlarmA = 0;
    const TervalonColumnParameters t = ToColumnParameters(tervalon);
    EXPECT_EQ(t.sensor[1].humidity.highCheck, 0);
    EXPECT_EQ(t.sensor[1].enable[TervalonColumnParameters::AlarmA], 0);
    // Only sensor 1 was changed, so sensor 0 still carries the constructed 45.0 upper critical
    // level.
    EXPECT_FLOAT_EQ(t.sensor[0].temperature.highCritical, 45.0f);

    AtsParaRecord ats;
    // Of the three values set for row 8, the first becomes enable[8] and the second becomes
    // highCheck; lowWarning is read from m_fBelow[8][1].
    ats.m_Row[8] = {0, 1, 0};
    ats.m_fBelow[8][1] = 41.0f;
    const AtsColumnParameters a = ToColumnParameters(ats);
    EXPECT_EQ(a.enable[8], 0);
    EXPECT_EQ(a.levels[8].highCheck, 1);
    EXPECT_FLOAT_EQ(a.levels[8].lowWarning, 41.0f);
}
