#pragma once
// Asks a device's SNMP engine to make itself known (RFC 3414's discovery
// message) on a socket of our own, without net-snmp's lock, so that a
// device that does not answer never holds the other threads' SNMP work
// (the trap listener above all) for the length of its time-outs.
#include <string>

namespace snmplib {

// True when the device at address:161 answered the discovery message
// within `waitMs` (asked twice).
bool engineAnswers(const std::string &address, int waitMs);

} // namespace snmplib
