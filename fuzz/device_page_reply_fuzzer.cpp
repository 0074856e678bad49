/*
 * libFuzzer entry point: passes each input whole to FuzzDevicePageReply, returning 0.
 */
#include "fuzz/PagesFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzDevicePageReply(data, size);
    return 0;
}
