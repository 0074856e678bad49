/*
 * Runs message-queue threads on top of QThread. The constructor makes and registers the object's
 * own ThreadQueue, so m_nThreadID exists and posts are kept before the thread starts. CreateThread
 * then moves that queue onto a Runner, whose run calls threadMain. threadMain makes the queue
 * current, runs either the worker procedure or InitInstance, Run and ExitInstance, and then shuts
 * the queue down and unbinds it from any thread so the destructor can delete it. The application
 * thread instead adopts the calling thread's existing queue, which it does not own.
 */
#include "platform/core/Thread.h"

#include "platform/core/MessageTarget.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <pthread.h>

#include <atomic>

namespace platform {

class CWinThread::Runner : public QThread
{
public:
    explicit Runner(CWinThread *owner) : m_owner(owner) {}

    // After QThread::wait(): orders everything the thread did before the
    // waiter goes on. Qt's own wait does too, but through futexes that
    // ThreadSanitizer cannot see; this one it can.
    void joined() const { (void)m_ended.load(std::memory_order_acquire); }

protected:
    void run() override
    {
        m_owner->threadMain();
        // The release store pairs with the acquire load in joined, so a joiner sees every write
        // threadMain made.
        m_ended.store(true, std::memory_order_release);
    }

private:
    CWinThread *m_owner;
    std::atomic<bool> m_ended{false};
};

namespace {

// Ranges at both ends, exact values in between: -5 falls under LOWEST and gives LowestPriority, 2
// (HIGHEST) reaches the "< TIME_CRITICAL" test and gives HighestPriority, and 20 gives
// TimeCriticalPriority.
QThread::Priority qtPriority(int priority)
{
    if (priority <= THREAD_PRIORITY_IDLE)
        return QThread::IdlePriority;
    if (priority <= THREAD_PRIORITY_LOWEST)
        return QThread::LowestPriority;
    if (priority == THREAD_PRIORITY_BELOW_NORMAL)
        return QThread::LowPriority;
    if (priority == THREAD_PRIORITY_NORMAL)
        return QThread::NormalPriority;
    if (priority == THREAD_PRIORITY_ABOVE_NORMAL)
        return QThread::HighPriority;
    if (priority < THREAD_PRIORITY_TIME_CRITICAL)
        return QThread::HighestPriority;
    return QThread::TimeCriticalPriority;
}

} // namespace

CWinThread::CWinThread() : m_queue(new ThreadQueue)
{
    m_nThreadID = m_queue->id();
    m_queue->setPump(this);
}

CWinThread::CWinThread(AFX_THREADPROC proc, void *param) : CWinThread()
{
    m_proc = proc;
    m_param = param;
}

CWinThread::~CWinThread()
{
    // WM_QUIT ends Run's loop. The wait has no deadline, so a worker procedure that ignores the
    // quit keeps the destructor waiting until it returns.
    if (m_runner) {
        if (m_runner->isRunning()) {
            PostThreadMessage(WM_QUIT, 0, 0);
            m_runner->wait();
        }
        m_runner->joined();
        delete m_runner;
    }
    // An adopted queue belongs to its thread, so only this pump is taken off it, and only while
    // that queue still lives.
    if (m_ownsQueue)
        delete m_queue;
    else
        ThreadQueue::detachPump(m_nThreadID, this);
}

void CWinThread::AttachToCurrentThread()
{
    // Messages already posted to the constructor's queue die with it, and its id stops finding a
    // queue.
    delete m_queue;
    m_queue = ThreadQueue::current();
    m_ownsQueue = false;
    m_nThreadID = m_queue->id();
    m_queue->setPump(this);
}

BOOL CWinThread::CreateThread()
{
    // Once a Runner exists, even one whose thread has ended, or once the object has adopted
    // another thread's queue, this fails.
    if (m_runner || !m_ownsQueue)
        return FALSE;
    m_runner = new Runner(this);
    // Messages posted so far move along with the queue.
    m_queue->moveToThread(m_runner);
    m_runner->start(qtPriority(m_priority));
    return TRUE;
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    m_priority = priority;
    // Before start the value is only stored; CreateThread applies it.
    if (m_runner && m_runner->isRunning())
        m_runner->setPriority(qtPriority(priority));
    return TRUE;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::WaitForExit(DWORD milliseconds)
{
    // TRUE when no thread was ever started.
    if (!m_runner)
        return TRUE;
    if (!m_runner->wait(QDeadlineTimer(milliseconds)))
        return FALSE;
    m_runner->joined();
    return TRUE;
}

void CWinThread::threadMain()
{
    ThreadQueue::setCurrent(m_queue);
    if (m_proc) {
        m_nExitCode = static_cast<int>(m_proc(m_param));
    } else if (InitInstance()) {
        m_nExitCode = Run();
        // The base ExitInstance returns m_nExitCode, which holds Run's quit code at this point, so
        // the code survives unless a derived class changes it.
        m_nExitCode = ExitInstance();
    } else {
        m_nExitCode = ExitInstance();
    }
    // Senders still waiting on this thread are released with 0, and later posts and sends to its
    // id fail.
    m_queue->shutDown();
    // Its timers end with the thread: moved with live timers, Qt would keep
    // them for a thread that never comes to take them.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->unregisterTimers(m_queue);
    // The queue dies with the object, on the thread that deletes it.
    m_queue->moveToThread(nullptr);
    ThreadQueue::setCurrent(nullptr);
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return m_nExitCode;
}

int CWinThread::Run()
{
    m_nExitCode = m_queue->runLoop();
    return m_nExitCode;
}

BOOL CWinThread::PreTranslateMessage(MSG *msg)
{
    // hwnd 0 marks a thread message, which only the handler map sees.
    if (msg->hwnd == 0)
        return DispatchThreadMessage(msg);
    return WalkPreTranslateTree(msg);
}

void CWinThread::OnThreadMessage(UINT message, ThreadHandler handler)
{
    // QHash::insert replaces an existing entry for the key.
    m_handlers.insert(message, std::move(handler));
}

BOOL CWinThread::DispatchThreadMessage(MSG *msg)
{
    const auto it = m_handlers.constFind(msg->message);
    if (it == m_handlers.constEnd())
        return FALSE;
    (*it)(msg->wParam, msg->lParam);
    return TRUE;
}

UINT_PTR CWinThread::SetTimer(UINT_PTR id, UINT milliseconds)
{
    // hwnd 0 makes it a thread timer: each tick is dispatched as WM_TIMER with wParam `id`, so it
    // comes back through PreTranslateMessage to the handler map.
    m_queue->setTimer(0, id, milliseconds);
    return id;
}

BOOL CWinThread::KillTimer(UINT_PTR id)
{
    return m_queue->killTimer(0, id);
}

CWinThread *AfxBeginThread(AFX_THREADPROC proc, void *param, int priority)
{
    auto *thread = new CWinThread(proc, param);
    // Stored before start, so the thread begins at this priority.
    thread->SetThreadPriority(priority);
    thread->CreateThread();
    return thread;
}

void NameThisThread(const QByteArray &name)
{
    pthread_setname_np(pthread_self(), name.left(15).constData());
}

} // namespace platform
