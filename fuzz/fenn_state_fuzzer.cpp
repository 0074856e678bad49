/*
 * libFuzzer entry point: passes each input whole to FuzzFennStateDatagram, returning 0.
 */
#include "fuzz/MonitorNetFuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzFennStateDatagram(data, size);
    return 0;
}
