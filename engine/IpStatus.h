#pragma once
// One SNMP device that the polling thread watches in the current cycle.
#include "engine/SnmpAccess.h"

#include <QString>

class IpStatus
{
public:
    QString m_strIP;
    QString m_strName;
    QString m_strModel;
    QString m_strFirmware;
    // The node's block: its read community is the one the poller asks
    // with; the SNMPv3 members mean something only when the version is 3.
    SharedSnmpAccess m_access;
};
