#pragma once
// The Tervalon II and Tervalon Pro pages' input: one SNMP reply as the
// socket hands it on, taken by the pages' readings.
#include <cstddef>
#include <cstdint>

// Byte 0 picks the kind (bit 0), the Tervalon Pro unit shown (bits 1-2) and
// the OID asked (the rest); byte 1 is how many of the following bytes
// extend the OID (bit 7 also cuts its last byte); byte 2 is the value's tag;
// the rest is the value.
void FuzzTervalonPageReply(const uint8_t *data, size_t size);
