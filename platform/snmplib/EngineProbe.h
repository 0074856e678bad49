#pragma once
// RFC 3414's engine discovery, on a socket of our own: a GET of an empty
// user draws a report that names the device's engine and its boots and
// time. It runs without net-snmp and its lock, so a device that does not
// answer holds no other thread's SNMP work (the trap listener above all).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snmplib {

struct EngineInfo
{
    std::vector<uint8_t> engineId;
    uint32_t boots = 0;
    uint32_t time = 0;
};

// The device's engine (address:161), asked twice with `waitMs` for each
// answer; null when none came that names one.
std::optional<EngineInfo> discoverEngine(const std::string &address, int waitMs);

// The engine that a report (or any SNMPv3 message) names; null for bytes
// that are no such message.
std::optional<EngineInfo> engineOfMessage(const uint8_t *message, size_t length);

} // namespace snmplib
