#include "platform/core/UserDatabase.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// A directory service that works answers in milliseconds, a cold one (a
// connection to make, a cache to fill) in a second or two. What waits
// longer holds the traps behind it; what it goes without is only what a
// database that fails gives too.
constexpr std::chrono::seconds kLongestWait{3};

struct Lookups
{
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    std::chrono::steady_clock::time_point startedAt;
    // The one running has itself lasted a whole wait: a database that does not answer.
    bool stuck = false;
};

// Shared with the lookup threads, which may outlive the program's statics.
std::shared_ptr<Lookups> lookups()
{
    static const std::shared_ptr<Lookups> shared = std::make_shared<Lookups>();
    return shared;
}

} // namespace

bool detail::LookUpInTime(std::function<void()> lookup)
{
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    const std::shared_ptr<Lookups> state = lookups();
    std::unique_lock lock(state->mutex);
    // Only a lookup that had a whole wait of its own is given up on: one
    // started late in an ask's wait may yet answer the next.
    const auto giveUpOnALongOne = [&] {
        // Less a moment: the asker that started it woke at its own deadline.
        const auto wholeWait = std::chrono::duration_cast<std::chrono::milliseconds>(kLongestWait) - std::chrono::milliseconds(50);
        if (state->running && std::chrono::steady_clock::now() - state->startedAt >= wholeWait) {
            state->stuck = true;
            state->changed.notify_all();
        }
    };
    state->changed.wait_until(lock, deadline, [&] { return !state->running || state->stuck; });
    if (state->running) {
        giveUpOnALongOne();
        return false;
    }
    auto ended = std::make_shared<bool>(false);
    state->running = true;
    state->startedAt = std::chrono::steady_clock::now();
    try {
        std::thread([state, ended, lookup = std::move(lookup)] {
            try {
                lookup();
            } catch (...) {
                // No answer: as a database that could not say.
            }
            const std::lock_guard done(state->mutex);
            *ended = true;
            state->running = false;
            state->stuck = false;
            state->changed.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        state->running = false;
        state->changed.notify_all();
        return false;
    }
    if (state->changed.wait_until(lock, deadline, [&] { return *ended; }))
        return true;
    giveUpOnALongOne();
    return false;
}

} // namespace platform
