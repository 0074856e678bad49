#pragma once
// The one seam for time: waits, tick counts and the local wall clock. Tests
// install their own clock so that no test waits out a real timer.
#include <QDateTime>
#include <cstdint>

namespace platform {

class StopSignal;

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime localNow() = 0;
    // Milliseconds since an arbitrary start, monotonic.
    virtual uint64_t tickCount() = 0;
    virtual void sleep(uint32_t milliseconds) = 0;
    // A sleep that a raised `stop` ends early; false when raised. A test
    // clock, whose sleeps cost nothing, need not override it.
    virtual bool sleepUnlessStopped(uint32_t milliseconds, const StopSignal &stop);
};

Clock &clock();
// Installs `clock` (not owned); null restores the system clock.
void setClock(Clock *clock);

// Shorthands for the calls the programs make.
inline void Sleep(uint32_t milliseconds) { clock().sleep(milliseconds); }
inline uint64_t GetTickCount() { return clock().tickCount(); }

} // namespace platform
