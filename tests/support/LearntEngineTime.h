#pragma once
// The engine boots and time that authenticated answers of a device's engine
// taught the SNMP support library: what RestartBootCounter forgets.
#include "platform/snmplib/EngineProbe.h"
#include "platform/snmplib/NetSnmpLibrary.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <optional>
#include <utility>

namespace learnttime {

// Null when the library holds none for the engine.
inline std::optional<std::pair<u_int, u_int>> of(const snmplib::EngineInfo &engine)
{
    std::lock_guard lock(snmplib::engineLock());
    u_int boots = 0;
    u_int time = 0;
    // Without an authenticated answer net-snmp gives boots 0; agents count
    // theirs from 1.
    if (get_enginetime(engine.engineId.data(), u_int(engine.engineId.size()), &boots, &time, TRUE)
            != SNMPERR_SUCCESS
        || boots == 0)
        return std::nullopt;
    return std::make_pair(boots, time);
}

// Whether what the library holds now is what it held before, or later
// (the same boots, the time gone on).
inline bool kept(const snmplib::EngineInfo &engine, const std::pair<u_int, u_int> &before)
{
    const auto now = of(engine);
    return now && now->first == before.first && now->second >= before.second;
}

} // namespace learnttime
