#include "platform/core/AnsweringWait.h"

#include "platform/core/PostCall.h"
#include "platform/core/ThreadQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct PutOffCall {
    std::thread::id asker;
    std::function<void()> call;
};

// The workers the window thread's waits under way await, and the calls put
// off until those waits end.
struct AwaitedWork {
    std::vector<std::thread::id> workers;
    std::vector<PutOffCall> putOff;
};

AwaitedWork awaited;

// One run of work, shared by its thread and the wait, which may give up on
// it at a quit and leave it to run on alone.
struct WorkRun {
    std::mutex mutex;
    // Told when the work is done; null once the wait no longer listens.
    QEventLoop *wait = nullptr;
    bool done = false;
    std::exception_ptr failure;
};

void runPutOffCalls(bool quitting)
{
    for (PutOffCall &putOff : std::exchange(awaited.putOff, {})) {
        if (quitting)
            // The calls end at once now, with the answer of a program on
            // its way out, and no one waits for a loop that is gone.
            putOff.call();
        else
            // Looked at again when run: another wait may have begun by then.
            PostCall(QCoreApplication::instance(), [putOff = std::move(putOff)]() mutable {
                RunWhenItHoldsNoOtherWork(putOff.asker, std::move(putOff.call));
            });
    }
}

} // namespace

bool detail::AwaitWork(std::function<void()> work, HeldBack held)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return true;
    }
    ThreadQueue *queue = ThreadQueue::current();
    if (queue->quitRequested())
        return false;
    QEventLoop loop;
    QObject::connect(queue, &ThreadQueue::quitting, &loop, [&loop] { loop.quit(); });
    auto run = std::make_shared<WorkRun>();
    run->wait = &loop;
    std::thread worker([run, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(run->mutex);
        run->done = true;
        run->failure = failure;
        if (run->wait)
            PostCall(run->wait, [wait = run->wait] { wait->quit(); });
    });
    const std::thread::id workerId = worker.get_id();
    const bool holdMessages = held == HeldBack::UserInputAndMessages;
    if (holdMessages)
        queue->holdMessages(true);
    awaited.workers.push_back(workerId);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    awaited.workers.erase(std::find(awaited.workers.begin(), awaited.workers.end(), workerId));
    bool done;
    std::exception_ptr failure;
    {
        std::lock_guard lock(run->mutex);
        run->wait = nullptr;
        done = run->done;
        failure = run->failure;
    }
    if (done)
        worker.join();
    else
        worker.detach();
    if (awaited.workers.empty())
        runPutOffCalls(queue->quitRequested());
    if (holdMessages)
        queue->holdMessages(false);
    if (failure)
        std::rethrow_exception(failure);
    return done;
}

void RunWhenItHoldsNoOtherWork(std::thread::id asker, std::function<void()> call)
{
    const std::vector<std::thread::id> &workers = awaited.workers;
    if (!workers.empty() && std::find(workers.begin(), workers.end(), asker) == workers.end())
        awaited.putOff.push_back({asker, std::move(call)});
    else
        call();
}

} // namespace platform
