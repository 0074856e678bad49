#include "devlogs/DownloadLogFile.h"

#include "devlogs/LogPageKind.h"
#include "engine/AppGlobals.h"
#include "engine/RefusedFile.h"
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
    platform::inet::HttpGetResult result;
    {
        platform::CAutoCriticalSection lock;
        if (const std::optional<LogPageKind> kind = pageKindOf(url))
            lock.Lock(&g_csDownload[indexOf(*kind)]);
        result = platform::inet::HttpGetToFile(url, file, logDownloadLimits());
    }
    // The download file lies beside the program: the user learns there why
    // no log comes while another user's file holds its name.
    if (result.refusal)
        LogRefusedFile(*result.refusal);
    return result;
}
