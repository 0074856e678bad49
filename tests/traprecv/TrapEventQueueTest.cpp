#include "engine/TrapEventQueue.h"

#include <QStringList>
#include <gtest/gtest.h>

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

} // namespace
