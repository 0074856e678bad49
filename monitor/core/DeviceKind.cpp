/*
 * Maps device type codes and kind names through constant tables searched in order, where the first
 * match wins. RoutedKindOf and DeviceTypeOf use separate tables, so a code can have a device-type
 * entry without a routed kind; the Sorvik8000, Sorvik1200, Tervalon II and Drevan codes are such
 * cases. KindOfName and KindName share kKindNames, indexed by MonitorKind.
 */
#include "monitor/core/DeviceKind.h"

namespace {

struct Route
{
    uint32_t code;
    MonitorKind kind;
};

constexpr Route kRoutes[] = {
    {0x00020001, KIND_ORBA},         {0x10020001, KIND_ORBA},     {0x20020001, KIND_ORBA},
    {0x2101000F, KIND_ORBA},         {0x21010217, KIND_ORBA},     {0x21020001, KIND_ORBA},
    {0x10020003, KIND_TERVALON},     {0x20020101, KIND_TERVALON}, {0x20010005, KIND_FENN},
    {0x20020301, KIND_TERVALON_PRO}, {0x20020401, KIND_TERVALON_IO2400},
    {0x21020401, KIND_TERVALON_IO2400}, {0x21080117, KIND_ATS},   {0x56788888, KIND_HALVENDOR},
};

struct TypeRow
{
    uint32_t code;
    DeviceTypeEntry entry;
};

constexpr TypeRow kTypes[] = {
    {0x00020001, {1, "Orba"}},  {0x10020001, {1, "Orba"}},        {0x20020001, {1, "Orba"}},
    {0x2101000F, {1, "Orba"}},  {0x21010217, {1, "Orba"}},        {0x21020001, {1, "Orba"}},
    {0x10020003, {2, "Tervalon"}}, {0x20020101, {2, "Tervalon"}}, {0x20020401, {3, "Tervalon IO 2400"}},
    {0x21020401, {3, "Tervalon IO 2400"}}, {0x20020301, {4, "Tervalon Pro"}}, {0x20040001, {5, "Sorvik8000"}},
    {0x20040101, {6, "Sorvik1200"}}, {0x20010005, {7, "Fenn"}},   {0x20020201, {8, "Tervalon II"}},
    {0x56788888, {9, "Halvendor"}}, {0x56788899, {10, "Drevan"}}, {0x21080117, {11, "ATS"}},
};

// Entries must follow MonitorKind's numeric order, because KindOfName turns the array index
// straight into a kind; a shifted entry would map a name to the wrong kind.
constexpr const char *kKindNames[KIND_COUNT] = {"Orba",       "Tervalon",   "Tervalon II", "Tervalon IO 2400",
                                                "Tervalon Pro", "Fenn",     "Sorvik8000",  "Sorvik1200",
                                                "Halvendor",  "Drevan",     "ATS"};

} // namespace

std::optional<MonitorKind> RoutedKindOf(uint32_t typeCode)
{
    for (const Route &route : kRoutes) {
        if (route.code == typeCode)
            return route.kind;
    }
    return std::nullopt;
}

std::optional<DeviceTypeEntry> DeviceTypeOf(uint32_t typeCode)
{
    for (const TypeRow &row : kTypes) {
        if (row.code == typeCode)
            return row.entry;
    }
    return std::nullopt;
}

std::optional<MonitorKind> KindOfName(const QString &text)
{
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        // The comparison is exact and case-sensitive, so "orba" or "Orba " gives none.
        if (text == QLatin1String(kKindNames[kind]))
            return MonitorKind(kind);
    }
    return std::nullopt;
}

const char *KindName(MonitorKind kind)
{
    // A kind outside 0 to KIND_COUNT-1 gives an empty string instead of indexing the array.
    return kind >= 0 && kind < KIND_COUNT ? kKindNames[kind] : "";
}
