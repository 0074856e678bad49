/*
 * Keeps one message queue per thread as a QObject registered by id in a process-wide map, which is
 * guarded by the handle registry mutex. Posts become MessageEvents that Qt delivers on the queue's
 * thread, where event() passes them to dispatch, then to the pump's pre-translation and finally to
 * the window's WindowProc. Sends between threads bypass Qt's queue: the sender puts a PendingSend
 * on the target's m_incoming, wakes it with a wake event and the condition variable, and blocks
 * until the target completes it, answering sends made to itself meanwhile. While messages are
 * held, their events are parked and then reposted at high priority. Timers map (hwnd, id) to Qt
 * timer ids and arrive as WM_TIMER.
 */
#include "platform/core/ThreadQueue.h"

#include "platform/core/HandleTable.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/PostCall.h"
#include "platform/core/TsanHandOff.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

// Registered once at static initialisation, so these types never collide with Qt's own or each
// other.
const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Qt deletes a posted event that is never delivered with its receiver, so
// the payload dies with the queue at the latest.
class MessageEvent : public QEvent
{
public:
    // Each live event counts once in the shared counter, raised here and lowered in the
    // destructor, so waiting() reports posted messages not yet handled or destroyed.
    MessageEvent(const MSG &msg, std::unique_ptr<detail::PayloadBox> payload,
                 std::shared_ptr<std::atomic<size_t>> waiting)
        : QEvent(kMessageEvent), msg(msg), payload(std::move(payload)), m_waiting(std::move(waiting))
    {
        ++*m_waiting;
    }
    ~MessageEvent() override { --*m_waiting; }
    MSG msg;
    std::unique_ptr<detail::PayloadBox> payload;

private:
    std::shared_ptr<std::atomic<size_t>> m_waiting;
};

// Callers touch the map only under the registry mutex.
std::unordered_map<DWORD, ThreadQueue *> &queues()
{
    static std::unordered_map<DWORD, ThreadQueue *> map;
    return map;
}

// Ids start at 1, so a zero thread id never finds a queue.
std::atomic<DWORD> nextThreadId{1};

// It may point to a queue owned by a thread object; tlOwnedQueue holds only a queue that current()
// created, which is freed when its thread ends.
thread_local ThreadQueue *tlQueue = nullptr;
thread_local std::unique_ptr<ThreadQueue> tlOwnedQueue;

// Windows does not run timers faster than this.
constexpr UINT kMinimumTimerMs = 10;

} // namespace

// Lives on the sending thread's stack in sendFrom. Other threads reach it only until complete sets
// `done` under the sender's mutex.
struct ThreadQueue::PendingSend
{
    MSG msg;
    detail::PayloadBox *payload;
    ThreadQueue *sender;
    LRESULT result = 0;
    bool done = false;
};

ThreadQueue::ThreadQueue() : m_id(nextThreadId++)
{
    std::lock_guard lock(handles::registryMutex());
    queues()[m_id] = this;
}

ThreadQueue::~ThreadQueue()
{
    // Releases waiting senders before the id leaves the map.
    shutDown();
    std::lock_guard lock(handles::registryMutex());
    queues().erase(m_id);
    if (tlQueue == this)
        tlQueue = nullptr;
}

ThreadQueue *ThreadQueue::current()
{
    // A plain thread gets a queue on its first call here, for example through GetCurrentThreadId.
    if (!tlQueue) {
        tlOwnedQueue = std::make_unique<ThreadQueue>();
        tlQueue = tlOwnedQueue.get();
    }
    return tlQueue;
}

void ThreadQueue::setCurrent(ThreadQueue *queue)
{
    tlQueue = queue;
}

void ThreadQueue::shutDown()
{
    {
        // post and sendFrom test m_dead under this same lock, so no PendingSend can be queued
        // after this point, and the drain below completes every one already queued with result 0.
        std::lock_guard lock(handles::registryMutex());
        m_dead = true;
    }
    for (;;) {
        PendingSend *pending;
        {
            std::lock_guard lock(m_sendMutex);
            if (m_incoming.empty())
                break;
            pending = m_incoming.front();
            m_incoming.pop_front();
        }
        complete(pending, 0);
    }
}

