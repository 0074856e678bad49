#pragma once
// The group records of the group kinds: each group holds one device slot per
// device page of the kind's container, and each slot the devices assigned to
// that page position.
#include "monitor/core/IpcDevice.h"
#include "platform/core/Archive.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// One device slot. The four slot classes of the kinds are one record.
class CGroupDeviceData
{
public:
    // Stores name, id, the device count (refreshed from the list) and the
    // devices; a load reads the count first and takes the devices as they
    // are read, so a false count fails at the end of the file. A load that
    // fails leaves the slot as it was.
    void Serialize(platform::CArchive &ar);
    // Empties the device list; name and id stay.
    void Clear();

    bool operator==(const CGroupDeviceData &) const = default;

    QList<CIPC_DEVICE> m_arrDevices;
    int32_t m_nCount = 0;
    QString m_strName; // the address of the device the page shows; empty for none
    int32_t m_nId = -1; // Tervalon Pro: the EMD unit (0 to 2), -1 for none
};

using CDrevanDeviceData = CGroupDeviceData;
using CTervalon2DeviceData = CGroupDeviceData;
using CNASDeviceData = CGroupDeviceData;

// A group: its slots in order, nothing else.
template<size_t Slots>
class CGroupRecord
{
public:
    static constexpr size_t kSlots = Slots;

    void Serialize(platform::CArchive &ar)
    {
        for (CGroupDeviceData &slot : m_slots)
            slot.Serialize(ar);
    }
    // Clears every slot.
    void Clear()
    {
        for (CGroupDeviceData &slot : m_slots)
            slot.Clear();
    }

    bool operator==(const CGroupRecord &) const = default;

    std::array<CGroupDeviceData, Slots> m_slots;
};

// Tervalon Pro, Sorvik 8000, Sorvik 1200.
using CGroupData = CGroupRecord<3>;
using CTervalon2GroupData = CGroupRecord<4>;
using CNASGroupData = CGroupRecord<3>;
using CDrevanGroupData = CGroupRecord<3>;
