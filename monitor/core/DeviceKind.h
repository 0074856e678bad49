#pragma once
// Which kind of the device monitor a device type code belongs to.
#include "monitor/core/CfgData.h"

#include <QString>
#include <cstdint>
#include <optional>

// The kind page an ADD_ONE_DEVICE record goes to; none for the codes the
// console's own additions never route (they are dropped).
std::optional<MonitorKind> RoutedKindOf(uint32_t typeCode);

// The Add Device list's Device Type text and device-type index (from 1) of
// a code; none for a code the list does not take.
struct DeviceTypeEntry
{
    int index;
    const char *text;
};
std::optional<DeviceTypeEntry> DeviceTypeOf(uint32_t typeCode);

// The kind whose name in the kind combo and the Add Device list is `text`
// exactly; none for another text.
std::optional<MonitorKind> KindOfName(const QString &text);
// "Orba", "Tervalon", ... "ATS" by kind index.
const char *KindName(MonitorKind kind);
