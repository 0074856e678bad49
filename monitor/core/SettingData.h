#pragma once
// The per-kind setting records of the group kinds: alarm levels and modes
// that the parameter dialogs edit. One of each lives in the configuration.
// A mode of 0 alarms at or above the levels, any other value at or below.
#include "platform/core/Archive.h"

#include <cstdint>

// Tervalon Pro: the EMD sensor's levels and expected states.
class CTervalonProEMDSettingData
{
public:
    void Serialize(platform::CArchive &ar);
    bool operator==(const CTervalonProEMDSettingData &) const = default;

    float m_fTempCritical = 30;
    float m_fTempWarning = 20;
    int32_t m_nTempMode = 0;
    float m_fHumCritical = 40;
    float m_fHumWarning = 30;
    int32_t m_nHumMode = 0;
    int32_t m_nAlarm1State = 1; // 0 Disable, 1 Active, 2 InActive
    int32_t m_nAlarm2State = 1;
    int32_t m_nDO1State = 1;    // 1 ON, 2 OFF
    int32_t m_nDO2State = 1;
};

// Sorvik 1200: rows 1 to 7 are the inlet (input voltage, current,
// frequency, power, kWh, temperature, humidity), rows 8 to 12 an outlet
// (voltage, current, power, kWh, power factor).
class CSorvik1200SettingData
{
public:
    void Serialize(platform::CArchive &ar);
    bool operator==(const CSorvik1200SettingData &) const = default;

    float m_fInletCritical[7] = {220, 5, 60, 60, 60, 25, 50};
    float m_fInletWarning[7] = {200, 3, 50, 50, 50, 20, 40};
    float m_fOutletCritical[5] = {220, 5, 60, 60, 90};
    float m_fOutletWarning[5] = {200, 3, 50, 50, 80};
    int32_t m_nUnused[2] = {0, 0};
    int32_t m_nMode[12] = {};
};

// Sorvik 8000: input voltage, input current, input frequency, output current.
class CSorvik8000SettingData
{
public:
    void Serialize(platform::CArchive &ar);
    bool operator==(const CSorvik8000SettingData &) const = default;

    float m_fCritical[4] = {220, 5, 60, 5};
    float m_fWarning[4] = {200, 3, 50, 3};
    int32_t m_nMode[4] = {};
    int32_t m_nOutletState = 0; // expected: 0 Off, 1 On, 2 OffToOn, 3 OnToOff
};

// Tervalon II: EMD-1 to EMD-4 and the two VDC sensors.
class CTervalon2SettingData
{
public:
    // The file keeps the modes of the EMDs before the VDC levels.
    void Serialize(platform::CArchive &ar);
    bool operator==(const CTervalon2SettingData &) const = default;

    float m_fTempCritical[4] = {45, 45, 45, 45};
    float m_fTempWarning[4] = {38, 38, 38, 38};
    float m_fHumCritical[4] = {85, 85, 85, 85};
    float m_fHumWarning[4] = {70, 70, 70, 70};
    float m_fVdcCritical[2] = {45, 45};
    float m_fVdcWarning[2] = {38, 38};
    int32_t m_nTempMode[4] = {};
    int32_t m_nHumMode[4] = {};
    int32_t m_nVdcMode[2] = {};
};

// Halvendor and Drevan keep no settings.
class CNASSettingData
{
public:
    void Serialize(platform::CArchive &) {}
    bool operator==(const CNASSettingData &) const = default;
};

class CDrevanSettingData
{
public:
    void Serialize(platform::CArchive &) {}
    bool operator==(const CDrevanSettingData &) const = default;
};
