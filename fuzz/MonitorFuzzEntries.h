#pragma once
// The device monitor's fuzz target bodies: "Quorlane.cfg" as read at
// start-up, and one read from the console's pipe.
#include <cstddef>
#include <cstdint>

void FuzzCfgFile(const uint8_t *data, size_t size);
void FuzzMonitorPipeRead(const uint8_t *data, size_t size);
