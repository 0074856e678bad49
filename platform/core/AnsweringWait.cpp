#include "platform/core/AnsweringWait.h"

#include "platform/core/PostCall.h"
#include "platform/core/ThreadQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <thread>

namespace platform {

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
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (queue)
        queue->holdMessages(false);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform
