/*
 * Looks up a device by IP address in one slot of the current group, for each group kind, through
 * one template over the kind's group array.
 */
#include "monitor/core/GroupLookup.h"

namespace {

template<typename Group>
BOOL findInGroup(const std::array<Group, CFG_GROUPS> &groups, int currentGroup, const QString &ip, int slot,
                 CIPC_DEVICE &out)
{
    // A negative slot resets out to an empty device; every other failure below leaves out as it
    // was.
    if (slot < 0) {
        out = CIPC_DEVICE();
        return FALSE;
    }
    // An out-of-range current group, or a slot at or past the record's slot count, fails without
    // touching out. For example, slot 3 fails for the three-slot kinds but is valid for Tervalon2.
    if (currentGroup < 0 || currentGroup >= CFG_GROUPS || size_t(slot) >= Group::kSlots)
        return FALSE;
    for (const CIPC_DEVICE &device : groups[currentGroup].m_slots[slot].m_arrDevices) {
        // This is an exact text match, and the first device with that IP is the one copied.
        if (device.m_strIP == ip) {
            out = device;
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

BOOL GetGroupDeviceTervalonPro(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out)
{
    return findInGroup(cfg.m_grpTervalonPro, cfg.m_nCurGroup[KIND_TERVALON_PRO], ip, slot, out);
}

BOOL GetGroupDeviceSorvik8000(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out)
{
    return findInGroup(cfg.m_grpSorvik8000, cfg.m_nCurGroup[KIND_SORVIK8000], ip, slot, out);
}

BOOL GetGroupDeviceSorvik1200(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out)
{
    return findInGroup(cfg.m_grpSorvik1200, cfg.m_nCurGroup[KIND_SORVIK1200], ip, slot, out);
}

BOOL GetGroupDeviceTervalon2(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out)
{
    return findInGroup(cfg.m_grpTervalon2, cfg.m_nCurGroup[KIND_TERVALON2], ip, slot, out);
}

BOOL GetGroupDeviceNas(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out)
{
    // The NAS groups are looked up in the Halvendor kind's current group.
    return findInGroup(cfg.m_grpNas, cfg.m_nCurGroup[KIND_HALVENDOR], ip, slot, out);
}

BOOL GetGroupDeviceDrevan(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out)
{
    return findInGroup(cfg.m_grpDrevan, cfg.m_nCurGroup[KIND_DREVAN], ip, slot, out);
}
