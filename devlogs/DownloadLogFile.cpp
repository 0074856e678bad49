#include "devlogs/DownloadLogFile.h"

#include "devlogs/LogPageKind.h"
#include "engine/AppGlobals.h"
#include "engine/RefusedFile.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/StopSignal.h"

#include <algorithm>
#include <mutex>

namespace {

using std::chrono::milliseconds;

std::mutex g_limitsMutex;
platform::inet::HttpGetLimits g_limits;

// How often a stoppable wait for a page lock looks at its stop.
constexpr uint32_t kLockLookMs = 50;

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

DeviceTurn::DeviceTurn(const platform::StopSignal *stop) : m_stop(stop), m_left(logDownloadLimits().timeBound) {}

bool DeviceTurn::stopped() const
{
    return m_stop && m_stop->raised();
}

platform::inet::HttpGetResult DownloadLogFile(const QString &url, const QString &file, DeviceTurn &turn)
{
    platform::inet::HttpGetResult result;
    {
        std::unique_lock<platform::CriticalSection> lock;
        if (const std::optional<LogPageKind> kind = pageKindOf(url)) {
            lock = std::unique_lock(g_csDownload[indexOf(*kind)], std::defer_lock);
            // Another turn may hold the page kind for its whole bound.
            if (!turn.m_stop)
                lock.lock();
            while (!lock.owns_lock() && !lock.try_lock()) {
                if (!turn.m_stop->waitFor(kLockLookMs)) {
                    result.outcome = platform::inet::HttpOutcome::Stopped;
                    result.detail = QStringLiteral("stopped");
                    return result;
                }
            }
        }
        platform::inet::HttpGetLimits limits = logDownloadLimits();
        limits.timeBound = turn.m_left;
        const auto start = std::chrono::steady_clock::now();
        result = platform::inet::HttpGetToFile(url, file, limits, turn.m_stop);
        const auto spent = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
        turn.m_left = std::max(milliseconds::zero(), turn.m_left - spent);
    }
    // The download file lies beside the program: the user learns there why
    // no log comes while another user's file holds its name.
    if (result.refusal)
        LogRefusedFile(*result.refusal);
    return result;
}
