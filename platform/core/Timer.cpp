#include "platform/core/Timer.h"

#include "platform/core/HandleTable.h"
#include "platform/core/ThreadQueue.h"

namespace platform {

namespace {

// Runs `action` on the queue of `hwnd`'s thread while the queue cannot vanish.
template<typename Action>
bool withWindowQueue(HWND hwnd, Action action)
{
    std::lock_guard lock(handles::registryMutex());
    const DWORD threadId = handles::thread(hwnd);
    if (threadId == 0)
        return false;
    if (threadId == GetCurrentThreadId())
        return action(ThreadQueue::current());
    // Another thread's window: the queue applies it on its own thread.
    bool result = false;
    ThreadQueue::forQueue(threadId, [&](ThreadQueue *queue) { result = action(queue); });
    return result;
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds)
{
    const bool ok = withWindowQueue(hwnd, [&](ThreadQueue *queue) {
        queue->setTimer(hwnd, id, milliseconds);
        return true;
    });
    return ok ? id : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return withWindowQueue(hwnd, [&](ThreadQueue *queue) { return queue->killTimer(hwnd, id); });
}

UINT_PTR SetThreadTimer(UINT_PTR id, UINT milliseconds)
{
    ThreadQueue::current()->setTimer(0, id, milliseconds);
    return id;
}

BOOL KillThreadTimer(UINT_PTR id)
{
    return ThreadQueue::current()->killTimer(0, id);
}

} // namespace platform