void ThreadQueue::detachPump(DWORD threadId, MessagePump *pump)
{
    std::lock_guard lock(handles::registryMutex());
    const auto it = queues().find(threadId);
    // The pump is compared, so a queue that has since been given another pump keeps it.
    if (it != queues().end() && it->second->m_pump == pump)
        it->second->m_pump = nullptr;
}

ThreadQueue *ThreadQueue::find(DWORD threadId)
{
    auto it = queues().find(threadId);
    // Dead queues count as absent.
    return it == queues().end() || it->second->m_dead ? nullptr : it->second;
}

BOOL ThreadQueue::post(DWORD threadId, const MSG &msg, std::unique_ptr<detail::PayloadBox> &payload)
{
    std::lock_guard lock(handles::registryMutex());
    auto it = queues().find(threadId);
    if (it == queues().end() || it->second->m_dead)
        return FALSE;
    auto *event = new MessageEvent(msg, std::move(payload), it->second->m_waiting);
    handOver(event);
    // Qt owns the event from here; if it is never delivered, it is deleted with the receiver.
    QCoreApplication::postEvent(it->second, event);
    return TRUE;
}

size_t ThreadQueue::waiting(DWORD threadId)
{
    std::lock_guard lock(handles::registryMutex());
    const ThreadQueue *queue = find(threadId);
    return queue ? queue->m_waiting->load() : 0;
}

// The target thread comes from the window handle. When that is the calling thread itself, the
// PendingSend lands on its own m_incoming, and waitFor answers it before it can block.
LRESULT ThreadQueue::sendFrom(const MSG &msg, detail::PayloadBox *payload)
{
    PendingSend pending{msg, payload, this};
    {
        std::lock_guard lock(handles::registryMutex());
        auto it = queues().find(handles::thread(msg.hwnd));
        if (it == queues().end() || it->second->m_dead)
            return 0;
        ThreadQueue *target = it->second;
        {
            std::lock_guard sendLock(target->m_sendMutex);
            target->m_incoming.push_back(&pending);
        }
        // Wakes the target both in its event loop and in its own send wait.
        target->m_sendWake.notify_all();
        QCoreApplication::postEvent(target, new QEvent(kWakeEvent));
    }
    waitFor(pending);
    return pending.result;
}

void ThreadQueue::waitFor(PendingSend &pending)
{
    // `done` and m_incoming are checked under this queue's mutex, the one complete locks before
    // notifying, so a completion between the check and wait() cannot be missed.
    std::unique_lock lock(m_sendMutex);
    while (!pending.done) {
        if (!m_incoming.empty()) {
            // Windows lets a thread that waits in a send answer the sends
            // made to it, so two threads sending to each other do not lock.
            lock.unlock();
            handleIncomingSends();
            lock.lock();
            continue;
        }
        m_sendWake.wait(lock);
    }
}

void ThreadQueue::complete(PendingSend *pending, LRESULT result)
{
    ThreadQueue *sender = pending->sender;
    {
        std::lock_guard lock(sender->m_sendMutex);
        pending->result = result;
        pending->done = true;
    }
    sender->m_sendWake.notify_all();
}

// Takes one send at a time and drops the lock while handling it, so a handler may itself send or
// receive sends. The result stays 0 when the window belongs to another thread or has no target.
void ThreadQueue::handleIncomingSends()
{
    for (;;) {
        PendingSend *pending;
        {
            std::lock_guard lock(m_sendMutex);
            if (m_incoming.empty())
                return;
            pending = m_incoming.front();
            m_incoming.pop_front();
        }
        ++m_dispatched;
        LRESULT result = 0;
        const MSG &msg = pending->msg;
        if (handles::thread(msg.hwnd) == m_id) {
            if (MessageTarget *target = handles::target(msg.hwnd)) {
                const detail::HandlingScope handling(pending->payload);
                result = target->WindowProc(msg.message, msg.wParam, msg.lParam);
            }
        }
        complete(pending, result);
    }
}

