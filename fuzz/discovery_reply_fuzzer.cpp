/*
 * libFuzzer entry point: passes each input whole to FuzzDiscoveryReply, returning 0.
 */
#include "fuzz/DiscoveryFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzDiscoveryReply(data, size);
    return 0;
}
