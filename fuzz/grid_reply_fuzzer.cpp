/*
 * libFuzzer entry point: passes each input whole to FuzzGridSnmpReply, returning 0.
 */
#include "fuzz/GridFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGridSnmpReply(data, size);
    return 0;
}
