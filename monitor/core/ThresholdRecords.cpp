/*
 * Turns each threshold dialog's record into ColumnWish entries, one per optional column, each
 * record with its own mapping from rows to column types. levelWish builds a one-sided entry,
 * flagWish a show-or-hide entry without levels, and twoSidedWish an entry with above and below
 * alarms; all three pass float levels through widen.
 */
#include "monitor/core/ThresholdRecords.h"

#include <QString>

namespace {

// The dialogs keep levels as floats; widened through their shortest decimal
// text, a typed 204.3 reaches the file as 204.3, not as 204.300003.
double widen(float level)
{
    // With seven significant digits, 204.3f, whose exact value is about 204.300003, prints as
    // "204.3" and parses back as the double 204.3.
    return QString::number(level, 'g', 7).toDouble();
}

ColumnWish levelWish(int32_t type, bool shown, int32_t above, float critical, float warning)
{
    ColumnWish wish;
    wish.type = type;
    wish.shown = shown;
    wish.aboveAlarm = above;
    wish.aboveCritical = widen(critical);
    wish.aboveWarning = widen(warning);
    return wish;
}

ColumnWish flagWish(int32_t type, bool shown)
{
    ColumnWish wish;
    wish.type = type;
    wish.shown = shown;
    return wish;
}

ColumnWish twoSidedWish(int32_t type, bool shown, const int32_t alarm[2], const float above[2], const float below[2])
{
    ColumnWish wish;
    wish.type = type;
    wish.shown = shown;
    wish.aboveAlarm = alarm[0];
    wish.aboveCritical = widen(above[0]);
    wish.aboveWarning = widen(above[1]);
    wish.belowAlarm = alarm[1];
    wish.belowCritical = widen(below[0]);
    wish.belowWarning = widen(below[1]);
    return wish;
}

} // namespace

QList<ColumnWish> ColumnWishes(const AtsParaRecord &record)
{
    QList<ColumnWish> wishes;
    for (int row = 0; row < AtsParaRecord::kRows; ++row) {
        const AtsParaRecord::Row &flags = record.m_Row[row];
        const int32_t alarm[2] = {flags.bAbove, flags.bBelow};
        wishes.append(twoSidedWish(AtsParaRecord::kFirstColumn + row, flags.bEnable != 0, alarm, record.m_fAbove[row],
                                   record.m_fBelow[row]));
    }
    return wishes;
}

QList<ColumnWish> ColumnWishes(const OrbaParaRecord &record)
{
    using F = OrbaParaRecord::Flag;
    QList<ColumnWish> wishes;
    auto add = [&](int32_t type, bool shown, int row) {
        wishes.append(twoSidedWish(type, shown, record.m_bAlarm[row], record.m_fAbove[row], record.m_fBelow[row]));
    };
    const int32_t *f = record.m_nFlags;
    for (int side = 0; side < 2; ++side) {
        // Side 0 is input voltage (flags InputOn to InputT, columns 31 to 34, level row 0), side 1
        // output voltage (columns 35 to 38, level row 1). For example InputOn 1, InputR 0, InputS
        // 1, InputT 0 shows 31 and 33 and hides 32 and 34.
        const int on = side ? F::OutputOn : F::InputOn;
        const int32_t base = side ? 35 : 31;
        const bool rowOn = f[on] != 0;
        add(base, rowOn && !f[on + 1], side);
        add(base + 1, rowOn && f[on + 1], side);
        add(base + 2, rowOn && f[on + 2], side);
        add(base + 3, rowOn && f[on + 3], side);
    }
    // Level rows 2 to 5 (load, battery, temperature, frequency) map to columns 39 to 42, each
    // shown by its own enable box.
    add(39, f[F::Load] != 0, 2);
    add(40, f[F::Battery] != 0, 3);
    add(41, f[F::Temperature] != 0, 4);
    add(42, f[F::Frequency] != 0, 5);
    return wishes;
}

QList<ColumnWish> ColumnWishes(const FennParaRecord &record)
{
    QList<ColumnWish> wishes;
    for (int row = 0; row < FennParaRecord::kLevelRows; ++row)
        wishes.append(levelWish(105 + row, record.m_bFlag[row] != 0, record.m_nChoice[row] == 0 ? 1 : 0,
                                record.m_fCritical[row], record.m_fWarning[row]));
    wishes.append(flagWish(109, record.m_bFlag[4] != 0));
    wishes.append(flagWish(110, record.m_bFlag[5] != 0));
    return wishes;
}

QList<ColumnWish> ColumnWishes(const TervalonParaRecord &record)
{
    QList<ColumnWish> wishes;
    for (int sensor = 0; sensor < 2; ++sensor) {
        const TervalonParaRecord::Sensor &s = record.m_Sensor[sensor];
        wishes.append(levelWish(51 + sensor, s.bTempOn != 0, s.bTempAbove ? 1 : 0, s.fTempCritical, s.fTempWarning));
        wishes.append(levelWish(61 + sensor, s.bHumOn != 0, s.bHumAbove ? 1 : 0, s.fHumCritical, s.fHumWarning));
        wishes.append(flagWish(200 + 2 * sensor, s.bAlarmA != 0));
        wishes.append(flagWish(201 + 2 * sensor, s.bAlarmB != 0));
    }
    return wishes;
}
