#include "devlogs/LogDownloadThread.h"

#include "platform/core/Clock.h"

namespace {

// A pass every 10 s after a first wait of 5 s; the pages a pass fetches and
// merges come with log collection itself, so until then the passes are empty.
[[noreturn]] void runPasses()
{
    platform::Sleep(5000);
    for (;;)
        platform::Sleep(10000);
}

} // namespace

UINT LogDownloadThread(void *)
{
    runPasses();
}

UINT AtsLogDownloadThread(void *)
{
    runPasses();
}
