/*
 * libFuzzer entry point: passes each input whole to FuzzKeptLogRows, returning 0.
 */
#include "fuzz/LogFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzKeptLogRows(data, size);
    return 0;
}
