#pragma once
// One SNMP device that the polling thread watches in the current cycle.
#include "engine/NodeProduct.h"
#include "engine/SnmpAccess.h"

#include <QString>

class IpStatus
{
public:
    QString m_strIP;
    QString m_strName;
    // The node's blocks. The read community is the one the poller asks
    // with; the SNMPv3 members mean something only when the version is 3.
    SharedBlock<NodeProduct> m_product;
    SharedSnmpAccess m_access;
};
