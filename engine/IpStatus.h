#pragma once
// One SNMP device that the polling thread watches in the current cycle.
#include <QString>
#include <cstdint>

class IpStatus
{
public:
    QString m_strIP;
    QString m_strName;
    QString m_strCommunity;
    QString m_strModel;
    QString m_strFirmware;
    // The SNMPv3 members mean something only when the version is 3.
    uint32_t m_nV3SecurityLevel = 0;
    uint32_t m_nV3AuthProtocol = 0;
    uint32_t m_nSnmpVersion = 1;
    QString m_strV3AuthPassword;
    QString m_strV3PrivPassword;
    QString m_strV3User;
};
