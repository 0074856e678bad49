#pragma once
// The device pages' input: one SNMP reply as the socket hands it on, taken
// by the Drevan and Halvendor value rules.
#include <cstddef>
#include <cstdint>

// Byte 0 picks the rules (bit 0) and the entry whose OID the reply starts
// with; byte 1 is how many of the following bytes extend the OID (bit 7
// also cuts the entry's last byte); byte 2 is the value's tag; the rest is
// the value.
void FuzzDevicePageReply(const uint8_t *data, size_t size);
