#pragma once
// The message queue of one thread: posted window and thread messages,
// timers, messages sent from other threads, and the quit request. It rides
// on the thread's Qt event loop.
#include "platform/core/HandleTable.h"
#include "platform/core/MessageIds.h"
#include "platform/core/MessagePayload.h"

#include <QObject>
#include <QHash>
#include <QPair>
#include <QVector>
#include <condition_variable>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class QEventLoop;

namespace platform {

// Decides what happens to a dequeued message before window dispatch; the
// thread classes implement it.
class MessagePump
{
public:
    virtual ~MessagePump() = default;
    // TRUE when the message was consumed.
    virtual BOOL PreTranslateMessage(MSG *msg) = 0;
};

class ThreadQueue : public QObject
{
    Q_OBJECT
public:
    // Creates a queue owned by the caller; it is bound to the thread that
    // it is moved to or that makes it current.
    ThreadQueue();
    ~ThreadQueue() override;

    // The calling thread's queue, created on first use.
    static ThreadQueue *current();
    // Makes `queue` the calling thread's queue (thread classes do this first).
    static void setCurrent(ThreadQueue *queue);

    DWORD id() const { return m_id; }
    void setPump(MessagePump *pump) { m_pump = pump; }
    MessagePump *pump() const { return m_pump; }
    // Takes `pump` off the queue of `threadId` if that queue still exists:
    // a thread's own queue dies with the thread, before static objects that
    // pumped it (the program's application object) are destroyed.
    static void detachPump(DWORD threadId, MessagePump *pump);

    // Thread-safe; FALSE when no queue of that id lives. The message takes
    // `payload` only when it is queued, so a failed post's payload is freed
    // by the caller, outside the registry lock.
    static BOOL post(DWORD threadId, const MSG &msg, std::unique_ptr<detail::PayloadBox> &payload);
    // Posted messages of the queue of `threadId` not yet handled or
    // dropped; 0 when no such queue lives. Thread-safe.
    static size_t waiting(DWORD threadId);
    // Calls `use` with the live queue of `threadId` under the registry lock.
    template<typename Use>
    static void forQueue(DWORD threadId, Use use)
    {
        std::lock_guard lock(handles::registryMutex());
        if (ThreadQueue *queue = find(threadId))
            use(queue);
    }
    // Sends `msg` from this (the calling thread's) queue; `payload` stays the
    // caller's and is lent to the handler.
    LRESULT sendFrom(const MSG &msg, detail::PayloadBox *payload);

    // Runs a message loop until the quit message or exitLoop; returns the
    // quit code (or exitLoop's code).
    int runLoop();
    // The same with the caller's loop, which the caller may end itself.
    int runLoop(QEventLoop &loop);
    // Ends the innermost running loop with `code` (not a quit).
    void exitLoop(int code);
    bool quitRequested() const { return m_quit; }
    // Forgets a quit that has been acted on (a test that runs several loops).
    void clearQuit();
    int quitCode() const { return m_quitCode; }

    // While > 0, quit messages are dropped undispatched.
    void setDropQuit(bool drop) { m_dropQuit += drop ? 1 : -1; }
    // While held, the posted messages, timers and messages sent from other
    // threads that come up wait; when the last hold ends they come first,
    // in their order, as if the thread had been busy all that time.
    void holdMessages(bool hold);
    // Counts every dispatched message; waits use it to notice input.
    quint64 dispatchedCount() const { return m_dispatched; }

    void setTimer(HWND hwnd, UINT_PTR id, UINT ms);
    bool killTimer(HWND hwnd, UINT_PTR id);
    void killTimersOf(HWND hwnd);

    // Marks the queue dead: later sends and posts fail, waiting senders are released.
    void shutDown();

signals:
    // On the queue's thread, once a quit has told its loops to end: loops
    // it does not run (a toolkit's own) are ended by whoever listens.
    void quitting();

protected:
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    struct PendingSend;
    // Caller holds the registry lock.
    static ThreadQueue *find(DWORD threadId);
    void dispatch(MSG &msg, detail::PayloadBox *payload);
    void handleIncomingSends();
    void waitFor(PendingSend &pending);
    void complete(PendingSend *pending, LRESULT result);

    DWORD m_id;
    MessagePump *m_pump = nullptr;
    bool m_dead = false;
    bool m_quit = false;
    // A quit has told the loops to end and the last has not returned yet.
    bool m_loopsEnding = false;
    int m_quitCode = 0;
    int m_dropQuit = 0;
    int m_held = 0;
    std::vector<std::unique_ptr<QEvent>> m_heldEvents;
    quint64 m_dispatched = 0;
    // Shared with the posted messages, which may outlive the queue's members.
    std::shared_ptr<std::atomic<size_t>> m_waiting = std::make_shared<std::atomic<size_t>>(0);
    QVector<QEventLoop *> m_loops;
    QHash<QPair<HWND, UINT_PTR>, int> m_timers;
    QHash<int, QPair<HWND, UINT_PTR>> m_timerKeys;

    std::mutex m_sendMutex;
    std::condition_variable m_sendWake;
    std::deque<PendingSend *> m_incoming;
};

DWORD GetCurrentThreadId();
// Posts a thread message; it waits in the queue until the thread handles it.
// A payload to hand over travels with the overload of MessagePayload.h.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's message loops to end with `exitCode`.
void PostQuitMessage(int exitCode);
// Dispatches the calling thread's messages while waiting; each message that
// arrives starts the full wait again, so it returns after a quiet period of
// `milliseconds`. Quit messages that arrive meanwhile are dropped.
void WaitPumpingMessages(DWORD milliseconds);

} // namespace platform
