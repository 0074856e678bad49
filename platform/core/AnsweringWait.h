#pragma once
// Work too long for the window thread runs on a thread of its own while the
// window thread goes on with its event loop: windows paint and, unless held
// back too, timers and posted messages are handled; user input waits until
// the work is done (as behind a modal dialog), so nothing the user does
// meets it half way.
#include <functional>

namespace platform {

// What waits until the work is done besides the user's input.
enum class HeldBack {
    UserInput,
    // Also the thread's window messages and timers: work that the thread
    // was going to finish before them keeps its place in their order.
    UserInputAndMessages,
};

// Runs `work` and returns when it is done; an exception it throws comes out
// here. Off the application's main thread, or without an application, it
// simply runs `work`.
void RunWhileAnswering(const std::function<void()> &work, HeldBack held = HeldBack::UserInput);

// On the window thread: runs `call` now, or, while a RunWhileAnswering waits
// there, from the event loop once the outermost wait is done. A box a worker
// asks for meanwhile would otherwise hold that wait, and all that follows it
// (a map's open at start, its polls), until someone answers it.
void RunWhenNoWorkIsAwaited(std::function<void()> call);

} // namespace platform
