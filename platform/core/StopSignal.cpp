#include "platform/core/StopSignal.h"

#include "platform/core/Clock.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

namespace platform {

static_assert(std::atomic<uint32_t>::is_always_lock_free && sizeof(std::atomic<uint32_t>) == sizeof(uint32_t),
              "the stop word must be a plain 32-bit word to wait on");

StopSignal::StopSignal() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal()
{
    if (m_wake >= 0)
        ::close(m_wake);
}

void StopSignal::raise()
{
    m_raised.store(1, std::memory_order_release);
    ::syscall(SYS_futex, &m_raised, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    const uint64_t one = 1;
    while (m_wake >= 0 && ::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool StopSignal::waitFor(uint32_t milliseconds) const
{
    // One system call a pause: a condition variable's mutex, taken back
    // after the wait, cost the poller a second call for every device.
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += time_t(milliseconds / 1000);
    deadline.tv_nsec += long(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    auto *word = const_cast<std::atomic<uint32_t> *>(&m_raised);
    while (!raised()) {
        // The deadline is absolute, so a wake-up for nothing waits only
        // for what is left.
        if (::syscall(SYS_futex, word, FUTEX_WAIT_BITSET_PRIVATE, 0, &deadline, nullptr, FUTEX_BITSET_MATCH_ANY) != 0
            && errno == ETIMEDOUT)
            return !raised();
    }
    return false;
}

bool Sleep(uint32_t milliseconds, const StopSignal &stop)
{
    return clock().sleepUnlessStopped(milliseconds, stop);
}

} // namespace platform
