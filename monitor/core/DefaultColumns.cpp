/*
 * Builds the default column lists of the five list-view kinds from constant tables, with one Row
 * per column in display order. DefaultColumns picks a table through rowsOf and copies each row
 * into a fresh CColumnData. Sort state and the Fahrenheit switch keep the column's own defaults. A
 * caption comes either from a string id through the text source or from a literal.
 */
#include "monitor/core/DefaultColumns.h"

#include "monitor/core/QuorlaneIds.h"

#include <span>

namespace {

// Mirrors the column's persistent fields except sort state and Fahrenheit. compareKind 1 sorts as
// text and 2 as a number, so IP columns sort numerically while group, name, status and browse sort
// as text.
struct Row
{
    int32_t type;
    UINT captionId; // 0: the literal caption
    const char *caption;
    int32_t width;
    double aboveWarning, aboveCritical;
    int32_t aboveAlarm;
    double belowWarning, belowCritical;
    int32_t belowAlarm;
    int32_t compareKind;
};

// The defaults were once made by filling one record and appending a copy
// per column with only the row's own fields changed, so a row that names no
// levels carries those of the row before it; the tables spell them out.
constexpr Row kOrba[] = {
    {1, IDS_COL_GROUP, nullptr, 100, 0, 0, 0, 0, 0, 0, 1},
    {2, IDS_COL_DEVICE_NAME, nullptr, 100, 0, 0, 0, 0, 0, 0, 1},
    {30, IDS_COL_IP, nullptr, 100, 0, 0, 0, 0, 0, 0, 2},
    {31, IDS_COL_IN_VOL, nullptr, 80, 198, 204, 0, 204, 198, 0, 2},
    {35, IDS_COL_OUT_VOL, nullptr, 80, 198, 204, 0, 204, 198, 0, 2},
    {39, IDS_COL_OUT_LOAD, nullptr, 80, 60, 80, 0, 80, 60, 0, 2},
    {40, IDS_COL_BAT_CAP, nullptr, 80, 40, 70, 0, 70, 40, 0, 2},
    {41, IDS_COL_TEMP, nullptr, 75, 38, 45, 0, 45, 38, 0, 2},
    {42, IDS_COL_IN_FREQ, nullptr, 80, 55, 58, 0, 58, 55, 0, 2},
    {3, IDS_COL_STATUS, nullptr, 80, 55, 58, 0, 58, 55, 0, 1},
    {4, IDS_COL_BROWSE, nullptr, 80, 55, 58, 0, 58, 55, 0, 1},
};

// Only the temperature and humidity rows name their own levels, with aboveAlarm 1, which for this
// kind marks the levels as applying to a rising value. The alarm columns 200 to 203 sort as text.
constexpr Row kTervalon[] = {
    {1, IDS_COL_GROUP, nullptr, 100, 55, 58, 0, 58, 55, 0, 1},
    {2, IDS_COL_DEVICE_NAME, nullptr, 100, 55, 58, 0, 58, 55, 0, 1},
    {30, IDS_COL_IP, nullptr, 100, 55, 58, 0, 58, 55, 0, 2},
    {51, IDS_COL_TEMP1, nullptr, 75, 38, 45, 1, 58, 55, 0, 2},
    {52, IDS_COL_TEMP2, nullptr, 75, 38, 45, 1, 58, 55, 0, 2},
    {61, IDS_COL_HUM1, nullptr, 75, 70, 85, 1, 58, 55, 0, 2},
    {62, IDS_COL_HUM2, nullptr, 75, 70, 85, 1, 58, 55, 0, 2},
    {200, IDS_COL_ALARM1, nullptr, 75, 70, 85, 1, 58, 55, 0, 1},
    {201, IDS_COL_ALARM2, nullptr, 75, 70, 85, 1, 58, 55, 0, 1},
    {202, IDS_COL_ALARM3, nullptr, 75, 70, 85, 1, 58, 55, 0, 1},
    {203, IDS_COL_ALARM4, nullptr, 75, 70, 85, 1, 58, 55, 0, 1},
    {3, IDS_COL_STATUS, nullptr, 80, 70, 85, 1, 58, 55, 0, 1},
    {4, IDS_COL_BROWSE, nullptr, 80, 70, 85, 1, 58, 55, 0, 1},
};

// Has 24 columns. The channel columns 251 to 266 are the only rows with literal captions
// (captionId 0) and use widths of 45 and 65. This is the only table with a type 9 column.
constexpr Row kTervalonIo2400[] = {
    {1, IDS_COL_GROUP, nullptr, 100, 70, 85, 1, 58, 55, 0, 1},
    {2, IDS_COL_DEVICE_NAME, nullptr, 100, 70, 85, 1, 58, 55, 0, 1},
    {30, IDS_COL_IP, nullptr, 100, 70, 85, 1, 58, 55, 0, 2},
    {251, 0, "DI1", 45, 0, 0, 1, 58, 55, 0, 2},
    {252, 0, "DI2", 45, 0, 0, 1, 58, 55, 0, 2},
    {253, 0, "DI3", 45, 0, 0, 1, 58, 55, 0, 2},
    {254, 0, "DI4", 45, 0, 0, 1, 58, 55, 0, 2},
    {255, 0, "DI5", 45, 0, 0, 1, 58, 55, 0, 2},
    {256, 0, "DI6", 45, 0, 0, 0, 58, 55, 0, 2},
    {257, 0, "DI7", 45, 0, 0, 0, 58, 55, 0, 2},
    {258, 0, "DI8", 45, 0, 0, 0, 58, 55, 0, 2},
    {259, 0, "DO1", 45, 0, 0, 0, 58, 55, 0, 2},
    {260, 0, "DO2", 45, 0, 0, 0, 58, 55, 0, 2},
    {261, 0, "DO3", 45, 0, 0, 0, 58, 55, 0, 2},
    {262, 0, "DO4", 45, 0, 0, 0, 58, 55, 0, 2},
    {263, 0, "AI1", 65, 5, 10, 1, 58, 55, 0, 2},
    {264, 0, "AI2", 65, 5, 10, 1, 58, 55, 0, 2},
    {265, 0, "AI3", 65, 5, 10, 1, 58, 55, 0, 2},
    {266, 0, "AI4", 65, 5, 10, 1, 58, 55, 0, 2},
    {267, IDS_COL_TEMP, nullptr, 65, 20, 25, 0, 58, 55, 0, 2},
    {268, IDS_COL_HUM, nullptr, 65, 40, 45, 0, 58, 55, 0, 2},
    {3, IDS_COL_STATUS, nullptr, 100, 40, 45, 0, 58, 55, 0, 1},
    {4, IDS_COL_BROWSE, nullptr, 80, 40, 45, 0, 58, 55, 0, 1},
    {9, IDS_COL_SET, nullptr, 60, 40, 45, 0, 58, 55, 0, 1},
};

// The measured columns 105 to 108 carry their own levels with aboveAlarm 1. The alarm columns 109
// and 110 set the levels and switch back to zero.
constexpr Row kFenn[] = {
    {1, IDS_COL_GROUP, nullptr, 100, 40, 45, 0, 58, 55, 0, 1},
    {2, IDS_COL_DEVICE_NAME, nullptr, 100, 40, 45, 0, 58, 55, 0, 1},
    {30, IDS_COL_IP, nullptr, 100, 40, 45, 0, 58, 55, 0, 2},
    {105, IDS_COL_TEMP, nullptr, 75, 38, 45, 1, 58, 55, 0, 2},
    {106, IDS_COL_HUM, nullptr, 75, 70, 85, 1, 58, 55, 0, 2},
    {107, IDS_COL_VOLTAGE, nullptr, 75, 2, 5, 1, 58, 55, 0, 2},
    {108, IDS_COL_CURRENT, nullptr, 75, 2, 5, 1, 58, 55, 0, 2},
    {109, IDS_COL_ALARM1, nullptr, 75, 0, 0, 0, 58, 55, 0, 1},
    {110, IDS_COL_ALARM2, nullptr, 75, 0, 0, 0, 58, 55, 0, 1},
    {3, IDS_COL_STATUS, nullptr, 100, 0, 0, 0, 58, 55, 0, 1},
    {4, IDS_COL_BROWSE, nullptr, 80, 0, 0, 0, 58, 55, 0, 1},
};

// The ATS kind has no status column.
constexpr Row kAts[] = {
    {1, IDS_ATS_GROUP, nullptr, 100, 0, 0, 0, 58, 55, 0, 1},
    {2, IDS_ATS_DEVICE_NAME, nullptr, 100, 0, 0, 0, 58, 55, 0, 1},
    {30, IDS_ATS_IP, nullptr, 100, 0, 0, 0, 58, 55, 0, 2},
    {303, IDS_ATS_SOURCE_A_VOLTAGE, nullptr, 80, 198, 204, 0, 204, 198, 0, 2},
    {304, IDS_ATS_SOURCE_A_FREQUENCY, nullptr, 80, 55, 58, 0, 58, 55, 0, 2},
    {305, IDS_ATS_SOURCE_B_VOLTAGE, nullptr, 80, 198, 204, 0, 204, 198, 0, 2},
    {306, IDS_ATS_SOURCE_B_FREQUENCY, nullptr, 80, 55, 58, 0, 58, 55, 0, 2},
    {307, IDS_ATS_OUTPUT_VOLTAGE, nullptr, 80, 198, 204, 0, 204, 198, 0, 2},
    {308, IDS_ATS_OUTPUT_FREQUENCY, nullptr, 80, 55, 58, 0, 58, 55, 0, 2},
    {309, IDS_ATS_OUTPUT_CURRENT, nullptr, 80, 3, 5, 0, 5, 3, 0, 2},
    {310, IDS_ATS_OUTPUT_LOAD, nullptr, 80, 60, 80, 0, 80, 60, 0, 2},
    {311, IDS_ATS_TEMPERATURE, nullptr, 80, 38, 45, 0, 45, 38, 0, 2},
    {312, IDS_ATS_SOURCE_A_STATUS, nullptr, 80, 38, 45, 0, 45, 38, 0, 1},
    {313, IDS_ATS_SOURCE_B_STATUS, nullptr, 80, 38, 45, 0, 45, 38, 0, 1},
    {4, IDS_COL_BROWSE, nullptr, 80, 38, 45, 0, 45, 38, 0, 1},
};

// The set numbers follow the order given in the header. Any other value, including a negative one,
// gives an empty span, so DefaultColumns returns an empty list.
std::span<const Row> rowsOf(int set)
{
    switch (set) {
    case 0: return kOrba;
    case 1: return kTervalon;
    case 2: return kTervalonIo2400;
    case 3: return kFenn;
    case 4: return kAts;
    default: return {};
    }
}

} // namespace

