#pragma once
// The UDP socket of one SNMPv3 exchange with a device, handed to net-snmp
// as its transport: connected to the device's port 161, so only the
// device's own answers are read, and IPv6-only on IPv6 (net-snmp's own
// client transport would bind a dual-stack [::]).
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <string>

namespace snmplib {

// Null when the address is no numeric IPv4 or IPv6 text or no socket can be
// had. net-snmp owns the transport once a session has it.
netsnmp_transport *deviceTransport(const std::string &address);

} // namespace snmplib
