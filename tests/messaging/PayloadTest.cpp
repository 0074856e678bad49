// Owned payloads: whoever ends a message's road, the value is freed once.
#include "LambdaTarget.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/Thread.h"
#include "tests/harness/EventWait.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using harness::pumpUntil;

namespace {

// Counts the live values, so that a leak or a double free shows.
struct Counted
{
    explicit Counted(int value) : value(value) { ++alive; }
    Counted(const Counted &other) : value(other.value) { ++alive; }
    ~Counted() { --alive; }
    int value;
    static inline std::atomic<int> alive{0};
};

std::unique_ptr<Counted> counted(int value)
{
    return std::make_unique<Counted>(value);
}

constexpr UINT kCarry = WM_USER + 500;
constexpr UINT kOther = WM_USER + 501;

class PayloadTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(Counted::alive, 0); }
    void TearDown() override { EXPECT_EQ(Counted::alive, 0) << "a payload outlived its message"; }
};

// A user-interface thread whose thread messages run `onMessage`, and which
// owns a window that does the same.
class HandlerThread : public CWinThread
{
public:
    explicit HandlerThread(LambdaTarget::Proc onMessage) : m_onMessage(std::move(onMessage))
    {
        OnThreadMessage(kCarry, [this](WPARAM w, LPARAM l) { m_onMessage(kCarry, w, l); });
    }
    BOOL InitInstance() override
    {
        m_window = std::make_unique<LambdaTarget>(m_onMessage);
        window = m_window->GetSafeHwnd();
        return TRUE;
    }
    int ExitInstance() override
    {
        m_window.reset();
        return CWinThread::ExitInstance();
    }
    std::atomic<HWND> window{0};

private:
    LambdaTarget::Proc m_onMessage;
    std::unique_ptr<LambdaTarget> m_window;
};

} // namespace

TEST_F(PayloadTest, TheHandlerTakesItOnceAndOwnsIt)
{
    std::vector<std::unique_ptr<Counted>> kept;
    bool secondTake = true;
    bool innerTake = true;
    LambdaTarget inner([&](UINT, WPARAM w, LPARAM) -> LRESULT {
        innerTake = TakePayload<Counted>(w) != nullptr;
        return 0;
    });
    LambdaTarget window([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != kCarry)
            return 0;
        // A message handled inside this one does not get this one's payload.
        SendMessage(inner.GetSafeHwnd(), kOther, w, 0);
        std::unique_ptr<Counted> value = TakePayload<Counted>(w);
        secondTake = TakePayload<Counted>(w) != nullptr;
        EXPECT_EQ(l, 9);
        kept.push_back(std::move(value));
        return 0;
    });

    std::unique_ptr<Counted> value = counted(5);
    EXPECT_TRUE(PostMessage(window.GetSafeHwnd(), kCarry, std::move(value), 9));
    EXPECT_EQ(value, nullptr) << "the poster keeps nothing";
    ASSERT_TRUE(pumpUntil([&] { return !kept.empty(); }));
    ASSERT_NE(kept[0], nullptr);
    EXPECT_EQ(kept[0]->value, 5);
    EXPECT_FALSE(secondTake);
    EXPECT_FALSE(innerTake);
    // Taken, the value lives on with the handler's owner, not with the message.
    QCoreApplication::processEvents();
    EXPECT_EQ(Counted::alive, 1);
    kept.clear();
}

TEST_F(PayloadTest, APayloadNotTakenIsFreedRightAfterItsMessage)
{
    WPARAM keptToken = 0;
    std::vector<bool> takes;
    LambdaTarget window([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == kCarry && l == 1)
            takes.push_back(TakePayload<std::string>(w) != nullptr); // another type
        if (m == kCarry && l == 2)
            keptToken = w;
        if (m == kOther) {
            // The next message: the earlier ones' payloads are gone, and a
            // kept token gives nothing.
            takes.push_back(Counted::alive == 0);
            takes.push_back(TakePayload<Counted>(keptToken) != nullptr);
        }
        return 0;
    });
    const HWND hwnd = window.GetSafeHwnd();
    PostMessage(hwnd, kCarry, counted(1), 0); // no one asks
    PostMessage(hwnd, kCarry, counted(2), 1);
    PostMessage(hwnd, kCarry, counted(3), 2);
    PostMessage(hwnd, kOther, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return takes.size() == 3; }));
    EXPECT_EQ(takes, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(TakePayload<Counted>(keptToken), nullptr) << "outside any handler";
}

