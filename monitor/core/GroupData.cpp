/*
 * Writes and reads a device slot as name, id, count and devices, and empties it on request.
 */
#include "monitor/core/GroupData.h"

#include "monitor/core/CfgFields.h"

#include <limits>

void CGroupDeviceData::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        // The count is refreshed from the list before writing, so a stale m_nCount never reaches
        // the file.
        m_nCount = int32_t(m_arrDevices.size());
        ar << m_strName << m_nId << m_nCount;
        for (CIPC_DEVICE &device : m_arrDevices)
            device.Serialize(ar);
        return;
    }
    CGroupDeviceData slot;
    ar >> slot.m_strName >> slot.m_nId;
    // A negative count throws as a damaged file; a count of zero reads no devices.
    slot.m_nCount = ReadCfgInt(ar, 0, std::numeric_limits<int32_t>::max());
    CIPC_DEVICE device;
    for (int32_t i = 0; i < slot.m_nCount; ++i) {
        device.Serialize(ar);
        slot.m_arrDevices.append(device);
    }
    *this = std::move(slot);
}

void CGroupDeviceData::Clear()
{
    m_arrDevices.clear();
    m_nCount = 0;
}