void ThreadQueue::holdMessages(bool hold)
{
    // Holds nest; only the release of the last one (count back to 0) replays.
    m_held += hold ? 1 : -1;
    if (m_held > 0)
        return;
    // Ahead of whatever was posted since, in the order they came.
    for (std::unique_ptr<QEvent> &held : m_heldEvents) {
        QEvent *event = held.release();
        handOver(event);
        // HighEventPriority puts them ahead of events posted since the hold began.
        QCoreApplication::postEvent(this, event, Qt::HighEventPriority);
    }
    m_heldEvents.clear();
}

bool ThreadQueue::event(QEvent *event)
{
    // Qt deletes the delivered event when this returns, so a held message is copied into a new
    // event that takes its payload. The waiting count is unchanged: the copy adds one and the
    // original removes one.
    if (m_held > 0 && (event->type() == kMessageEvent || event->type() == kWakeEvent)) {
        takeOver(event);
        if (event->type() == kWakeEvent) {
            m_heldEvents.push_back(std::make_unique<QEvent>(kWakeEvent));
        } else {
            auto *message = static_cast<MessageEvent *>(event);
            m_heldEvents.push_back(std::make_unique<MessageEvent>(message->msg, std::move(message->payload), m_waiting));
        }
        return true;
    }
    if (event->type() == kMessageEvent) {
        auto *message = static_cast<MessageEvent *>(event);
        takeOver(message);
        // A copy, because pre-translation may change the message.
        MSG msg = message->msg;
        dispatch(msg, message->payload.get());
        // An untaken payload goes now, on this thread, whatever Qt does with the event.
        message->payload.reset();
        return true;
    }
    if (event->type() == kWakeEvent) {
        handleIncomingSends();
        return true;
    }
    return QObject::event(event);
}

void ThreadQueue::dispatch(MSG &msg, detail::PayloadBox *payload)
{
    ++m_dispatched;
    const detail::HandlingScope handling(payload);
    // A quit exits every nested loop, not only the innermost, and while waits drop quits it does
    // nothing.
    if (msg.hwnd == 0 && msg.message == WM_QUIT) {
        if (m_dropQuit > 0)
            return;
        m_quit = true;
        m_quitCode = static_cast<int>(msg.wParam);
        m_loopsEnding = !m_loops.isEmpty();
        for (QEventLoop *loop : m_loops)
            loop->exit(m_quitCode);
        emit quitting();
        return;
    }
    // Without a pump, the window pre-translation chain runs directly; thread messages (hwnd 0)
    // never reach a WindowProc.
    const BOOL consumed = m_pump ? m_pump->PreTranslateMessage(&msg) : WalkPreTranslateTree(&msg);
    if (consumed || msg.hwnd == 0)
        return;
    if (MessageTarget *target = handles::target(msg.hwnd))
        target->WindowProc(msg.message, msg.wParam, msg.lParam);
}

int ThreadQueue::runLoop()
{
    QEventLoop loop;
    return runLoop(loop);
}

int ThreadQueue::runLoop(QEventLoop &loop)
{
    // A loop started after a quit returns at once with its code instead of blocking.
    if (m_quit)
        return m_quitCode;
    m_loops.push_back(&loop);
    // Answers sends that were queued before the loop began.
    handleIncomingSends();
    const int code = loop.exec();
    m_loops.removeOne(&loop);
    if (m_loops.isEmpty())
        m_loopsEnding = false;
    return code;
}

void ThreadQueue::exitLoop(int code)
{
    // Ends the loop without setting the quit state.
    if (!m_loops.isEmpty())
        m_loops.last()->exit(code);
}

void ThreadQueue::clearQuit()
{
    m_quit = false;
    m_quitCode = 0;
    // Loops run from now on are not the ones the quit ended.
    m_loopsEnding = false;
}

