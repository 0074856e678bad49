/*
 * libFuzzer entry point: passes each input whole to FuzzMapFile, returning 0.
 */
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzMapFile(data, size);
    return 0;
}
