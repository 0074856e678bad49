/*
 * Copies each kind's dialog row state into that kind's column parameter record, field by field,
 * with every level passed on unchanged.
 */
#include "monitor/params/ThresholdRows.h"

AtsColumnParameters ToColumnParameters(const AtsParaRecord &record)
{
    AtsColumnParameters out;
    for (int row = 0; row < AtsParaRecord::kRows; ++row) {
        out.enable[row] = record.m_Row[row].bEnable;
        // Each level tuple runs: above on, above critical, above warning, below on, below
        // critical, below warning.
        out.levels[row] = {record.m_Row[row].bAbove, record.m_fAbove[row][0], record.m_fAbove[row][1],
                           record.m_Row[row].bBelow, record.m_fBelow[row][0], record.m_fBelow[row][1]};
    }
    return out;
}

OrbaColumnParameters ToColumnParameters(const OrbaParaRecord &record)
{
    // The two enumerations list the same twelve boxes in the same order.
    static_assert(int(OrbaParaRecord::FlagCount) == int(OrbaColumnParameters::FlagCount));
    OrbaColumnParameters out;
    for (int flag = 0; flag < OrbaParaRecord::FlagCount; ++flag)
        out.enable[flag] = record.m_nFlags[flag];
    // m_bAlarm[row][0] is the above switch and [1] the below switch, each paired with the critical
    // and warning levels of m_fAbove or m_fBelow.
    for (int row = 0; row < OrbaParaRecord::kRows; ++row)
        out.levels[row] = {record.m_bAlarm[row][0], record.m_fAbove[row][0], record.m_fAbove[row][1],
                           record.m_bAlarm[row][1], record.m_fBelow[row][0], record.m_fBelow[row][1]};
    return out;
}

FennColumnParameters ToColumnParameters(const FennParaRecord &record)
{
    FennColumnParameters out;
    for (int flag = 0; flag < FennParaRecord::kFlags; ++flag)
        out.enable[flag] = record.m_bFlag[flag];
    // Direction 1: the levels are lower limits, the Below choice.
    for (int row = 0; row < FennParaRecord::kLevelRows; ++row)
        out.levels[row] = {record.m_nChoice[row] == 1 ? 1 : 0, record.m_fCritical[row], record.m_fWarning[row]};
    return out;
}

TervalonColumnParameters ToColumnParameters(const TervalonParaRecord &record)
{
    TervalonColumnParameters out;
    for (int sensor = 0; sensor < 2; ++sensor) {
        const TervalonParaRecord::Sensor &s = record.m_Sensor[sensor];
        TervalonColumnParameters::Sensor &o = out.sensor[sensor];
        o.enable[TervalonColumnParameters::Temperature] = s.bTempOn;
        o.enable[TervalonColumnParameters::Humidity] = s.bHumOn;
        o.enable[TervalonColumnParameters::AlarmA] = s.bAlarmA;
        o.enable[TervalonColumnParameters::AlarmB] = s.bAlarmB;
        // Any nonzero Above flag gives direction 1 and zero gives 0; the tuple is direction,
        // critical, warning.
        o.temperature = {s.bTempAbove ? 1 : 0, s.fTempCritical, s.fTempWarning};
        o.humidity = {s.bHumAbove ? 1 : 0, s.fHumCritical, s.fHumWarning};
    }
    return out;
}
