#pragma once
// Work too long for the window thread runs on a thread of its own while the
// window thread goes on with its event loop: windows paint and, unless held
// back too, timers and posted messages are handled; user input waits until
// the work is done (as behind a modal dialog), so nothing the user does
// meets it half way.
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace platform {

// What waits until the work is done besides the user's input.
enum class HeldBack {
    UserInput,
    // Also the thread's window messages and timers, the quit among them:
    // work that the thread was going to finish before them keeps its place
    // in their order.
    UserInputAndMessages,
};

namespace detail {
// True once `work` is done (an exception it throws comes out here); false
// when the program quit first.
bool AwaitWork(std::function<void()> work, HeldBack held);
} // namespace detail

// Runs `work` and returns its result once it is done (true for work that
// gives none); an exception it throws comes out here. A quit of the
// thread's loops (the program ending) ends the wait at once with no result
// (false), and the work runs on alone until it is done or the process
// ends: it must own what it uses (take it by value), never the caller's.
// Off the application's main thread, or without an application, it simply
// runs `work`.
template<typename Work>
auto RunWhileAnswering(Work work, HeldBack held = HeldBack::UserInput)
{
    using Result = std::invoke_result_t<Work &>;
    if constexpr (std::is_void_v<Result>) {
        return detail::AwaitWork(std::move(work), held);
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        if (!detail::AwaitWork([result, work = std::move(work)]() mutable { result->emplace(work()); }, held))
            return std::optional<Result>();
        return std::optional<Result>(std::move(*result));
    }
}

// On the window thread: runs `call`, which the thread `asker` waits for,
// now, unless a RunWhileAnswering waits there for work that `asker` is not
// doing: the call would hold that wait, and all that follows it (a map's
// open at start, its polls), until it is done. Such a call runs from the
// event loop once the outermost wait is done, or at once when the program
// quits. The work's own calls run at once: it waits for them, and the wait
// for it.
void RunWhenItHoldsNoOtherWork(std::thread::id asker, std::function<void()> call);

} // namespace platform
