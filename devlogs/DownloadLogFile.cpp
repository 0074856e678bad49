#include "devlogs/DownloadLogFile.h"

#include "devlogs/LogPageKind.h"
#include "engine/AppGlobals.h"
#include "platform/core/CriticalSection.h"

#include <mutex>

namespace {

std::mutex g_limitsMutex;
platform::inet::HttpGetLimits g_limits;

} // namespace

platform::inet::HttpGetLimits logDownloadLimits()
{
    std::lock_guard lock(g_limitsMutex);
    return g_limits;
}

void setLogDownloadLimits(const platform::inet::HttpGetLimits &limits)
{
    std::lock_guard lock(g_limitsMutex);
    g_limits = limits;
}

platform::inet::HttpGetResult DownloadLogFile(const QString &url, const QString &file)
{
    platform::CAutoCriticalSection lock;
    if (const std::optional<LogPageKind> kind = pageKindOf(url))
        lock.Lock(&g_csDownload[indexOf(*kind)]);
    return platform::inet::HttpGetToFile(url, file, logDownloadLimits());
}
