/*
 * Binds each MessageTarget to a handle in the handle table, registered with the creating thread's
 * id, and routes posts and sends through that table to the owning thread. A post looks up the
 * thread and queues under the registry mutex held across both steps; a send from the owning thread
 * calls WindowProc directly inside a HandlingScope, while one from another thread goes through the
 * sender's ThreadQueue.
 */
#include "platform/core/MessageTarget.h"

#include "platform/core/HandleTable.h"
#include "platform/core/ThreadQueue.h"

namespace platform {

MessageTarget::~MessageTarget()
{
    DestroyHandle();
}

BOOL MessageTarget::PreTranslateMessage(MSG *)
{
    return FALSE;
}

HWND MessageTarget::CreateHandle()
{
    if (m_hWnd == 0)
        m_hWnd = handles::add(this, GetCurrentThreadId());
    return m_hWnd;
}

void MessageTarget::DestroyHandle()
{
    if (m_hWnd == 0)
        return;
    // The timers are ended through the calling thread's queue, before the handle leaves the table.
    ThreadQueue::current()->killTimersOf(m_hWnd);
    handles::remove(m_hWnd);
    m_hWnd = 0;
}

namespace {

MSG windowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

// `payload` is taken by the message when it is queued.
BOOL post(const MSG &msg, std::unique_ptr<detail::PayloadBox> &payload)
{
    std::lock_guard lock(handles::registryMutex());
    const DWORD threadId = handles::thread(msg.hwnd);
    // The payload is moved out only when the queue takes the message; for a dead handle it stays
    // in the caller's pointer and is freed as postPayload returns.
    return threadId != 0 && ThreadQueue::post(threadId, msg, payload);
}

LRESULT send(const MSG &msg, detail::PayloadBox *payload)
{
    const DWORD threadId = handles::thread(msg.hwnd);
    if (threadId == 0)
        return 0;
    ThreadQueue *self = ThreadQueue::current();
    if (threadId == self->id()) {
        MessageTarget *target = handles::target(msg.hwnd);
        // A handle whose thread is known but whose target is not yet gives 0, as a dead handle
        // would.
        if (!target)
            return 0;
        // The scope lets TakePayload in WindowProc find this payload, and nests inside any message
        // already being handled.
        const detail::HandlingScope handling(payload);
        return target->WindowProc(msg.message, msg.wParam, msg.lParam);
    }
    // Another thread's window: the message is handed over through this thread's queue, which waits
    // for the answer.
    return self->sendFrom(msg, payload);
}

} // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::unique_ptr<detail::PayloadBox> none;
    return post(windowMessage(hwnd, message, wParam, lParam), none);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return send(windowMessage(hwnd, message, wParam, lParam), nullptr);
}

BOOL detail::postPayload(HWND hwnd, UINT message, std::unique_ptr<PayloadBox> payload, LPARAM lParam)
{
    return post(windowMessage(hwnd, message, reinterpret_cast<WPARAM>(payload.get()), lParam), payload);
}

LRESULT detail::sendPayload(HWND hwnd, UINT message, std::unique_ptr<PayloadBox> payload, LPARAM lParam)
{
    // The sender waits, so the payload stays here and is only lent to the handler.
    return send(windowMessage(hwnd, message, reinterpret_cast<WPARAM>(payload.get()), lParam), payload.get());
}

BOOL IsWindow(HWND hwnd)
{
    return handles::thread(hwnd) != 0;
}

size_t WaitingMessages(HWND hwnd)
{
    const DWORD threadId = handles::thread(hwnd);
    return threadId ? ThreadQueue::waiting(threadId) : 0;
}

BOOL WalkPreTranslateTree(MSG *msg)
{
    // The walk stops at the first target that swallows the message, or when a target names no
    // parent.
    for (MessageTarget *target = handles::target(msg->hwnd); target; target = target->PreTranslateParent()) {
        if (target->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

} // namespace platform
