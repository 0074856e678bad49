#pragma once
// The device pages' look-ups into the group records of their kind: the
// device with an address in one slot of the kind's current group.
//
// Each finds in slot `slot` of the current group the first device whose
// address text is `ip` exactly (letter case counts; no IPv6 reading) and
// copies it into `out`: TRUE. FALSE when none matches or the slot or the
// current group is out of range (`out` untouched), and when `slot` is
// negative (`out` emptied).
#include "monitor/core/CfgData.h"
#include "monitor/core/IpcDevice.h"
#include "platform/core/WinTypes.h"

#include <QString>

BOOL GetGroupDeviceTervalonPro(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out);
BOOL GetGroupDeviceSorvik8000(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out);
BOOL GetGroupDeviceSorvik1200(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out);
BOOL GetGroupDeviceTervalon2(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out);
BOOL GetGroupDeviceNas(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out);
BOOL GetGroupDeviceDrevan(const CCfgData &cfg, const QString &ip, int slot, CIPC_DEVICE &out);
