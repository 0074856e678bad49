#pragma once
// The device grids' reply path: an SNMP reply datagram as the socket reads
// it, through the value and OID tables of every kind to the cell text.
#include <cstddef>
#include <cstdint>

void FuzzGridSnmpReply(const uint8_t *data, size_t size);
