#pragma once
// One notification path on a thread of its own: tasks run one after the
// other in posting order, so a slow path (the modem's waits, a silent mail
// server) holds up only its own tasks. The queue has a fixed capacity, so a
// storm of events cannot grow memory without end: a task posted to a full
// queue is refused and counted, and each burst of refusals is reported once,
// with its count, when the queue has room again.
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class NotifyWorker
{
public:
    using Task = std::function<void()>;
    // Called on the worker's thread with the number of tasks refused.
    using RefusalReport = std::function<void(std::size_t)>;

    // `periodic`, when given, runs first and then again before the next task
    // once `period` has passed since it last started; a long task delays it
    // instead of queueing several.
    NotifyWorker(QString name, std::size_t capacity, Task periodic = {},
                 std::chrono::milliseconds period = std::chrono::milliseconds(0), RefusalReport refused = {});
    // Lets the running task end, drops the rest and joins.
    ~NotifyWorker();
    NotifyWorker(const NotifyWorker &) = delete;
    NotifyWorker &operator=(const NotifyWorker &) = delete;

    // False when the queue is full or the worker is stopping: the task is
    // not run.
    bool Post(Task task);
    // The tasks make(0) … make(count - 1) in one step: as many of the first
    // as the queue has room for are queued in order, the rest are refused
    // and counted as Post refuses them. Only the tasks queued are made.
    // Returns how many were queued.
    std::size_t PostEach(std::size_t count, const std::function<Task(std::size_t)> &make);

    std::size_t Pending() const;
    std::size_t Refused() const;
    // Waits until every task posted so far has run (tests and benches).
    void WaitIdle() const;

private:
    // Caller holds the lock.
    std::size_t room() const;
    void refuse(std::size_t count);
    void run();

    const QString m_name;
    const std::size_t m_capacity;
    const Task m_periodic;
    const std::chrono::milliseconds m_period;
    const RefusalReport m_report;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable std::condition_variable m_idle;
    std::deque<Task> m_tasks;
    std::size_t m_refused = 0;
    std::size_t m_refusedUnreported = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
