/*
 * Checks the column factory in two ways: where a new column type is inserted into an existing
 * column list, and which caption, width, comparison kind and alarm levels each device family's
 * builder copies from its parameter record. Builders that have no column for a type return an
 * empty result, which the tests check with EXPECT_FALSE.
 */
#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/ColumnFactory.h"

#include <gtest/gtest.h>

namespace {

// Builds columns in the given order with only m_iColType set, so every position result here
// depends on the type sequence alone.
QList<CColumnData> columnsOf(std::initializer_list<int> types)
{
    QList<CColumnData> columns;
    for (int type : types) {
        CColumnData c;
        c.m_iColType = type;
        columns.append(c);
    }
    return columns;
}

// Turns a resource id into its decimal text, so a caption equal to QString::number(id) shows which
// string id the builder asked for.
QString idText(UINT id)
{
    return QString::number(id);
}

TEST(ColumnFactoryTest, NewColumnsGoAfterTheNearestLowerType)
{
    const QList<CColumnData> orba = columnsOf({1, 2, 30, 31, 35, 3, 4});
    // In {1, 2, 30, 31, 35, 3, 4}, type 33 lands at index 4, just before 35, and type 39 lands at
    // index 5, right after 35 at index 4.
    EXPECT_EQ(ColumnInsertPosition(orba, 33), 4);
    EXPECT_EQ(ColumnInsertPosition(orba, 32), 3);
    EXPECT_EQ(ColumnInsertPosition(orba, 39), 5);
    EXPECT_EQ(ColumnInsertPosition(columnsOf({1, 2, 30, 3, 4}), 52), 3);
    EXPECT_EQ(ColumnInsertPosition(columnsOf({1, 2, 30, 61, 3, 4}), 201), 4);
    // FindColumnOfType gives the index of the first column with that type, and -1 when there is
    // none.
    EXPECT_EQ(FindColumnOfType(orba, 35), 4);
    EXPECT_EQ(FindColumnOfType(orba, 36), -1);
}

TEST(ColumnFactoryTest, ColumnsTakeCaptionAndLevelsFromTheRecord)
{
    OrbaColumnParameters orba;
    // The six values are the above flag, above critical, above warning, below flag, below critical
    // and below warning, as the asserts for type 33 read them back.
    orba.levels[OrbaColumnParameters::InputVoltageLevels] = {1, 250.f, 240.f, 1, 180.f, 190.f};
    orba.levels[OrbaColumnParameters::FrequencyLevels] = {0, 62.f, 61.f, 1, 48.f, 49.f};
    const auto s = OrbaColumn(33, orba, &idText);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_strCaption, QString::number(IDS_COL_IN_VOL_S));
    EXPECT_EQ(s->m_nWidth, 75);
    EXPECT_EQ(s->m_nCompareKind, 2);
    EXPECT_EQ(s->m_bAboveAlarm, 1);
    EXPECT_DOUBLE_EQ(s->m_dAboveCritical, 250);
    EXPECT_DOUBLE_EQ(s->m_dAboveWarning, 240);
    EXPECT_EQ(s->m_bBelowAlarm, 1);
    EXPECT_DOUBLE_EQ(s->m_dBelowCritical, 180);
    EXPECT_DOUBLE_EQ(s->m_dBelowWarning, 190);
    // Type 42 reads FrequencyLevels, so its below-critical value is 48.
    EXPECT_DOUBLE_EQ(OrbaColumn(42, orba, &idText)->m_dBelowCritical, 48);
    EXPECT_FALSE(OrbaColumn(51, orba, &idText));

    TervalonColumnParameters tervalon;
    tervalon.sensor[1].humidity = {1, 85.f, 70.f};
    // sensor[1] is the second sensor, which feeds type 62 and its IDS_COL_HUM2 caption.
    const auto hum2 = TervalonColumn(62, tervalon, &idText);
    EXPECT_EQ(hum2->m_strCaption, QString::number(IDS_COL_HUM2));
    EXPECT_DOUBLE_EQ(hum2->m_dAboveCritical, 85);
    // Some captions are literal text rather than resource ids.
    EXPECT_EQ(TervalonColumn(51, tervalon, &idText)->m_strCaption, "Temp1");
    EXPECT_EQ(TervalonColumn(203, tervalon, &idText)->m_nCompareKind, 1);

    FennColumnParameters fenn;
    fenn.levels[0] = {1, 10.f, 15.f};
    EXPECT_EQ(FennColumn(105, fenn)->m_bAboveAlarm, 0); // lower limits
    EXPECT_EQ(FennColumn(106, fenn)->m_bAboveAlarm, 1);
    EXPECT_EQ(FennColumn(110, fenn)->m_strCaption, "Alarm2");

    AtsColumnParameters ats;
    // Slot 8 of the ATS levels feeds type 311, while type 312 gets no column.
    ats.levels[8] = {1, 45.f, 38.f, 0, 0.f, 0.f};
    const auto temperature = AtsColumn(311, ats, &idText);
    EXPECT_EQ(temperature->m_nWidth, 80);
    EXPECT_EQ(temperature->m_strCaption, QString::number(IDS_ATS_TEMPERATURE));
    EXPECT_DOUBLE_EQ(temperature->m_dAboveCritical, 45);
    EXPECT_FALSE(AtsColumn(312, ats, &idText));

    TervalonIo2400ColumnParameters io;
    io.humidity = {0, 45.f, 40.f};
    EXPECT_EQ(Io2400Column(268, io)->m_strCaption, "Hum");
    EXPECT_EQ(Io2400Column(268, io)->m_bAboveAlarm, 1);
}

} // namespace
