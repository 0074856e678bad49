/*
 * Maps a group kind to its slot arrays in the configuration and to its own device look-up, and
 * turns a console device record into a device value. GroupSlot checks both indices through slotOf.
 * CurrentGroupSlot feeds GroupSlot the kind's current group, read from the configuration. Kinds
 * without groups get null or FALSE.
 */
#include "monitor/pages/DeviceSlots.h"

#include "monitor/core/GroupLookup.h"
#include "platform/core/AnsiCodePage.h"

namespace {

template<typename Group>
CGroupDeviceData *slotOf(std::array<Group, CFG_GROUPS> &groups, int group, int slot)
{
    // Group::kSlots is each kind's own slot count, so one slot number can be valid for one kind
    // and out of range for another. The size_t cast comes only after the sign check.
    if (group < 0 || group >= CFG_GROUPS || slot < 0 || size_t(slot) >= Group::kSlots)
        return nullptr;
    return &groups[size_t(group)].m_slots[size_t(slot)];
}

QString text(const char *field, size_t size)
{
    return platform::readAnsiField(field, size);
}

} // namespace

CGroupDeviceData *GroupSlot(CCfgData &cfg, MonitorKind kind, int group, int slot)
{
    switch (kind) {
    case KIND_TERVALON_PRO: return slotOf(cfg.m_grpTervalonPro, group, slot);
    case KIND_SORVIK8000: return slotOf(cfg.m_grpSorvik8000, group, slot);
    case KIND_SORVIK1200: return slotOf(cfg.m_grpSorvik1200, group, slot);
    case KIND_TERVALON2: return slotOf(cfg.m_grpTervalon2, group, slot);
    case KIND_HALVENDOR: return slotOf(cfg.m_grpNas, group, slot);
    case KIND_DREVAN: return slotOf(cfg.m_grpDrevan, group, slot);
    default: return nullptr;
    }
}

CGroupDeviceData *CurrentGroupSlot(CCfgData &cfg, MonitorKind kind, int slot)
{
    // The kind indexes m_nCurGroup, so it is range-checked before that read. The group number read
    // there is then checked by slotOf.
    if (kind < 0 || kind >= KIND_COUNT)
        return nullptr;
    return GroupSlot(cfg, kind, cfg.m_nCurGroup[kind], slot);
}

BOOL LookUpSlotDevice(const CCfgData &cfg, MonitorKind kind, const QString &ip, int slot, CIPC_DEVICE &out)
{
    switch (kind) {
    case KIND_TERVALON_PRO: return GetGroupDeviceTervalonPro(cfg, ip, slot, out);
    case KIND_SORVIK8000: return GetGroupDeviceSorvik8000(cfg, ip, slot, out);
    case KIND_SORVIK1200: return GetGroupDeviceSorvik1200(cfg, ip, slot, out);
    case KIND_TERVALON2: return GetGroupDeviceTervalon2(cfg, ip, slot, out);
    case KIND_HALVENDOR: return GetGroupDeviceNas(cfg, ip, slot, out);
    case KIND_DREVAN: return GetGroupDeviceDrevan(cfg, ip, slot, out);
    default: return FALSE;
    }
}

CIPC_DEVICE DeviceFromRecord(const PipeDeviceRecord &record)
{
    CIPC_DEVICE device;
    // Each fixed-size character field is passed with its sizeof, so the reader gets the field's
    // bound along with its start.
    device.m_strGroup = text(record.ipc_szGroup, sizeof record.ipc_szGroup);
    device.m_strName = text(record.ipc_szName, sizeof record.ipc_szName);
    device.m_strIP = text(record.ipc_szIP, sizeof record.ipc_szIP);
    device.m_strReadCommunity = text(record.ipc_szReadCommunity, sizeof record.ipc_szReadCommunity);
    device.m_strWriteCommunity = text(record.ipc_szWriteCommunity, sizeof record.ipc_szWriteCommunity);
    device.m_dwRecordLen = record.ipc_dwLen;
    device.m_dwTypeCode = record.ipc_dwType;
    // The unsigned record words are cast to int32_t. The interface index is kept in m_nV3Setting4,
    // which HalvendorValues::PollPlan reads as the interface row.
    device.m_nSnmpVersionIpc = int32_t(record.ipc_dwSnmpVersion);
    device.m_nV3Setting4 = int32_t(record.ipc_dwInterfaceIndex);
    device.m_byStatusIpc = record.ipc_cStatus;
    return device;
}