void ThreadQueue::setTimer(HWND hwnd, UINT_PTR id, UINT ms)
{
    // Qt timers must be started and stopped on the object's own thread, so calls from other
    // threads are posted there.
    if (QThread::currentThread() != thread()) {
        PostCall(this, [this, hwnd, id, ms] { setTimer(hwnd, id, ms); });
        return;
    }
    // Setting an existing (hwnd, id) restarts it with the new period.
    killTimer(hwnd, id);
    // A period under the minimum is raised: 0 ms runs every 10 ms.
    const int qtId = startTimer(static_cast<int>(qMax(ms, kMinimumTimerMs)));
    if (qtId == 0)
        return;
    m_timers.insert(qMakePair(hwnd, id), qtId);
    m_timerKeys.insert(qtId, qMakePair(hwnd, id));
}

bool ThreadQueue::killTimer(HWND hwnd, UINT_PTR id)
{
    if (QThread::currentThread() != thread()) {
        PostCall(this, [this, hwnd, id] { killTimer(hwnd, id); });
        // Reports TRUE for a cross-thread call without knowing whether the timer existed.
        return true;
    }
    // take() yields 0 for an absent key, which is never a valid Qt timer id.
    const int qtId = m_timers.take(qMakePair(hwnd, id));
    if (qtId == 0)
        return false;
    m_timerKeys.remove(qtId);
    QObject::killTimer(qtId);
    return true;
}

void ThreadQueue::killTimersOf(HWND hwnd)
{
    // A copy, because killTimer edits m_timers during the loop.
    const auto keys = m_timers.keys();
    for (const auto &key : keys) {
        if (key.first == hwnd)
            killTimer(key.first, key.second);
    }
}

void ThreadQueue::timerEvent(QTimerEvent *event)
{
    const auto it = m_timerKeys.constFind(event->timerId());
    if (it == m_timerKeys.constEnd())
        return;
    // The system hands a thread its quit ahead of any timer: a loop told to
    // end, which still finishes the round it is in, fires none on its way out.
    if (m_loopsEnding)
        return;
    MSG msg;
    msg.hwnd = it->first;
    msg.message = WM_TIMER;
    msg.wParam = it->second;
    // Pending ticks of one timer are merged: a 10 ms timer held for 50 ms fires once after
    // release, not five times.
    if (m_held > 0) {
        // A timer that came up meanwhile fires once afterwards.
        const bool waiting = std::any_of(m_heldEvents.cbegin(), m_heldEvents.cend(), [&](const auto &held) {
            if (held->type() != kMessageEvent)
                return false;
            const MSG &other = static_cast<const MessageEvent *>(held.get())->msg;
            return other.hwnd == msg.hwnd && other.message == WM_TIMER && other.wParam == msg.wParam;
        });
        if (!waiting)
            m_heldEvents.push_back(std::make_unique<MessageEvent>(msg, nullptr, m_waiting));
        return;
    }
    dispatch(msg, nullptr);
}

DWORD GetCurrentThreadId()
{
    return ThreadQueue::current()->id();
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Passes an empty payload, so the post carries none.
    std::unique_ptr<detail::PayloadBox> none;
    return ThreadQueue::post(threadId, msg, none);
}

BOOL detail::postThreadPayload(DWORD threadId, UINT message, std::unique_ptr<PayloadBox> payload, LPARAM lParam)
{
    MSG msg;
    msg.message = message;
    // wParam carries the payload's address; the event owns the payload until dispatch ends.
    msg.wParam = reinterpret_cast<WPARAM>(payload.get());
    msg.lParam = lParam;
    return ThreadQueue::post(threadId, msg, payload);
}

void PostQuitMessage(int exitCode)
{
    PostThreadMessage(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

void WaitPumpingMessages(DWORD milliseconds)
{
    ThreadQueue *queue = ThreadQueue::current();
    // A counter, so nested waits each restore only their own drop.
    queue->setDropQuit(true);
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    quint64 seen = queue->dispatchedCount();
    QDeadlineTimer deadline(milliseconds);
    for (;;) {
        loop.processEvents(QEventLoop::AllEvents);
        if (queue->dispatchedCount() != seen) {
            seen = queue->dispatchedCount();
            deadline.setRemainingTime(milliseconds);
            continue;
        }
        if (deadline.hasExpired())
            break;
        // The timer only makes the blocking wait below end in time.
        wake.start(static_cast<int>(deadline.remainingTime()));
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    queue->setDropQuit(false);
}

} // namespace platform
