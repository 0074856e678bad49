#pragma once
// Threads with a message queue: a user-interface thread runs InitInstance,
// then a message loop that hands thread messages to its handler map; a
// worker thread runs one procedure. Thread messages may be posted as soon as
// the object exists; they wait until the thread runs its loop.
#include "platform/core/ThreadQueue.h"
#include "platform/core/Timer.h"

#include <QByteArray>
#include <QHash>
#include <functional>

class QThread;

namespace platform {

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

using AFX_THREADPROC = UINT (*)(void *param);

class CWinThread : public MessagePump
{
public:
    CWinThread();
    // A worker thread that runs `proc(param)` instead of a message loop.
    CWinThread(AFX_THREADPROC proc, void *param);
    // Asks a running thread to quit and waits for it. A derived class whose
    // thread may still run ends it in its own destructor (WM_QUIT, then
    // WaitForExit): here its part is gone, and the thread's virtual calls
    // (Run, ExitInstance) would reach this class's instead.
    ~CWinThread() override;

    // Starts the thread; FALSE when it is running already.
    BOOL CreateThread();
    BOOL SetThreadPriority(int priority);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Hands `payload` to the thread with the message (MessagePayload.h).
    template<typename T>
    BOOL PostThreadMessage(UINT message, std::unique_ptr<T> payload, LPARAM lParam = 0)
    {
        return platform::PostThreadMessage(m_nThreadID, message, std::move(payload), lParam);
    }
    // Waits for the thread to end; TRUE when it has.
    BOOL WaitForExit(DWORD milliseconds);

    // Runs on the new thread; FALSE skips the message loop.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop; returns the quit code.
    virtual int Run();
    // Thread messages go to the handler map (TRUE when one handled it); window
    // messages walk their window's pre-translate chain.
    BOOL PreTranslateMessage(MSG *msg) override;

    // A thread timer of this thread; WM_TIMER arrives as a thread message.
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    BOOL KillTimer(UINT_PTR id);

    DWORD m_nThreadID;
    int m_nExitCode = 0;

protected:
    using ThreadHandler = std::function<void(WPARAM, LPARAM)>;
    // The thread message map: a later entry for the same message replaces
    // an earlier one, so a derived class overrides its base.
    void OnThreadMessage(UINT message, ThreadHandler handler);
    template<typename T>
    void OnThreadMessage(UINT message, void (T::*handler)(WPARAM, LPARAM))
    {
        T *self = static_cast<T *>(this);
        OnThreadMessage(message, [self, handler](WPARAM w, LPARAM l) { (self->*handler)(w, l); });
    }
    // Handles a thread message through the map; FALSE when none matches.
    BOOL DispatchThreadMessage(MSG *msg);

    ThreadQueue *queue() const { return m_queue; }
    // Used by the application, whose thread already exists.
    void AttachToCurrentThread();

private:
    class Runner;
    void threadMain();

    ThreadQueue *m_queue;
    bool m_ownsQueue = true;
    Runner *m_runner = nullptr;
    AFX_THREADPROC m_proc = nullptr;
    void *m_param = nullptr;
    int m_priority = THREAD_PRIORITY_NORMAL;
    QHash<UINT, ThreadHandler> m_handlers;
};

// Starts a worker thread running `proc(param)`; the object is never deleted
// by the framework.
CWinThread *AfxBeginThread(AFX_THREADPROC proc, void *param, int priority = THREAD_PRIORITY_NORMAL);

// Names the calling thread as tools such as top and perf show it; cut to
// the 15 bytes the system keeps.
void NameThisThread(const QByteArray &name);

} // namespace platform
