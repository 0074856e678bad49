#pragma once
// net-snmp is initialised once per process and keeps process-wide state (the
// USM user list, the engine time cache) without locks of its own. Every call
// that reaches that state runs under engineLock(); waiting on the network
// never does.
#include <mutex>

namespace snmplib {

// Initialises net-snmp once: no configuration, MIB or persistent files.
void ensureNetSnmp();

std::mutex &engineLock();

} // namespace snmplib
