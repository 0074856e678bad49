/*
 * Waits for a test condition by running the calling thread's Qt event loop in short slices,
 * checking the condition before each slice. pumpUntil stretches its timeout, pumpPosted waits
 * until the platform thread queue is empty, and pumpFor runs for a fixed, unstretched time.
 */
#include "tests/harness/EventWait.h"

#include "platform/core/ThreadQueue.h"
#include "tests/harness/TimeScale.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace harness {

namespace {

bool pumpWithin(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count())
            return false;
        // Each slice runs at most 10 ms, so `done` is rechecked often and the overshoot past the
        // timeout stays small.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

bool pumpUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    return pumpWithin(done, stretched(timeout));
}

bool pumpPosted(std::chrono::milliseconds timeout)
{
    const DWORD thread = platform::GetCurrentThreadId();
    // What is due already goes first, the toolkit's own work (a layout on a
    // zero timer) too.
    QCoreApplication::processEvents();
    // The thread id is taken once and captured, so each check counts messages waiting for this
    // same thread.
    return pumpUntil([thread] { return platform::ThreadQueue::waiting(thread) == 0; }, timeout);
}

void pumpFor(std::chrono::milliseconds time)
{
    // The condition never holds, so this always runs the full `time`.
    pumpWithin([] { return false; }, time);
}

} // namespace harness
