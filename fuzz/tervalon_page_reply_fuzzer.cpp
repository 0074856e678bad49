/*
 * libFuzzer entry point: passes each input whole to FuzzTervalonPageReply, returning 0.
 */
#include "fuzz/TervalonPagesFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTervalonPageReply(data, size);
    return 0;
}
