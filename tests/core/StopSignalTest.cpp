/*
 * Tests that Sleep returns true after a full pause while the StopSignal is not raised, and false
 * at once after raise. It also checks that wakeHandle turns readable for poll on raise and stays
 * so.
 */
#include "platform/core/StopSignal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <thread>

namespace {

using namespace std::chrono;

TEST(StopSignal, RaisingEndsAPauseAtOnceAndWakesAPoll)
{
    platform::StopSignal stop;
    pollfd wait{stop.wakeHandle(), POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 0), 0);
    const auto paused = steady_clock::now();
    EXPECT_TRUE(platform::Sleep(30, stop));
    EXPECT_GE(steady_clock::now() - paused, milliseconds(30)) << "a pause lasts its whole time";

    std::thread raiser([&] {
        std::this_thread::sleep_for(milliseconds(50));
        stop.raise();
    });
    const auto start = steady_clock::now();
    EXPECT_FALSE(platform::Sleep(60000, stop));
    EXPECT_LT(steady_clock::now() - start, seconds(30));
    raiser.join();
    // Polled with a zero timeout after the raise, so the handle must already be readable.
    EXPECT_EQ(::poll(&wait, 1, 0), 1);
    EXPECT_FALSE(platform::Sleep(60000, stop)) << "once raised, every pause ends at once";
}

} // namespace
