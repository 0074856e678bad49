#pragma once
// Turns one received datagram into the trap's text: SNMPv1 and SNMPv2c
// traps from anyone, SNMPv3 traps only from users added by DLL_AddUsmUser,
// authenticated (and encrypted) at least as that user's level asks.
#include <cstddef>
#include <string>

namespace snmplib {

// Empty when the datagram is no trap we accept.
std::string decodeTrap(unsigned char *datagram, size_t length);

} // namespace snmplib
