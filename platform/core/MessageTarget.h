#pragma once
// Anything that receives window messages: it owns a handle, lives on the
// thread that created the handle, and has its messages dispatched there.
#include "platform/core/MessageIds.h"
#include "platform/core/MessagePayload.h"

namespace platform {

class MessageTarget
{
public:
    MessageTarget() = default;
    MessageTarget(const MessageTarget &) = delete;
    MessageTarget &operator=(const MessageTarget &) = delete;
    virtual ~MessageTarget();

    HWND GetSafeHwnd() const { return m_hWnd; }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Sees posted messages, timers and key input before WindowProc does;
    // TRUE swallows the message.
    virtual BOOL PreTranslateMessage(MSG *msg);
    // The next target outward that may pre-translate this one's messages.
    virtual MessageTarget *PreTranslateParent() const { return nullptr; }

protected:
    // Gives the target a handle on the calling thread; a second call keeps
    // the first handle.
    HWND CreateHandle();
    // Ends the handle: later posts fail, pending ones are dropped, timers end.
    void DestroyHandle();

    HWND m_hWnd = 0;
};

// Queues the message on the window's thread; FALSE for a dead handle. A
// value to hand over travels with the overloads of MessagePayload.h.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the window procedure on the window's thread and returns its result;
// from another thread it blocks until the message is handled, handling the
// messages sent to the waiting thread meanwhile. 0 for a dead handle.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hwnd);
// Messages posted to the window's thread that wait to be handled; a poster
// that must not outrun its reader holds back on it.
size_t WaitingMessages(HWND hwnd);

// Offers `msg` to the pre-translate chain from its window outward.
BOOL WalkPreTranslateTree(MSG *msg);

} // namespace platform
