#pragma once
// The device slots of the group kinds in the configuration: which list a
// device page works on, and the device a console record describes.
#include "engine/PipeRecords.h"
#include "monitor/core/CfgData.h"
#include "monitor/core/IpcDevice.h"

#include <QString>

// Slot `slot` of group `group` of a group kind; null when the kind has no
// groups or an index is out of range.
CGroupDeviceData *GroupSlot(CCfgData &cfg, MonitorKind kind, int group, int slot);
// The same in the kind's current group.
CGroupDeviceData *CurrentGroupSlot(CCfgData &cfg, MonitorKind kind, int slot);
// The kind's group look-up: the device with address text `ip` exactly in
// slot `slot` of its current group, into `out`.
BOOL LookUpSlotDevice(const CCfgData &cfg, MonitorKind kind, const QString &ip, int slot, CIPC_DEVICE &out);

// A page's copy of a console device record: names, address, communities,
// length word, type code, SNMP version, interface number and status. The
// record's SNMPv3 texts and other settings are not taken.
CIPC_DEVICE DeviceFromRecord(const PipeDeviceRecord &record);
