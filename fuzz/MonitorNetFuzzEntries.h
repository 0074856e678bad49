#pragma once
// The device monitor's socket input: an SNMP reply datagram and a TFTP
// datagram carrying a Fenn unit's state.
#include <cstddef>
#include <cstdint>

void FuzzMonitorSnmpReply(const uint8_t *data, size_t size);
void FuzzFennStateDatagram(const uint8_t *data, size_t size);
