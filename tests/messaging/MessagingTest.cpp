#include "LambdaTarget.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"
#include "tests/harness/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace platform;

namespace {

using Target = LambdaTarget;

using harness::pumpUntil;

// A user-interface thread that records its thread messages and owns one
// window-less target; its procedure is set by the test.
class RecordingThread : public CWinThread
{
public:
    RecordingThread()
    {
        OnThreadMessage(WM_USER + 6, &RecordingThread::onEvent);
        OnThreadMessage(WM_USER + 30, &RecordingThread::onEvent);
    }
    // Ended while this object is whole, so its own ExitInstance runs.
    ~RecordingThread() override
    {
        PostThreadMessage(WM_QUIT, 0, 0);
        WaitForExit(~DWORD(0));
    }
    BOOL InitInstance() override
    {
        initialised = true;
        target = std::make_unique<Target>([this](UINT m, WPARAM w, LPARAM l) { return proc(m, w, l); });
        targetHandle = target->GetSafeHwnd();
        return TRUE;
    }
    int ExitInstance() override
    {
        target.reset();
        exited = true;
        return CWinThread::ExitInstance();
    }
    void onEvent(WPARAM w, LPARAM)
    {
        // Records whether InitInstance had run before the first message.
        received.push_back(static_cast<int>(w) * (initialised ? 1 : -1));
    }

    std::atomic<bool> initialised{false};
    std::atomic<bool> exited{false};
    std::vector<int> received;
    std::unique_ptr<Target> target;
    std::atomic<HWND> targetHandle{0};
    Target::Proc proc = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
};

} // namespace

TEST(Messaging, PostFromWorkerRunsOnOwningThread)
{
    std::vector<WPARAM> seen;
    QThread *handlerThread = nullptr;
    Target frame([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER + 34) {
            seen.push_back(w + static_cast<WPARAM>(l));
            handlerThread = QThread::currentThread();
        }
        return 0;
    });
    const HWND hwnd = frame.GetSafeHwnd();
    std::thread worker([hwnd] {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(PostMessage(hwnd, WM_USER + 34, i, 100));
    });
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<WPARAM>{100, 101, 102}));
    EXPECT_EQ(handlerThread, QThread::currentThread());
}

TEST(Messaging, DeadHandleFailsQuietlyAndIsNeverReused)
{
    int calls = 0;
    auto first = std::make_unique<Target>([&](UINT, WPARAM, LPARAM) -> LRESULT { return ++calls; });
    const HWND old = first->GetSafeHwnd();
    EXPECT_TRUE(IsWindow(old));
    // A post still queued when the window goes is dropped.
    EXPECT_TRUE(PostMessage(old, WM_USER + 1, 0, 0));
    first.reset();
    EXPECT_FALSE(IsWindow(old));
    EXPECT_FALSE(PostMessage(old, WM_USER + 1, 0, 0));
    EXPECT_EQ(SendMessage(old, WM_USER + 1, 0, 0), 0);
    Target next([&](UINT, WPARAM, LPARAM) -> LRESULT { return ++calls; });
    EXPECT_NE(next.GetSafeHwnd(), old);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(PostMessage(0, WM_USER, 0, 0));
}

