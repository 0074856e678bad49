/*
 * Writes or reads one device's persistent values through the archive, in one fixed order that
 * storing and loading share.
 */
#include "monitor/core/IpcDevice.h"

void CIPC_DEVICE::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        // This order is the stored layout, not the declaration order (m_strUnit goes ninth); the
        // load below must read the same order.
        ar << m_strGroup << m_strName << m_strIP << m_strReadCommunity << m_strWriteCommunity << m_dwRecordLen
           << m_dwTypeCode << m_byStatusIpc << m_strUnit << m_strV3User << m_strV3AuthPass << m_strV3PrivPass
           << m_nV3Setting1 << m_nV3Setting2 << m_nV3Setting3 << m_nSnmpVersionIpc << m_nV3Setting4 << m_nV3Setting5;
        return;
    }
    // Reads go into a fresh device that is copied over only after the last read, so a read that
    // throws part way leaves this device unchanged.
    CIPC_DEVICE d;
    ar >> d.m_strGroup >> d.m_strName >> d.m_strIP >> d.m_strReadCommunity >> d.m_strWriteCommunity >> d.m_dwRecordLen
        >> d.m_dwTypeCode >> d.m_byStatusIpc >> d.m_strUnit >> d.m_strV3User >> d.m_strV3AuthPass >> d.m_strV3PrivPass
        >> d.m_nV3Setting1 >> d.m_nV3Setting2 >> d.m_nV3Setting3 >> d.m_nSnmpVersionIpc >> d.m_nV3Setting4
        >> d.m_nV3Setting5;
    *this = d;
}
