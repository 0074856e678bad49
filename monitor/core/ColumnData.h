#pragma once
// One column of a device grid: what it shows, its header, its alarm levels
// and how it sorts. Kept in the configuration's column sets.
#include "platform/core/Archive.h"

#include <QString>
#include <cstdint>

class CColumnData
{
public:
    // Stores or loads the 13 persistent fields; a load that fails leaves the
    // column as it was.
    void Serialize(platform::CArchive &ar);

    // Descending becomes ascending, anything else descending.
    void ToggleSortDirection();
    // Both alarms' levels and switches from `other`; the rest stays.
    void TakeAlarmLevels(const CColumnData &other);
    // The column's share of the file's checksum.
    uint32_t GetCheckValue() const { return 0; }

    bool operator==(const CColumnData &) const = default;

    int32_t m_iColType = 0;   // what the column shows (1 group, 2 name, 30 IP, 3 status, 4 browse, ...)
    int32_t m_nWidth = 80;    // pixels
    QString m_strCaption;
    // Levels of the alarm on rising values; the kinds with one level pair
    // per quantity keep it here whatever the direction.
    double m_dAboveWarning = 0.0;
    double m_dAboveCritical = 0.0;
    // Orba and ATS: the rising alarm is on. Fenn, Tervalon and Tervalon IO
    // 2400: 1 when the levels are for a rising value, 0 for a falling one.
    int32_t m_bAboveAlarm = 0;
    // Levels of the alarm on falling values (Orba and ATS only).
    double m_dBelowWarning = 0.0;
    double m_dBelowCritical = 0.0;
    int32_t m_bBelowAlarm = 0;
    int32_t m_bSorted = 0;
    int32_t m_nSortDir = 2;     // 1 ascending, 2 descending
    int32_t m_nCompareKind = 1; // 1 as text, 2 as number
    int32_t m_bFahrenheit = 0;
};