TEST(Messaging, WaitingMessagesCountsPostsUntilHandledOrDropped)
{
    int calls = 0;
    auto target = std::make_unique<Target>([&](UINT, WPARAM, LPARAM) -> LRESULT { return ++calls; });
    const HWND hwnd = target->GetSafeHwnd();
    QCoreApplication::processEvents();
    const size_t before = WaitingMessages(hwnd);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PostMessage(hwnd, WM_USER + 1, 0, 0));
    EXPECT_EQ(WaitingMessages(hwnd), before + 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(WaitingMessages(hwnd), before);
    // Posts to a window that goes before they are handled are dropped, and no longer wait.
    ASSERT_TRUE(PostMessage(hwnd, WM_USER + 1, 0, 0));
    target.reset();
    QCoreApplication::processEvents();
    Target other([](UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    EXPECT_EQ(WaitingMessages(other.GetSafeHwnd()), before);
    EXPECT_EQ(WaitingMessages(hwnd), 0u);
}

TEST(Messaging, SendAcrossThreadsBlocksAndReturnsResult)
{
    RecordingThread thread;
    std::atomic<QThread *> ranOn{nullptr};
    thread.proc = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        ranOn = QThread::currentThread();
        return m == WM_USER + 101 ? static_cast<LRESULT>(w) * l : -1;
    };
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(pumpUntil([&] { return thread.targetHandle != 0; }));
    EXPECT_EQ(SendMessage(thread.targetHandle, WM_USER + 101, 6, 7), 42);
    EXPECT_NE(ranOn.load(), QThread::currentThread());
    EXPECT_NE(ranOn.load(), nullptr);
}

TEST(Messaging, SendsBetweenTwoThreadsDoNotDeadlock)
{
    // The other thread's handler sends back to this thread while this thread
    // waits in its own send: the waiting thread must answer it.
    Target local([](UINT m, WPARAM w, LPARAM) -> LRESULT { return m == WM_USER + 2 ? static_cast<LRESULT>(w) + 1 : 0; });
    const HWND localHandle = local.GetSafeHwnd();
    RecordingThread thread;
    thread.proc = [localHandle](UINT, WPARAM w, LPARAM) -> LRESULT {
        return SendMessage(localHandle, WM_USER + 2, w * 10, 0);
    };
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(pumpUntil([&] { return thread.targetHandle != 0; }));
    EXPECT_EQ(SendMessage(thread.targetHandle, WM_USER + 1, 4, 0), 41);
}

TEST(Messaging, ThreadMessagesPostedBeforeStartWaitInQueue)
{
    RecordingThread thread;
    EXPECT_TRUE(thread.PostThreadMessage(WM_USER + 6, 1, 0));
    EXPECT_TRUE(PostThreadMessage(thread.m_nThreadID, WM_USER + 30, 2, 0));
    EXPECT_TRUE(thread.PostThreadMessage(WM_USER + 99, 3, 0)); // no handler: ignored
    EXPECT_TRUE(thread.PostThreadMessage(WM_USER + 6, 4, 0));
    ASSERT_TRUE(thread.CreateThread());
    thread.PostThreadMessage(WM_QUIT, 0, 0);
    ASSERT_TRUE(thread.WaitForExit(5000));
    EXPECT_TRUE(thread.exited);
    // Positive: every message came after InitInstance, in posting order.
    EXPECT_EQ(thread.received, (std::vector<int>{1, 2, 4}));
    // A finished thread takes no more messages.
    EXPECT_FALSE(thread.PostThreadMessage(WM_USER + 6, 5, 0));
}

TEST(Messaging, InitInstanceFalseSkipsTheLoop)
{
    struct Refusing : CWinThread
    {
        BOOL InitInstance() override { return FALSE; }
        int ExitInstance() override { return 7; }
    } thread;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(thread.WaitForExit(5000));
    EXPECT_EQ(thread.m_nExitCode, 7);
}

TEST(Messaging, WorkerThreadRunsItsProcedure)
{
    static std::atomic<int> value{0};
    static int eleven = 11;
    CWinThread *worker = AfxBeginThread([](void *param) -> UINT {
        value = *static_cast<int *>(param);
        return 3;
    }, &eleven, THREAD_PRIORITY_LOWEST);
    ASSERT_TRUE(worker->WaitForExit(5000));
    EXPECT_EQ(value, 11);
    EXPECT_EQ(worker->m_nExitCode, 3);
    delete worker;
}

TEST(Messaging, WindowTimersReplaceKillAndTakeAddresses)
{
    std::vector<UINT_PTR> ticks;
    Target window([&](UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_TIMER)
            ticks.push_back(w);
        return 0;
    });
    const HWND hwnd = window.GetSafeHwnd();
    const auto addressId = reinterpret_cast<UINT_PTR>(&window);

    // Setting a running id again replaces its period: a long timer made short fires soon.
    EXPECT_EQ(SetTimer(hwnd, 5, 60000), 5u);
    EXPECT_EQ(SetTimer(hwnd, 5, 20), 5u);
    EXPECT_EQ(SetTimer(hwnd, addressId, 20), addressId);
    ASSERT_TRUE(pumpUntil([&] {
        return std::count(ticks.begin(), ticks.end(), 5u) >= 2 && std::count(ticks.begin(), ticks.end(), addressId) >= 2;
    }));

    EXPECT_TRUE(KillTimer(hwnd, 5));
    EXPECT_FALSE(KillTimer(hwnd, 5));
    EXPECT_TRUE(KillTimer(hwnd, addressId));
    QCoreApplication::processEvents();
    ticks.clear();
    QEventLoop idle;
    QTimer::singleShot(100, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_TRUE(ticks.empty());

    // A destroyed window's timers end with it.
    SetTimer(hwnd, 9, 10);
    window.destroy();
    EXPECT_EQ(SetTimer(hwnd, 9, 10), 0u);
}

TEST(Messaging, ThreadTimerArrivesAsThreadMessage)
{
    struct TimerThread : CWinThread
    {
        TimerThread() { OnThreadMessage(WM_TIMER, [this](WPARAM w, LPARAM) { onTimer(w); }); }
        BOOL InitInstance() override
        {
            SetTimer(reinterpret_cast<UINT_PTR>(this), 15);
            SetTimer(77, 15);
            return TRUE;
        }
        void onTimer(WPARAM id)
        {
            if (id == 77) {
                KillTimer(77);
                ++others;
            } else if (id == reinterpret_cast<UINT_PTR>(this) && ++own == 3) {
                PostQuitMessage(0);
                // Held up past the next tick, as a loaded machine may hold
                // it: the quit still comes first, and no tick after it.
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        }
        int own = 0;
        int others = 0;
    } thread;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(thread.WaitForExit(5000));
    EXPECT_EQ(thread.own, 3);
    EXPECT_EQ(thread.others, 1);
}

TEST(Messaging, WaitPumpingMessagesWaitsForQuietPeriod)
{
    int handled = 0;
    Target target([&](UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_USER + 3)
            ++handled;
        return 0;
    });
    const HWND hwnd = target.GetSafeHwnd();
    std::atomic<bool> stop{false};
    // Three messages 100 ms apart keep restarting a 600 ms wait; the margin
    // keeps a loaded machine from letting the wait run out between them.
    std::thread poster([&] {
        for (int i = 0; i < 3 && !stop; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            PostMessage(hwnd, WM_USER + 3, 0, 0);
        }
    });
    PostQuitMessage(0); // dropped by the wait, not acted on
    QElapsedTimer clock;
    clock.start();
    WaitPumpingMessages(600);
    const qint64 elapsed = clock.elapsed();
    stop = true;
    poster.join();
    EXPECT_EQ(handled, 3);
    EXPECT_GE(elapsed, 300 + 600 - 30);
    EXPECT_FALSE(ThreadQueue::current()->quitRequested());
}

TEST(Messaging, QuitEndsNestedLoops)
{
    ThreadQueue *queue = ThreadQueue::current();
    int inner = -1;
    Target target([&](UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_USER + 1) {
            PostQuitMessage(5);
            inner = queue->runLoop();
        }
        return 0;
    });
    PostMessage(target.GetSafeHwnd(), WM_USER + 1, 0, 0);
    EXPECT_EQ(queue->runLoop(), 5);
    EXPECT_EQ(inner, 5);
    EXPECT_TRUE(queue->quitRequested());
    queue->clearQuit();
}

