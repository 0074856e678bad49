#pragma once
// The Sorvik 8000 and Sorvik 1200 pages' input: one SNMP reply as the
// socket hands it on, taken by the pages' readings.
#include <cstddef>
#include <cstdint>

// Byte 0 picks the page (bit 0) and the entry whose OID the reply starts
// with (the rest); byte 1 is how many of the bytes after the header extend
// the OID (bit 7 also cuts the entry's last byte); byte 2 is the value's
// tag; byte 3 is the Sorvik 1200's unit shown (bits 0-2: 0 the master, 1 to
// 5 a slave, 6 and 7 none) and bit 3 its second inlet group; the rest is
// the value.
void FuzzSorvikPageReply(const uint8_t *data, size_t size);
