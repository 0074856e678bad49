#pragma once
#include <cstddef>
#include <cstdint>

// One fuzz input as the receiver would see it (8-bit text, up to a NUL):
// classifies it and traps when a result breaks the tables' rules. True when
// the trap was accepted.
bool fuzzClassifyTrapText(const uint8_t *data, size_t size);
