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
    ThreadQueue::current()->killTimersOf(m_hWnd);
    handles::remove(m_hWnd);
    m_hWnd = 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard lock(handles::registryMutex());
    const DWORD threadId = handles::thread(hwnd);
    if (threadId == 0)
        return FALSE;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return ThreadQueue::post(threadId, msg);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DWORD threadId = handles::thread(hwnd);
    if (threadId == 0)
        return 0;
    ThreadQueue *self = ThreadQueue::current();
    if (threadId == self->id()) {
        MessageTarget *target = handles::target(hwnd);
        return target ? target->WindowProc(message, wParam, lParam) : 0;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return self->sendFrom(msg);
}

BOOL IsWindow(HWND hwnd)
{
    return handles::thread(hwnd) != 0;
}

BOOL WalkPreTranslateTree(MSG *msg)
{
    for (MessageTarget *target = handles::target(msg->hwnd); target; target = target->PreTranslateParent()) {
        if (target->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

} // namespace platform
