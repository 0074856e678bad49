#pragma once
// A clock under which the worker threads' waits of `heldFrom` ms or more
// never end, so that no poll of the map's devices runs under a test or a
// bench; the window thread's waits and the workers' shorter ones are real.
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

class WorkersHeldClock final : public platform::Clock
{
public:
    explicit WorkersHeldClock(uint32_t heldFrom = 0) : m_heldFrom(heldFrom) {}

    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    uint64_t tickCount() override
    {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count());
    }
    void sleep(uint32_t milliseconds) override
    {
        if (milliseconds < m_heldFrom || QThread::currentThread() == QCoreApplication::instance()->thread()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return;
        }
        if (milliseconds == kPollerPauseAfterCycle)
            ++m_pollerPauses;
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    // How many pollers are held in the pause that ends their cycle.
    int pollerPauses() const { return m_pollerPauses; }

private:
    static constexpr uint32_t kPollerPauseAfterCycle = 5000;
    const uint32_t m_heldFrom;
    std::atomic<int> m_pollerPauses{0};
};
