#pragma once
// What the system log says of the IPv4 traps the system dropped at the trap
// port because they came faster than they were taken off it.
#include <cstdint>

// One line for the `lost` traps of one storm, or of the storms of a minute.
void LogTrapsLostAtPort(uint64_t lost);
