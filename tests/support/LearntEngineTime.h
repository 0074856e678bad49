#pragma once
// The engine boots and time that authenticated answers of a device's engine
// taught the SNMP support library: what RestartBootCounter forgets.
#include "platform/snmplib/EngineProbe.h"
#include "platform/snmplib/NetSnmpLibrary.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <optional>
#include <utility>
#include <vector>

namespace learnttime {

// The boots and the time last received, as authenticated answers taught
// them; null when the library holds none for the engine. Not the time the
// library reckons for now: that is the last one received plus the seconds
// since it came, whole seconds on both clocks, so it falls back when an
// answer comes late or the clocks' seconds turn at different moments.
inline std::optional<std::pair<u_int, u_int>> of(const snmplib::EngineInfo &engine)
{
    std::lock_guard lock(snmplib::engineLock());
    std::vector<u_char> engineId(engine.engineId.begin(), engine.engineId.end());
    u_int boots = 0;
    u_int reckoned = 0;
    u_int received = 0;
    // Without an authenticated answer net-snmp gives boots 0; agents count
    // theirs from 1.
    if (get_enginetime_ex(engineId.data(), u_int(engineId.size()), &boots, &reckoned, &received, TRUE)
            != SNMPERR_SUCCESS
        || boots == 0)
        return std::nullopt;
    return std::make_pair(boots, received);
}

// Whether what the library holds now is what it held before, or later
// (the same boots, a later time received).
inline bool kept(const snmplib::EngineInfo &engine, const std::pair<u_int, u_int> &before)
{
    const auto now = of(engine);
    return now && now->first == before.first && now->second >= before.second;
}

} // namespace learnttime
