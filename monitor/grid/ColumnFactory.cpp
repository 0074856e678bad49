/*
 * Builds the optional columns of each device kind. The type picks caption, width and alarm levels
 * from the kind's parameter record, and a type the kind does not know yields none. Two-sided
 * levels fill both the rising and the falling alarm. Directed levels fill only the upper fields,
 * and their direction sets the above-alarm flag. The insert position keeps types in ascending
 * order among the columns present, after the three fixed ones.
 */
#include "monitor/grid/ColumnFactory.h"

#include "monitor/core/QuorlaneIds.h"

namespace {

CColumnData column(int type, int width, const QString &caption)
{
    CColumnData c;
    c.m_iColType = type;
    c.m_nWidth = width;
    c.m_strCaption = caption;
    // Alarm-state columns 200 to 203 compare with kind 1; all others compare with kind 2.
    c.m_nCompareKind = type >= 200 && type <= 203 ? 1 : 2;
    return c;
}

void twoSided(CColumnData &c, const AlarmLevels &levels)
{
    c.m_bAboveAlarm = levels.highCheck;
    c.m_dAboveCritical = levels.highCritical;
    c.m_dAboveWarning = levels.highWarning;
    c.m_bBelowAlarm = levels.lowCheck;
    c.m_dBelowCritical = levels.lowCritical;
    c.m_dBelowWarning = levels.lowWarning;
}

void directed(CColumnData &c, const DirectedLevels &levels)
{
    // Direction 1 marks lower limits: the above-alarm flag goes off, while the levels still go
    // into the above fields.
    c.m_bAboveAlarm = levels.direction == 1 ? 0 : 1;
    c.m_dAboveCritical = levels.critical;
    c.m_dAboveWarning = levels.warning;
}

} // namespace

int FindColumnOfType(const QList<CColumnData> &columns, int type)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].m_iColType == type)
            return int(i);
    }
    return -1;
}

int ColumnInsertPosition(const QList<CColumnData> &columns, int type)
{
    // These three open their kinds' column runs: 51 for Tervalon, and 31 or, for three input
    // lines, 32 for Orba. They go right after the fixed columns.
    if (type == 31 || type == 32 || type == 51)
        return 3;
    // Example: with 31 at index 3 and 35 at index 4, adding 33 finds no 32, finds 31 at 3, and
    // returns 4.
    for (int t = type - 1; t >= 3; --t) {
        const int at = FindColumnOfType(columns, t);
        if (at >= 0)
            return at + 1;
    }
    return 3;
}

std::optional<CColumnData> OrbaColumn(int type, const OrbaColumnParameters &params, const CfgTextSource &texts)
{
    static const UINT kCaptions[] = {IDS_COL_IN_VOL,   IDS_COL_IN_VOL_R,  IDS_COL_IN_VOL_S,  IDS_COL_IN_VOL_T,
                                     IDS_COL_OUT_VOL,  IDS_COL_OUT_VOL_R, IDS_COL_OUT_VOL_S, IDS_COL_OUT_VOL_T,
                                     IDS_COL_OUT_LOAD, IDS_COL_BAT_CAP,   IDS_COL_TEMP,      IDS_COL_IN_FREQ};
    // Twelve captions, one for each of types 31 to 42, indexed by type − 31.
    if (type < 31 || type > 42)
        return std::nullopt;
    CColumnData c = column(type, 75, texts(kCaptions[type - 31]));
    // Types 31 to 34 take the input-voltage levels and 35 to 38 the output-voltage levels. Types
    // 39 to 42 take one quantity each from LoadLevels on: load, battery capacity, temperature,
    // frequency.
    const int quantity = type <= 34 ? OrbaColumnParameters::InputVoltageLevels
        : type <= 38               ? OrbaColumnParameters::OutputVoltageLevels
                                   : OrbaColumnParameters::LoadLevels + (type - 39);
    twoSided(c, params.levels[quantity]);
    return c;
}

std::optional<CColumnData> TervalonColumn(int type, const TervalonColumnParameters &params, const CfgTextSource &texts)
{
    const auto sensor = [&](int index, bool humidity, const QString &caption) {
        CColumnData c = column(type, 75, caption);
        // A sensor column has only a rising alarm; the sensor index and the humidity flag pick
        // which levels.
        const SensorLevels &levels = humidity ? params.sensor[index].humidity : params.sensor[index].temperature;
        c.m_bAboveAlarm = levels.highCheck;
        c.m_dAboveCritical = levels.highCritical;
        c.m_dAboveWarning = levels.highWarning;
        return c;
    };
    switch (type) {
    // Temperature 1's caption is fixed text; the others come from `texts`.
    case 51: return sensor(0, false, QStringLiteral("Temp1"));
    case 52: return sensor(1, false, texts(IDS_COL_TEMP2));
    case 61: return sensor(0, true, texts(IDS_COL_HUM1));
    case 62: return sensor(1, true, texts(IDS_COL_HUM2));
    case 200: case 201: case 202: case 203:
        // Alarm columns get no levels; their caption ids follow IDS_COL_ALARM1 in type order.
        return column(type, 75, texts(IDS_COL_ALARM1 + UINT(type - 200)));
    default:
        return std::nullopt;
    }
}

std::optional<CColumnData> FennColumn(int type, const FennColumnParameters &params)
{
    static const char *const kCaptions[] = {"Temp", "Hum", "Voltage", "Current", "Alarm1", "Alarm2"};
    if (type < 105 || type > 110)
        return std::nullopt;
    CColumnData c = column(type, 75, QString::fromLatin1(kCaptions[type - 105]));
    // The alarm inputs have no levels; the four measured values each their own pair.
    if (type <= 108)
        directed(c, params.levels[type - 105]);
    return c;
}

std::optional<CColumnData> AtsColumn(int type, const AtsColumnParameters &params, const CfgTextSource &texts)
{
    if (type < 303 || type > 311)
        return std::nullopt;
    // Width 80; both the caption id offset and the levels index are type − 303.
    CColumnData c = column(type, 80, texts(IDS_ATS_SOURCE_A_VOLTAGE + UINT(type - 303)));
    twoSided(c, params.levels[type - 303]);
    return c;
}

std::optional<CColumnData> Io2400Column(int type, const TervalonIo2400ColumnParameters &params)
{
    if (type != 267 && type != 268)
        return std::nullopt;
    CColumnData c = column(type, 75, type == 267 ? QStringLiteral("Temp") : QStringLiteral("Hum"));
    // 267 is temperature, 268 humidity, each with its own directed pair.
    directed(c, type == 267 ? params.temperature : params.humidity);
    return c;
}
