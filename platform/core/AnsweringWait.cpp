#include "platform/core/AnsweringWait.h"

#include "platform/core/PostCall.h"
#include "platform/core/ThreadQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The window thread's waits under way, and the calls put off until they end.
struct AwaitedWork {
    int depth = 0;
    std::vector<std::function<void()>> putOff;
};

AwaitedWork awaited;

} // namespace

void RunWhileAnswering(const std::function<void()> &work, HeldBack held)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        PostCall(&loop, [&loop] { loop.quit(); });
    });
    ThreadQueue *queue = held == HeldBack::UserInputAndMessages ? ThreadQueue::current() : nullptr;
    if (queue)
        queue->holdMessages(true);
    ++awaited.depth;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (--awaited.depth == 0)
        for (std::function<void()> &call : std::exchange(awaited.putOff, {}))
            // Looked at again when run: another wait may have begun by then.
            PostCall(QCoreApplication::instance(), [call = std::move(call)] { RunWhenNoWorkIsAwaited(call); });
    if (queue)
        queue->holdMessages(false);
    if (failure)
        std::rethrow_exception(failure);
}

void RunWhenNoWorkIsAwaited(std::function<void()> call)
{
    if (awaited.depth > 0)
        awaited.putOff.push_back(std::move(call));
    else
        call();
}

} // namespace platform
