/*
 * Hands out the process-wide clock: the system clock, from Qt's wall time and std::chrono's steady
 * clock, unless setClock has installed another, which clock() then returns.
 */
#include "platform/core/Clock.h"

#include "platform/core/StopSignal.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public Clock
{
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }

    uint64_t tickCount() override
    {
        using namespace std::chrono;
        return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    void sleep(uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    bool sleepUnlessStopped(uint32_t milliseconds, const StopSignal &stop) override
    {
        return stop.waitFor(milliseconds);
    }
};

SystemClock systemClock;
std::atomic<Clock *> installed{nullptr};

} // namespace

// The default checks the signal before and after an uninterrupted sleep, so a stop raised
// meanwhile shows only once the full wait ends.
bool Clock::sleepUnlessStopped(uint32_t milliseconds, const StopSignal &stop)
{
    if (stop.raised())
        return false;
    sleep(milliseconds);
    return !stop.raised();
}

Clock &clock()
{
    // Acquire pairs with setClock's release, so an installed clock is seen fully built; null falls
    // back to systemClock.
    Clock *c = installed.load(std::memory_order_acquire);
    return c ? *c : systemClock;
}

void setClock(Clock *clock)
{
    installed.store(clock, std::memory_order_release);
}

} // namespace platform
