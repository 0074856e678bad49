#pragma once
// One device row of a list-view kind (Orba, Tervalon, Tervalon IO 2400,
// Fenn, ATS): where to reach the device and the Tervalon IO 2400 settings
// that travel with it. Kept per group in the configuration.
#include "platform/core/Archive.h"

#include <QString>
#include <cstdint>

class CDeviceData
{
public:
    // Stores or loads the 46 persistent values (the status is not kept); a
    // load that fails leaves the row as it was.
    void Serialize(platform::CArchive &ar);

    bool operator==(const CDeviceData &) const = default;

    QString m_strGroup;         // the device's group in the console's map
    QString m_strName;
    QString m_strIP;            // IPv4 or IPv6 text
    QString m_strNote;          // kept and copied; the monitor's own rows leave it empty
    uint32_t m_dwTypeCode = 0;  // the model code as a number
    QString m_strReadCommunity;
    uint8_t m_byStatus = 0;     // DeviceStatus; lives only while the program runs
    QString m_strV3User;
    QString m_strV3AuthPass;
    QString m_strV3PrivPass;
    int32_t m_nV3Setting1 = 0;
    int32_t m_nV3Setting2 = 0;
    int32_t m_nV3Setting3 = 0;
    int32_t m_nSNMP = 0;        // 1 SNMPv1, 2 SNMPv2c, 3 SNMPv3
    // Fourth and fifth numbers handed to the socket. Grid rows: the device
    // record's SNMPv3 setting 4, and 0. The Add Device grid keeps its
    // device-type index in the fourth and that setting in the fifth.
    int32_t m_nV3Setting4 = 0;
    int32_t m_nV3Setting5 = 0;
    QString m_strWriteCommunity;
    // Tervalon IO 2400.
    int32_t m_iDI1Setting = 1;
    int32_t m_iDI2Setting = 1;
    int32_t m_iDI3Setting = 1;
    int32_t m_iDI4Setting = 1;
    int32_t m_iDI5Setting = 1;
    int32_t m_iDI6Setting = 1;
    int32_t m_iDI7Setting = 1;
    int32_t m_iDI8Setting = 1;
    float m_fAIUpper[4] = {0, 0, 0, 0};
    float m_fAILower[4] = {0, 0, 0, 0};
    int32_t m_iAISwitch[4] = {1, 1, 1, 1};
    int32_t m_iDOSetting[4] = {1, 1, 1, 1};
    // Kept and copied with the row.
    int32_t m_nFlags[2] = {0, 0};
    float m_fTempHumLevels[4] = {25, 20, 45, 40};
};
