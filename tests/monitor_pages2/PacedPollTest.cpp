// A poll's requests in bursts: the first at once, the others only while
// events run, never by holding up the thread.
#include "monitor/pages/TervalonProPacedPoll.h"
#include "tests/harness/EventWait.h"

#include <gtest/gtest.h>

TEST(PacedPoll, SendsTheFirstBurstAtOnceAndTheRestBetweenEvents)
{
    PacedPoll<int> poll(5);
    QList<int> sent;
    poll.Start({{1, 2}, {3}, {4, 5}}, [&](const int &r) { sent.append(r); });
    EXPECT_EQ((QList<int>{1, 2}), sent);
    EXPECT_TRUE(poll.Running());
    EXPECT_TRUE(harness::pumpUntil([&] { return !poll.Running(); }, std::chrono::seconds(2)));
    EXPECT_EQ((QList<int>{1, 2, 3, 4, 5}), sent);
}

TEST(PacedPoll, ANewPollOrStopDropsWhatWasLeft)
{
    PacedPoll<int> poll(5);
    QList<int> sent;
    auto record = [&](const int &r) { sent.append(r); };
    poll.Start({{1}, {2}, {3}}, record);
    poll.Start({{10}, {11}}, record);
    EXPECT_TRUE(harness::pumpUntil([&] { return !poll.Running(); }, std::chrono::seconds(2)));
    EXPECT_EQ((QList<int>{1, 10, 11}), sent);
    poll.Start({{20}, {21}}, record);
    poll.Stop();
    harness::pumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ((QList<int>{1, 10, 11, 20}), sent);
}
