#pragma once
// Runs the calling thread's events until a condition holds: for a test to
// wait on work that reaches it through its own event loop.
#include <chrono>
#include <functional>

namespace harness {

// False when `done` still fails once `timeout` (stretched: TimeScale.h) has
// passed. The default is long enough for a loaded machine: a wait for an
// effect costs its full length only when the effect never comes.
bool pumpUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Runs the calling thread's events until no message posted to its queue
// waits: what an input there set off through posted messages is done. Not
// within a modal loop that holds the messages back.
bool pumpPosted(std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Runs the calling thread's events for `time`: only for showing that
// something does not happen, after a wait that shows the input was handled.
void pumpFor(std::chrono::milliseconds time);

} // namespace harness
