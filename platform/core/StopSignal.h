#pragma once
// Asks a worker thread to end: the worker looks at it between steps, its
// pauses end early once it is raised (platform::Sleep below), and a worker
// waiting in poll() adds wakeHandle() to its descriptors.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class StopSignal
{
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal &) = delete;
    StopSignal &operator=(const StopSignal &) = delete;

    void raise();
    bool raised() const { return m_raised.load(std::memory_order_acquire); }
    // Readable once raised.
    int wakeHandle() const { return m_wake; }
    // Waits up to `milliseconds` of real time; false once raised.
    bool waitFor(uint32_t milliseconds) const;

private:
    std::atomic<bool> m_raised{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    int m_wake = -1;
};

// A pause on the program's clock that ends early when `stop` is raised;
// false when it was.
bool Sleep(uint32_t milliseconds, const StopSignal &stop);

} // namespace platform
