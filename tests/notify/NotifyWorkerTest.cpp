// A notification path's worker: its order, its bound, and the periodic
// probe that a long task delays but never doubles.
#include "notify/NotifyWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(NotifyWorker, RunsTasksInOrderAndRefusesBeyondItsCapacity)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex mutex;
    std::vector<int> ran;
    {
        NotifyWorker worker(QStringLiteral("test"), 3);
        std::promise<void> started;
        EXPECT_TRUE(worker.Post([&started, released] {
            started.set_value();
            released.wait();
        }));
        started.get_future().wait();
        EXPECT_TRUE(worker.Post([&] { std::lock_guard l(mutex); ran.push_back(1); }));
        EXPECT_TRUE(worker.Post([&] { std::lock_guard l(mutex); ran.push_back(2); }));
        EXPECT_TRUE(worker.Post([&] { std::lock_guard l(mutex); ran.push_back(3); }));
        EXPECT_FALSE(worker.Post([&] { std::lock_guard l(mutex); ran.push_back(4); })) << "three wait already";
        EXPECT_EQ(worker.Refused(), 1u);
        release.set_value();
        worker.WaitIdle();
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(NotifyWorker, EachBurstOfRefusalsIsReportedOnceWithItsCount)
{
    std::mutex mutex;
    std::vector<std::size_t> reports;
    NotifyWorker worker(QStringLiteral("test"), 1, {}, 0ms, [&](std::size_t refused) {
        std::lock_guard l(mutex);
        reports.push_back(refused);
    });
    for (int refusedInBurst : {3, 1}) {
        std::promise<void> started;
        std::promise<void> release;
        worker.Post([&started, released = release.get_future().share()] {
            started.set_value();
            released.wait();
        });
        started.get_future().wait();
        EXPECT_TRUE(worker.Post([] {}));
        for (int i = 0; i < refusedInBurst; ++i)
            EXPECT_FALSE(worker.Post([] {}));
        release.set_value();
        worker.WaitIdle();
    }
    std::lock_guard l(mutex);
    EXPECT_EQ(reports, (std::vector<std::size_t>{3, 1}));
}

TEST(NotifyWorker, PeriodicTaskRunsFirstAndALongTaskDelaysItWithoutDoublingIt)
{
    std::atomic<int> probes{0};
    std::atomic<int> probesBeforeTask{-1};
    NotifyWorker worker(QStringLiteral("test"), 10, [&] { ++probes; }, 50ms);
    while (probes == 0)
        std::this_thread::sleep_for(1ms);
    worker.Post([&] {
        probesBeforeTask = probes.load();
        std::this_thread::sleep_for(300ms);
    });
    worker.WaitIdle();
    std::this_thread::sleep_for(20ms);
    // Six periods passed during the task: one probe follows it, not six.
    EXPECT_LE(probes.load(), probesBeforeTask.load() + 2);
}

} // namespace
