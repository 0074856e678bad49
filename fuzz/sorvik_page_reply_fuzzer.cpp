/*
 * libFuzzer entry point: passes each input whole to FuzzSorvikPageReply, returning 0.
 */
#include "fuzz/SorvikPagesFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSorvikPageReply(data, size);
    return 0;
}