TEST_F(PayloadTest, APayloadForADeadWindowOrThreadIsFreed)
{
    int handled = 0;
    auto window = std::make_unique<LambdaTarget>([&](UINT, WPARAM, LPARAM) -> LRESULT { return ++handled; });
    const HWND hwnd = window->GetSafeHwnd();

    // Queued while the window lived, dropped when it is gone.
    EXPECT_TRUE(PostMessage(hwnd, kCarry, counted(1)));
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(Counted::alive, 0);

    // Refused at once.
    EXPECT_FALSE(PostMessage(hwnd, kCarry, counted(2)));
    EXPECT_EQ(SendMessage(hwnd, kCarry, counted(3)), 0);
    EXPECT_FALSE(PostMessage(0, kCarry, counted(4)));
    EXPECT_FALSE(PostThreadMessage(0xFFFFFFF0u, kCarry, counted(5)));
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(handled, 0);

    CWinThread finished;
    ASSERT_TRUE(finished.CreateThread());
    ASSERT_TRUE(finished.WaitForExit(5000));
    EXPECT_FALSE(finished.PostThreadMessage(kCarry, counted(6)));
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(PayloadTest, AQueueDestroyedWithMessagesWaitingFreesTheirPayloads)
{
    // A thread that never started.
    auto idle = std::make_unique<CWinThread>();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(idle->PostThreadMessage(kCarry, counted(i)));
    EXPECT_EQ(Counted::alive, 3);
    idle.reset();
    EXPECT_EQ(Counted::alive, 0);

    // A worker that ended without reading its queue.
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    auto worker = std::make_unique<CWinThread>(
        [](void *param) -> UINT {
            static_cast<std::shared_future<void> *>(param)->wait();
            return 0;
        },
        &started);
    ASSERT_TRUE(worker->CreateThread());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(worker->PostThreadMessage(kCarry, counted(i)));
    go.set_value();
    ASSERT_TRUE(worker->WaitForExit(5000));
    EXPECT_EQ(Counted::alive, 3);
    worker.reset();
    EXPECT_EQ(Counted::alive, 0);

    // A plain thread whose queue ends with it.
    std::promise<DWORD> id;
    std::promise<void> posted;
    std::thread plain([&] {
        id.set_value(GetCurrentThreadId());
        posted.get_future().wait();
    });
    EXPECT_TRUE(PostThreadMessage(id.get_future().get(), kCarry, counted(7)));
    EXPECT_EQ(Counted::alive, 1);
    posted.set_value();
    plain.join();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(PayloadTest, PayloadsCrossThreadsBothWays)
{
    // Thread messages and posts to the thread's window are taken there and
    // handed back to a window of this thread; a sent payload is lent.
    std::vector<int> back;
    std::atomic<int> sentValue{0};
    std::atomic<bool> onOtherThread{true};
    LambdaTarget home([&](UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == kCarry)
            if (std::unique_ptr<Counted> value = TakePayload<Counted>(w))
                back.push_back(value->value);
        return 0;
    });
    QThread *const homeThread = QThread::currentThread();
    const HWND homeWindow = home.GetSafeHwnd();
    HandlerThread thread([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        onOtherThread = onOtherThread && QThread::currentThread() != homeThread;
        if (m == kOther) {
            // Sent: taken here, or left to the sender to free when the send returns.
            if (l == 0)
                if (std::unique_ptr<Counted> value = TakePayload<Counted>(w))
                    sentValue = value->value;
            return 1;
        }
        if (std::unique_ptr<Counted> value = TakePayload<Counted>(w)) {
            value->value += 100;
            PostMessage(homeWindow, kCarry, std::move(value));
        }
        return 0;
    });
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(thread.PostThreadMessage(kCarry, counted(i)));
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(pumpUntil([&] { return thread.window != 0; }));
    ASSERT_TRUE(PostMessage(thread.window, kCarry, counted(3)));

    // Many posters at once, each value reaching the other thread exactly once.
    std::vector<std::thread> posters;
    for (int p = 0; p < 4; ++p)
        posters.emplace_back([&, p] {
            for (int i = 0; i < 50; ++i)
                PostThreadMessage(thread.m_nThreadID, kCarry, counted(1000 + p * 50 + i));
        });
    for (std::thread &poster : posters)
        poster.join();

    EXPECT_EQ(SendMessage(thread.window, kOther, counted(8), 0), 1);
    EXPECT_EQ(sentValue, 8);
    EXPECT_EQ(SendMessage(thread.window, kOther, counted(9), 1), 1);

    ASSERT_TRUE(pumpUntil([&] { return back.size() == 204; }));
    EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 4), (std::vector<int>{100, 101, 102, 103}));
    std::vector<int> rest(back.begin() + 4, back.end());
    std::sort(rest.begin(), rest.end());
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(rest[size_t(i)], 1100 + i) << i;
    EXPECT_TRUE(onOtherThread);
    thread.PostThreadMessage(WM_QUIT, 0, 0);
    ASSERT_TRUE(thread.WaitForExit(5000));
}
