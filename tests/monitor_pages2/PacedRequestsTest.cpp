// A poll's requests up to each pause at once, the rest only while events
// run, never by holding up the thread.
#include "monitor/pages/PacedRequests.h"
#include "tests/harness/EventWait.h"

#include <gtest/gtest.h>

namespace {

struct Step
{
    int value = 0;
    int pauseBeforeMs = 0;
};

QList<Step> bursts(const QList<QList<Step>> &groups)
{
    return PacedRequests<Step>::FromBursts(groups, 5);
}

} // namespace

TEST(PacedRequests, SendsTheFirstBurstAtOnceAndTheRestBetweenEvents)
{
    QList<int> sent;
    PacedRequests<Step> poll([&](const Step &r) { sent.append(r.value); });
    poll.Start(bursts({{{1}, {2}}, {{3}}, {{4}, {5}}}));
    EXPECT_EQ((QList<int>{1, 2}), sent);
    EXPECT_TRUE(poll.Running());
    EXPECT_TRUE(harness::pumpUntil([&] { return !poll.Running(); }));
    EXPECT_EQ((QList<int>{1, 2, 3, 4, 5}), sent);
}

TEST(PacedRequests, ANewPollOrStopDropsWhatWasLeft)
{
    QList<int> sent;
    PacedRequests<Step> poll([&](const Step &r) { sent.append(r.value); });
    poll.Start(bursts({{{1}}, {{2}}, {{3}}}));
    poll.Start(bursts({{{10}}, {{11}}}));
    EXPECT_TRUE(harness::pumpUntil([&] { return !poll.Running(); }));
    EXPECT_EQ((QList<int>{1, 10, 11}), sent);
    poll.Start(bursts({{{20}}, {{21}}}));
    poll.Stop();
    harness::pumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ((QList<int>{1, 10, 11, 20}), sent);
}

// The device shown changed during a pause: the rest of its poll goes
// unsent, and what is left before the pause is handed on as it stands.
TEST(PacedRequests, APollNoLongerWantedAfterAPauseDropsTheRest)
{
    QList<int> sent;
    bool wanted = true;
    PacedRequests<Step> poll([&](const Step &r) { sent.append(r.value); }, [&] { return wanted; });
    poll.Start({{1, 0}, {2, 5}, {3, 0}});
    EXPECT_EQ((QList<int>{1}), sent);
    ASSERT_EQ(poll.Remaining().size(), 2);
    EXPECT_EQ(poll.Remaining().first().pauseBeforeMs, 0);
    wanted = false;
    EXPECT_TRUE(harness::pumpUntil([&] { return !poll.Running(); }));
    EXPECT_EQ((QList<int>{1}), sent);
}
