#include "platform/core/StopSignal.h"

#include "platform/core/Clock.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {

StopSignal::StopSignal() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal()
{
    if (m_wake >= 0)
        ::close(m_wake);
}

void StopSignal::raise()
{
    {
        std::lock_guard lock(m_mutex);
        m_raised.store(true, std::memory_order_release);
    }
    m_changed.notify_all();
    const uint64_t one = 1;
    while (m_wake >= 0 && ::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool StopSignal::waitFor(uint32_t milliseconds) const
{
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return raised(); });
}

bool Sleep(uint32_t milliseconds, const StopSignal &stop)
{
    return clock().sleepUnlessStopped(milliseconds, stop);
}

} // namespace platform
