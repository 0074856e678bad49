#pragma once
// Asks a worker thread to end: the worker looks at it between steps, its
// pauses end early once it is raised (platform::Sleep below), and a worker
// waiting in poll() adds wakeHandle() to its descriptors.
#include <atomic>
#include <cstdint>

namespace platform {

class StopSignal
{
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal &) = delete;
    StopSignal &operator=(const StopSignal &) = delete;

    void raise();
    bool raised() const { return m_raised.load(std::memory_order_acquire) != 0; }
    // Readable once raised.
    int wakeHandle() const { return m_wake; }
    // Waits up to `milliseconds` of real time; false once raised.
    bool waitFor(uint32_t milliseconds) const;

private:
    // 1 once raised; the pauses wait on the word itself.
    std::atomic<uint32_t> m_raised{0};
    int m_wake = -1;
};

// A pause on the program's clock that ends early when `stop` is raised;
// false when it was.
bool Sleep(uint32_t milliseconds, const StopSignal &stop);

} // namespace platform
