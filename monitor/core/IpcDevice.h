#pragma once
// One device of a group kind (Tervalon Pro, Sorvik, Tervalon II, Halvendor,
// Drevan) as its pages hold it: the fields of the console's device record,
// kept in the device slots of the configuration's group records.
#include "platform/core/Archive.h"

#include <QString>
#include <cstdint>

class CIPC_DEVICE
{
public:
    // Stores or loads the 18 persistent values; a load that fails leaves the
    // device as it was.
    void Serialize(platform::CArchive &ar);

    bool operator==(const CIPC_DEVICE &) const = default;

    QString m_strGroup;            // ipc_szGroup
    QString m_strName;             // ipc_szName
    QString m_strIP;               // ipc_szIP; a text holding ':' is IPv6
    QString m_strReadCommunity;
    QString m_strWriteCommunity;
    uint32_t m_dwRecordLen = 0;    // ipc_dwLen as received
    uint32_t m_dwTypeCode = 0;
    uint8_t m_byStatusIpc = 0;     // ipc_cStatus
    QString m_strV3User;
    QString m_strV3AuthPass;
    QString m_strV3PrivPass;
    int32_t m_nV3Setting1 = 0;
    int32_t m_nV3Setting2 = 0;
    int32_t m_nV3Setting3 = 0;
    int32_t m_nSnmpVersionIpc = 0; // 1, 2 or 3
    int32_t m_nV3Setting4 = 0;     // the Halvendor page's interface number
    int32_t m_nV3Setting5 = 0;
    // Kept and copied with the device; the Sorvik 1200 page keeps its unit
    // text here ("Master", "Slave01" to "Slave05").
    QString m_strUnit;
};