// Example: set 0 gives 11 columns. The fourth is type 31, 80 wide, with above levels 198 and 204,
// below levels 204 and 198, both switches 0, and compared as a number.
QList<CColumnData> DefaultColumns(int set, const CfgTextSource &texts)
{
    QList<CColumnData> columns;
    // Rows are appended in table order, which is the grid's column order; set 4, for instance,
    // yields 15 columns ending with Browse.
    for (const Row &row : rowsOf(set)) {
        CColumnData c;
        c.m_iColType = row.type;
        c.m_nWidth = row.width;
        // A nonzero id calls texts, and sets 0 to 4 all contain such rows, so texts must not be
        // empty: calling an empty std::function throws std::bad_function_call.
        c.m_strCaption = row.captionId ? texts(row.captionId) : QString::fromLatin1(row.caption);
        c.m_dAboveWarning = row.aboveWarning;
        c.m_dAboveCritical = row.aboveCritical;
        c.m_bAboveAlarm = row.aboveAlarm;
        c.m_dBelowWarning = row.belowWarning;
        c.m_dBelowCritical = row.belowCritical;
        c.m_bBelowAlarm = row.belowAlarm;
        // m_bSorted, m_nSortDir and m_bFahrenheit are left alone, so every default column starts
        // unsorted, with direction 2 and m_bFahrenheit 0.
        c.m_nCompareKind = row.compareKind;
        columns.append(c);
    }
    return columns;
}
