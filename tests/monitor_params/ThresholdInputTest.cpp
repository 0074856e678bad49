#include "monitor/core/ThresholdRecords.h"
#include "monitor/params/ThresholdInput.h"

#include <gtest/gtest.h>

TEST(ThresholdInput, NumberRule)
{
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
    EXPECT_EQ(ThresholdText(5.04), QStringLiteral("5.0"));
}

// Which columns a page's list view is asked for, and with what levels.
TEST(ThresholdRecords, OrbaVoltageRowsChooseTheirColumnsByPhase)
{
    OrbaParaRecord record;
    for (int32_t &flag : record.m_nFlags)
        flag = 0;
    record.m_nFlags[OrbaParaRecord::InputOn] = 1;
    record.m_nFlags[OrbaParaRecord::InputR] = 1;
    record.m_nFlags[OrbaParaRecord::InputT] = 1;
    record.m_nFlags[OrbaParaRecord::OutputR] = 1; // row off: no phase counts
    record.m_nFlags[OrbaParaRecord::Battery] = 1;
    record.m_bAlarm[0][0] = 1;
    record.m_fAbove[0][0] = 230.3f;
    record.m_fBelow[0][1] = 190.5f;
    QList<int> shown;
    for (const ColumnWish &wish : ColumnWishes(record)) {
        if (wish.shown)
            shown << wish.type;
        if (wish.type == 32) {
            EXPECT_EQ(wish.aboveAlarm, 1);
            EXPECT_EQ(wish.aboveCritical, 230.3); // the typed decimal, not the float's widening
            EXPECT_EQ(wish.belowWarning, 190.5);
        }
    }
    EXPECT_EQ(shown, (QList<int> {32, 34, 40}));
}

TEST(ThresholdRecords, EveryKindListsItsColumnsInRowOrder)
{
    auto types = [](const QList<ColumnWish> &wishes) {
        QList<int> out;
        for (const ColumnWish &w : wishes)
            out << w.type;
        return out;
    };
    EXPECT_EQ(types(ColumnWishes(AtsParaRecord {})), (QList<int> {303, 304, 305, 306, 307, 308, 309, 310, 311}));
    EXPECT_EQ(types(ColumnWishes(FennParaRecord {})), (QList<int> {105, 106, 107, 108, 109, 110}));
    EXPECT_EQ(types(ColumnWishes(TervalonParaRecord {})), (QList<int> {51, 61, 200, 201, 52, 62, 202, 203}));

    FennParaRecord fenn;
    fenn.m_bFlag[2] = 1;
    fenn.m_nChoice[2] = 0;
    fenn.m_fCritical[2] = 12.5f;
    const ColumnWish voltage = ColumnWishes(fenn).at(2);
    EXPECT_TRUE(voltage.shown);
    EXPECT_EQ(voltage.aboveAlarm, 1); // Above chosen
    EXPECT_EQ(voltage.aboveCritical, 12.5);

    TervalonParaRecord tervalon;
    tervalon.m_Sensor[1].bHumAbove = 0;
    tervalon.m_Sensor[1].bHumOn = 0;
    const ColumnWish hum2 = ColumnWishes(tervalon).at(5);
    EXPECT_EQ(hum2.type, 62);
    EXPECT_FALSE(hum2.shown);
    EXPECT_EQ(hum2.aboveAlarm, 0);
}
