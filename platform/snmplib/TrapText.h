#pragma once
// A decoded trap as the trap text the console reads (TrapTextBuilder.h):
// every variable binding's value, in the order the trap carries them.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <string>

namespace snmplib {

// SNMPv1 traps name their OID as RFC 3584 translates them (enterprise.0.n
// for enterprise-specific traps, snmpTraps.n+1 for generic ones); SNMPv2
// traps by snmpTrapOID.0, without sysUpTime and snmpTrapOID among the
// values. Empty for anything that is no well-formed trap.
std::string trapText(const netsnmp_pdu &pdu);

} // namespace snmplib
