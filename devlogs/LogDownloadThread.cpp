#include "devlogs/LogDownloadThread.h"

#include "devlogs/LogCollector.h"
#include "engine/OrbaMap.h"
#include "platform/core/Clock.h"

namespace {

// Checks every 10 s after a first wait of 5 s; 20 s apart while collection
// is off. Ends only when the settings key is gone.
UINT runChecks(const LogCollection &collection, void *document)
{
    LogCollector collector(collection, static_cast<OrbaMap *>(document));
    platform::Sleep(5000);
    collector.start();
    for (;;) {
        platform::Sleep(10000);
        switch (collector.check()) {
        case LogCollector::Check::NoSettings: return 0;
        case LogCollector::Check::Disabled: platform::Sleep(10000); break;
        case LogCollector::Check::Waited:
        case LogCollector::Check::Passed: break;
        }
    }
}

} // namespace

UINT LogDownloadThread(void *document)
{
    return runChecks(adapterLogCollection(), document);
}

UINT AtsLogDownloadThread(void *document)
{
    return runChecks(atsLogCollection(), document);
}
