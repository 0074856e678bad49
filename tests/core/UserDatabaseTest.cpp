#include "platform/core/UserDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A lookup that never ends is given up; while it is stuck, later asks are
// given no answer and start no lookup of their own. Once it ends, asks are
// answered again.
TEST(UserDatabaseTest, AStuckLookupIsGivenUpAndStartsNoOther)
{
    EXPECT_EQ(platform::AskUserDatabase([] { return std::optional<int>(1); }), 1);

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    EXPECT_EQ(platform::AskUserDatabase([released] {
                  released.wait();
                  return std::optional<int>(2);
              }),
              std::nullopt);
    std::atomic<int> started = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(platform::AskUserDatabase([&started] {
                      ++started;
                      return std::optional<int>(3);
                  }),
                  std::nullopt);
    EXPECT_EQ(started, 0);

    release.set_value();
    std::optional<int> answer;
    for (const auto deadline = std::chrono::steady_clock::now() + 60s;
         !answer && std::chrono::steady_clock::now() < deadline;)
        answer = platform::AskUserDatabase([] { return std::optional<int>(4); });
    EXPECT_EQ(answer, 4);
}

// Asks from several threads at once (the trap thread and the window's)
// each wait their turn, and each gets its answer.
TEST(UserDatabaseTest, AsksAtOnceAreAllAnswered)
{
    constexpr int kThreads = 4;
    constexpr int kAsks = 50;
    std::atomic<int> answered = 0;
    std::vector<std::thread> askers;
    for (int t = 0; t < kThreads; ++t)
        askers.emplace_back([&answered, t] {
            for (int i = 0; i < kAsks; ++i) {
                const std::optional<int> answer = platform::AskUserDatabase([t] {
                    std::this_thread::sleep_for(1ms);
                    return std::optional<int>(t);
                });
                answered += answer == t;
            }
        });
    for (std::thread &asker : askers)
        asker.join();
    EXPECT_EQ(answered, kThreads * kAsks);
}

// A database that answers every lookup in 2 seconds works within the wait.
// An ask that gave up waiting for its turn (the trap thread's, behind the
// window thread's lookup) leaves its own lookup running, not stuck: the
// next ask waits for that one to end and is answered.
TEST(UserDatabaseTest, ALookupUnderWayThatHasNotOutlivedTheWaitIsWaitedFor)
{
    const auto slowLookup = [](int value) {
        return [value] {
            std::this_thread::sleep_for(2s);
            return std::optional<int>(value);
        };
    };
    std::promise<void> started;
    std::thread first([&] {
        EXPECT_EQ(platform::AskUserDatabase([&started, lookup = slowLookup(1)] {
                      started.set_value();
                      return lookup();
                  }),
                  1);
    });
    started.get_future().wait();
    // Waits 2 seconds for the first, then gives its own up a second later.
    const std::optional<int> second = platform::AskUserDatabase(slowLookup(2));
    first.join();
    const std::optional<int> third = platform::AskUserDatabase([] { return std::optional<int>(3); });
    EXPECT_EQ(third, 3) << "the second ask was " << (second ? "answered" : "given up");
}

} // namespace
