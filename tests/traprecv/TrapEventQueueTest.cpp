#include "engine/TrapEventQueue.h"

#include "engine/StatusDerivation.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

namespace {

TrapSet event(const char *address)
{
    TrapSet e;
    e.m_strIP = QString::fromLatin1(address);
    return e;
}

QStringList addresses(const std::vector<TrapSet> &events)
{
    QStringList out;
    for (const TrapSet &e : events)
        out << e.m_strIP;
    return out;
}

// A wake lost or owed twice would leave events with a frame that is never
// woken again; the frame takes them in the order added.
TEST(TrapEventQueueTest, OneWakeIsPendingAtMostAndEventsLeaveInOrder)
{
    TrapEventQueue queue;
    const TrapSet first[] = {event("10.0.0.1"), event("10.0.0.2")};
    const TrapSet second[] = {event("10.0.0.3")};
    EXPECT_FALSE(queue.add({})) << "nothing added asks for nothing";
    EXPECT_TRUE(queue.add(first));
    EXPECT_FALSE(queue.add(second)) << "a wake is already pending";
    EXPECT_EQ(addresses(queue.take(2)), QStringList({"10.0.0.1", "10.0.0.2"}));
    EXPECT_FALSE(queue.add(first)) << "events are left: the taker owes the wake";
    EXPECT_EQ(addresses(queue.take(10)), QStringList({"10.0.0.3", "10.0.0.1", "10.0.0.2"}));
    EXPECT_TRUE(queue.take(10).empty());
    EXPECT_TRUE(queue.add(second)) << "emptied: the next events wake the frame";
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(queue.add(second)) << "a frame that could not be woken leaves no wake pending";
}

class NoListener : public StatusChangeListener
{
    void DeviceStatusChanged(const QString &, const Node &, uint8_t) override {}
    void GroupStatusChanged(const Node &, uint8_t) override {}
};

// Each slice costs the frame a walk of the map, so a turn that emptied the
// queue ends there: events added meanwhile wake the frame for a turn of
// their own instead of being taken a few at a time. A backlog of full
// slices is taken in the same turn, in order.
TEST(TrapEventQueueTest, ATurnEndsWhenASliceEmptiesTheQueue)
{
    TrapEventQueue &queue = TrapEventQueue::instance();
    queue.clear();
    NoListener listener;
    std::vector<size_t> slices;
    QStringList shown;
    bool addLate = true;
    bool wokenMeanwhile = false;
    const auto take = [&](std::span<const TrapSet> events) {
        slices.push_back(events.size());
        for (const TrapSet &e : events)
            shown << e.m_strIP;
        if (std::exchange(addLate, false)) {
            const TrapSet late[] = {event("10.0.0.9")};
            wokenMeanwhile = queue.add(late);
        }
    };
    const TrapSet one[] = {event("10.0.0.1")};
    ASSERT_TRUE(queue.add(one));
    EXPECT_FALSE(HandleTrapEvents(nullptr, listener, take, 60000));
    EXPECT_EQ(slices, std::vector<size_t>{1});
    EXPECT_TRUE(wokenMeanwhile) << "the late event must wake the frame, or it is stranded";
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_FALSE(HandleTrapEvents(nullptr, listener, take, 60000));
    EXPECT_EQ(shown, QStringList({"10.0.0.1", "10.0.0.9"}));

    std::vector<TrapSet> backlog(1000, event("10.0.0.2"));
    backlog.back() = event("10.0.0.3");
    ASSERT_TRUE(queue.add(backlog));
    slices.clear();
    shown.clear();
    EXPECT_FALSE(HandleTrapEvents(nullptr, listener, take, 60000));
    EXPECT_EQ(slices, std::vector<size_t>({512, 488}));
    EXPECT_EQ(shown.size(), 1000);
    EXPECT_EQ(shown.back(), "10.0.0.3");
    queue.clear();
}

} // namespace
