/*
 * Runs one thread that takes tasks from a bounded queue, with an optional periodic task that goes
 * first when due. Posters and the worker share the queue, the busy flag and the refusal counts
 * under one mutex; m_wake wakes the worker and m_idle wakes WaitIdle.
 */
#include "notify/NotifyWorker.h"

#include "platform/core/Thread.h"
#include "platform/core/Trace.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

NotifyWorker::NotifyWorker(QString name, std::size_t capacity, Task periodic, std::chrono::milliseconds period,
                           RefusalReport refused)
    : m_name(std::move(name)), m_capacity(capacity), m_periodic(std::move(periodic)), m_period(period),
      m_report(std::move(refused)), m_thread([this] { run(); })
{
}

NotifyWorker::~NotifyWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Queued tasks are dropped under the lock; the running one finishes before join returns.
        m_tasks.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

std::size_t NotifyWorker::room() const
{
    // Zero while stopping, so posts during destruction are refused; min keeps the subtraction from
    // wrapping.
    return m_stop ? 0 : m_capacity - std::min(m_capacity, m_tasks.size());
}

void NotifyWorker::refuse(std::size_t count)
{
    m_refused += count;
    // Refusals while stopping are counted but never reported.
    if (!m_stop)
        m_refusedUnreported += count;
}

bool NotifyWorker::Post(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        if (room() == 0) {
            refuse(1);
            return false;
        }
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

std::size_t NotifyWorker::PostEach(std::size_t count, const std::function<Task(std::size_t)> &make)
{
    std::size_t free = 0;
    {
        std::lock_guard lock(m_mutex);
        free = room();
    }
    // Made outside the lock, so that the worker is not kept waiting.
    const std::size_t making = std::min(count, free);
    std::vector<Task> tasks;
    tasks.reserve(making);
    for (std::size_t i = 0; i < making; ++i)
        tasks.push_back(make(i));
    std::size_t queued = 0;
    {
        std::lock_guard lock(m_mutex);
        // Another poster may have taken some of the room meanwhile.
        queued = std::min(tasks.size(), room());
        std::move(tasks.begin(), tasks.begin() + std::ptrdiff_t(queued), std::back_inserter(m_tasks));
        refuse(count - queued);
    }
    if (queued)
        m_wake.notify_one();
    return queued;
}

std::size_t NotifyWorker::Pending() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size() + (m_busy ? 1 : 0);
}

std::size_t NotifyWorker::Refused() const
{
    std::lock_guard lock(m_mutex);
    return m_refused;
}

void NotifyWorker::WaitIdle() const
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_stop || (m_tasks.empty() && !m_busy); });
}

void NotifyWorker::run()
{
    // Named, so that a thread left running is seen for what it is.
    platform::NameThisThread("notify-" + m_name.toLatin1());
    using Clock = std::chrono::steady_clock;
    // Set to now, so the periodic task runs before any queued one.
    Clock::time_point nextPeriodic = Clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        Task task;
        // A due periodic task goes ahead of the queue; its next time counts from when it starts.
        if (m_periodic && Clock::now() >= nextPeriodic) {
            task = m_periodic;
            nextPeriodic = Clock::now() + m_period;
        } else if (!m_tasks.empty()) {
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            // The queue has room again: the burst of refusals is over.
            if (const std::size_t refused = std::exchange(m_refusedUnreported, 0); refused && m_report) {
                // The report runs unlocked, so it may post to this worker.
                lock.unlock();
                m_report(refused);
                lock.lock();
            }
        } else {
            // Queue empty and nothing running, so WaitIdle waiters may return.
            m_idle.notify_all();
            if (m_periodic)
                m_wake.wait_until(lock, nextPeriodic);
            else
                m_wake.wait(lock);
            continue;
        }
        // Lets Pending and WaitIdle count the task that runs unlocked.
        m_busy = true;
        lock.unlock();
        task();
        lock.lock();
        m_busy = false;
    }
    // Releases WaitIdle waiters, which also return on m_stop.
    m_idle.notify_all();
}