// A quit that has been forgotten ends nothing more: a loop run afterwards,
// while the loops the quit ended still unwind, gets its timers.
TEST(Messaging, LoopAfterForgottenQuitGetsItsTimers)
{
    ThreadQueue *queue = ThreadQueue::current();
    int later = -1;
    Target target([&](UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_USER + 1) {
            PostQuitMessage(5);
            queue->runLoop();
            queue->clearQuit();
            SetTimer(target.GetSafeHwnd(), 3, 10);
            // Bounds the wait where no tick comes.
            QTimer::singleShot(5000, [&] { queue->exitLoop(-1); });
            later = queue->runLoop();
        } else if (m == WM_TIMER) {
            KillTimer(target.GetSafeHwnd(), 3);
            PostQuitMessage(7);
        }
        return 0;
    });
    PostMessage(target.GetSafeHwnd(), WM_USER + 1, 0, 0);
    queue->runLoop();
    EXPECT_EQ(later, 7);
    queue->clearQuit();
}

namespace {

// The application object pumps its thread's own queue; at exit that queue,
// a thread-local, dies before the static application object does.
class AttachedThread : public CWinThread
{
public:
    void attach() { AttachToCurrentThread(); }
};

TEST(CWinThreadTest, AnObjectOutlivingItsThreadsQueueIsDestroyedSafely)
{
    auto attached = std::make_unique<AttachedThread>();
    std::thread([&] { attached->attach(); }).join();
    attached.reset(); // the queue it pumped is gone; under ASan a touch of it shows
    std::thread([] {
        // A new queue may have the old one's memory: it keeps no stale pump.
        EXPECT_EQ(ThreadQueue::current()->pump(), nullptr);
    }).join();
}

} // namespace
