/*
 * Puts a row's live state back to "no reply yet": flag 1, button up, and every measured, Fenn,
 * analogue, DI, DO and ATS-state value set to its no-reading marker.
 */
#include "monitor/grid/ItemData.h"

#include <algorithm>
#include <iterator>

void CItemData::Reset()
{
    m_nFlag = 1;
    m_bButtonDown = 0;
    std::fill(std::begin(m_dValue), std::end(m_dValue), kNoReading);
    std::fill(std::begin(m_dSensor), std::end(m_dSensor), kNoReading);
    std::fill(std::begin(m_dAts), std::end(m_dAts), kNoReading);
    std::fill(std::begin(m_fFenn), std::end(m_fFenn), kNoFennReading);
    std::fill(std::begin(m_nFennAlarm), std::end(m_nFennAlarm), -1);
    // The analogue inputs hold the NaN marker as a float.
    std::fill(std::begin(m_fAI), std::end(m_fAI), float(kNoReading));
    std::fill(std::begin(m_nDO), std::end(m_nDO), -1);
    std::fill(std::begin(m_nDI), std::end(m_nDI), -1);
    std::fill(std::begin(m_nAtsState), std::end(m_nAtsState), -1);
}
