#pragma once
// How a device is reached by SNMP: its communities, version and SNMPv3
// settings. The devices of a site mostly have the same, so nodes and the
// poller's records point to one block instead of each holding the texts.
#include "engine/SharedBlock.h"

#include <QSharedData>
#include <QString>
#include <cstdint>

class SnmpAccess : public QSharedData
{
public:
    QString m_strReadCommunity;
    QString m_strWriteCommunity;
    uint32_t m_nV3SecurityLevel = 0;
    uint32_t m_nV3AuthProtocol = 0;
    QString m_strV3AuthPassword;
    QString m_strV3PrivPassword;
    QString m_strV3User;
    uint32_t m_nSnmpVersion = 1;

    friend bool operator==(const SnmpAccess &a, const SnmpAccess &b)
    {
        return a.m_nSnmpVersion == b.m_nSnmpVersion && a.m_nV3SecurityLevel == b.m_nV3SecurityLevel
               && a.m_nV3AuthProtocol == b.m_nV3AuthProtocol && a.m_strReadCommunity == b.m_strReadCommunity
               && a.m_strWriteCommunity == b.m_strWriteCommunity && a.m_strV3User == b.m_strV3User
               && a.m_strV3AuthPassword == b.m_strV3AuthPassword && a.m_strV3PrivPassword == b.m_strV3PrivPassword;
    }
    friend size_t qHash(const SnmpAccess &a, size_t seed = 0)
    {
        return qHashMulti(seed, a.m_nSnmpVersion, a.m_nV3SecurityLevel, a.m_nV3AuthProtocol, a.m_strReadCommunity,
                          a.m_strWriteCommunity, a.m_strV3User, a.m_strV3AuthPassword, a.m_strV3PrivPassword);
    }
};

struct SnmpV3Block;
// The block the SNMP support library takes; longer texts are cut to their field.
SnmpV3Block SnmpV3BlockOf(const SnmpAccess &access);

using SharedSnmpAccess = SharedBlock<SnmpAccess>;
