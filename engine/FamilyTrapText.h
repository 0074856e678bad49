#pragma once
// The trap text of a raw trap datagram, for the two device families whose
// traps the console decodes itself (IPv6 traps): the ATS and the UPS-MIB
// families. The text has the form the IPv4 forwarding writes
// (platform/snmplib/TrapTextBuilder.h). Nothing here locks or keeps state.
#include <QString>
#include <cstddef>
#include <cstdint>

// The trap text of one trap datagram (the whole datagram, from its first
// byte): OID first, fields joined by "^". Empty when the trap is not one of
// the device families the console knows, or is malformed.
QString DecodeTrapPdu(const uint8_t *data, size_t size);
