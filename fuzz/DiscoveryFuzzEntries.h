#pragma once
// Fuzz body for the discovery's reply readers, also replayed by the unit tests.
#include <cstddef>
#include <cstdint>

void FuzzDiscoveryReply(const uint8_t *data, size_t size);
