/*
 * Writes and reads one grid column in a fixed field order, and changes its sort direction or alarm
 * levels in place.
 */
#include "monitor/core/ColumnData.h"

void CColumnData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        // The file has no field tags, so the read below must list the same 13 fields in this same
        // order; any reordering misreads existing files.
        ar << m_iColType << m_nWidth << m_strCaption << m_dAboveWarning << m_dAboveCritical << m_bAboveAlarm
           << m_dBelowWarning << m_dBelowCritical << m_bBelowAlarm << m_bSorted << m_nSortDir << m_nCompareKind
           << m_bFahrenheit;
        return;
    }
    CColumnData c;
    ar >> c.m_iColType >> c.m_nWidth >> c.m_strCaption >> c.m_dAboveWarning >> c.m_dAboveCritical >> c.m_bAboveAlarm
        >> c.m_dBelowWarning >> c.m_dBelowCritical >> c.m_bBelowAlarm >> c.m_bSorted >> c.m_nSortDir
        >> c.m_nCompareKind >> c.m_bFahrenheit;
    *this = c;
}

void CColumnData::ToggleSortDirection()
{
    // Only 2 becomes 1; 1, 0 or any other value becomes 2. For example, a fresh column at 2
    // toggles to 1 and then back to 2.
    m_nSortDir = m_nSortDir == 2 ? 1 : 2;
}

void CColumnData::TakeAlarmLevels(const CColumnData &other)
{
    m_dAboveWarning = other.m_dAboveWarning;
    m_dAboveCritical = other.m_dAboveCritical;
    m_bAboveAlarm = other.m_bAboveAlarm;
    m_dBelowWarning = other.m_dBelowWarning;
    m_dBelowCritical = other.m_dBelowCritical;
    m_bBelowAlarm = other.m_bBelowAlarm;
}
