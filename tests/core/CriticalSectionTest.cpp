/*
 * Tests that CriticalSection is reentrant on its owning thread but excludes other threads, and
 * that CAutoCriticalSection holds and releases entries for its scope. The helper freeForOthers
 * probes the lock from a second thread.
 */
#include "platform/core/CriticalSection.h"

#include <gtest/gtest.h>
#include <future>

using platform::CAutoCriticalSection;
using platform::CriticalSection;

namespace {

// Whether another thread could enter `lock` right now.
bool freeForOthers(CriticalSection &lock)
{
    // The probe runs on a new thread, because a reentrant lock would always let the owning thread
    // back in. A successful TryEnter is undone at once, so the probe does not change the lock's
    // state.
    return std::async(std::launch::async, [&] {
               const bool entered = lock.TryEnter();
               if (entered)
                   lock.Leave();
               return entered;
           }).get();
}

} // namespace

TEST(CriticalSection, IsReentrantOnOneThreadAndExcludesOthers)
{
    CriticalSection lock;
    lock.Enter();
    lock.Enter();
    EXPECT_FALSE(freeForOthers(lock));
    lock.Leave();
    EXPECT_FALSE(freeForOthers(lock)) << "left once, still held once";
    lock.Leave();
    EXPECT_TRUE(freeForOthers(lock));
}

TEST(CAutoCriticalSection, HoldsItsLockForItsScopeAndNestsOnOneThread)
{
    CriticalSection lock;
    {
        CAutoCriticalSection outer(&lock);
        EXPECT_FALSE(freeForOthers(lock));
        {
            CAutoCriticalSection inner(&lock);
        }
        EXPECT_FALSE(freeForOthers(lock)) << "the inner holder left only its own entry";
    }
    EXPECT_TRUE(freeForOthers(lock));
}

TEST(CAutoCriticalSection, WithoutLockHoldsNothing)
{
    CriticalSection lock;
    {
        CAutoCriticalSection none;
        EXPECT_TRUE(freeForOthers(lock));
    }
    EXPECT_TRUE(freeForOthers(lock));
}

TEST(CAutoCriticalSection, LockEntersOnlyTheFirstOfTwo)
{
    CriticalSection first;
    CriticalSection second;
    {
        // Created empty, the holder enters only on its first Lock call, so the second call leaves
        // the second lock free.
        CAutoCriticalSection holder;
        holder.Lock(&first);
        holder.Lock(&second);
        EXPECT_FALSE(freeForOthers(first));
        EXPECT_TRUE(freeForOthers(second));
    }
    EXPECT_TRUE(freeForOthers(first));
    EXPECT_TRUE(freeForOthers(second));
}
