/*
 * libFuzzer entry point: passes each input whole to FuzzCfgFile, returning 0.
 */
#include "fuzz/MonitorFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCfgFile(data, size);
    return 0;
}
