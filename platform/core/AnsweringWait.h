#pragma once
// Work too long for the window thread runs on a thread of its own while the
// window thread goes on with its event loop: windows paint, timers and
// posted messages are handled, and user input waits until the work is done
// (as behind a modal dialog), so nothing the user does meets it half way.
#include <functional>

namespace platform {

// Runs `work` and returns when it is done; an exception it throws comes out
// here. Off the application's main thread, or without an application, it
// simply runs `work`.
void RunWhileAnswering(const std::function<void()> &work);

} // namespace platform
