/*
 * Checks that PostCall queues a callable from another thread to run on the receiver's thread. A
 * call whose receiver is deleted before delivery is destroyed without running, and a null receiver
 * never runs its call.
 */
#include "platform/core/PostCall.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST(PostCall, RunsOnTheReceiversThreadUnlessTheReceiverIsGone)
{
    QObject receiver;
    auto *gone = new QObject;
    QThread *ranOn = nullptr;
    bool goneRan = false;
    bool goneCallDestroyed = false;
    std::thread worker([&] {
        platform::PostCall(&receiver, [&] { ranOn = QThread::currentThread(); });
        // The deleter marks when the last copy of the callable that captures watch is destroyed.
        std::shared_ptr<int> watch(new int(0), [&](int *p) {
            goneCallDestroyed = true;
            delete p;
        });
        platform::PostCall(gone, [&, watch] { goneRan = true; });
        platform::PostCall(nullptr, [] { FAIL(); });
    });
    worker.join();
    delete gone;
    EXPECT_EQ(ranOn, nullptr);
    // Nothing runs until this thread's posted events are processed, which is why ranOn is still
    // null above.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ranOn, QThread::currentThread());
    EXPECT_FALSE(goneRan);
    EXPECT_TRUE(goneCallDestroyed);
}
