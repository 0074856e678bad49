#pragma once
// Runs the calling thread's events until a condition holds: for a test to
// wait on work that reaches it through its own event loop.
#include <chrono>
#include <functional>

namespace harness {

// False when `done` still fails once `timeout` has passed.
bool pumpUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Runs the calling thread's events for `time`.
void pumpFor(std::chrono::milliseconds time);

} // namespace harness
