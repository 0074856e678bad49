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

// Keeps the worker busy with a task until the promise returned is set.
std::promise<void> holdWorker(NotifyWorker &worker)
{
    std::promise<void> started;
    std::promise<void> release;
    EXPECT_TRUE(worker.Post([&started, released = release.get_future().share()] {
        started.set_value();
        released.wait();
    }));
    started.get_future().wait();
    return release;
}

TEST(NotifyWorker, RunsTasksInOrderAndRefusesBeyondItsCapacity)
{
    std::mutex mutex;
    std::vector<int> ran;
    {
        NotifyWorker worker(QStringLiteral("test"), 3);
        std::promise<void> release = holdWorker(worker);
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
        std::promise<void> release = holdWorker(worker);
        EXPECT_TRUE(worker.Post([] {}));
        for (int i = 0; i < refusedInBurst; ++i)
            EXPECT_FALSE(worker.Post([] {}));
        release.set_value();
        worker.WaitIdle();
    }
    std::lock_guard l(mutex);
    EXPECT_EQ(reports, (std::vector<std::size_t>{3, 1}));
}

// A batch takes what room the queue has, from its first task on, and the
// rest is refused, counted and reported like refused single posts.
TEST(NotifyWorker, ABatchTakesTheRoomLeftInOrderAndTheRestIsReportedRefused)
{
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::size_t> reports;
    NotifyWorker worker(QStringLiteral("test"), 4, {}, 0ms, [&](std::size_t refused) {
        std::lock_guard l(mutex);
        reports.push_back(refused);
    });
    std::promise<void> release = holdWorker(worker);
    std::vector<int> made; // on this thread only
    const auto record = [&](int base) {
        return [&, base](std::size_t i) -> NotifyWorker::Task {
            made.push_back(base + int(i));
            return [&, n = base + int(i)] { std::lock_guard l(mutex); ran.push_back(n); };
        };
    };
    EXPECT_EQ(worker.PostEach(3, record(10)), 3u);
    EXPECT_EQ(worker.PostEach(5, record(20)), 1u) << "one place left of four";
    EXPECT_EQ(worker.PostEach(2, record(30)), 0u);
    EXPECT_EQ(made, (std::vector<int>{10, 11, 12, 20})) << "refused tasks are never made";
    EXPECT_EQ(worker.Refused(), 6u);
    release.set_value();
    worker.WaitIdle();
    EXPECT_EQ(worker.PostEach(1, record(40)), 1u) << "a batch of one, as a single post";
    worker.WaitIdle();
    std::lock_guard l(mutex);
    EXPECT_EQ(ran, (std::vector<int>{10, 11, 12, 20, 40}));
    EXPECT_EQ(reports, std::vector<std::size_t>{6}) << "one report for the burst";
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
