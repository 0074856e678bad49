#pragma once
// Timers that arrive as WM_TIMER messages with their id in wParam. An id may
// be any value (an object's address too); setting an id that runs already
// restarts it with the new period.
#include "platform/core/WinTypes.h"

namespace platform {

// Window timer: WM_TIMER goes to the window's procedure on its thread.
// Returns the id, 0 for a dead window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Thread timer of the calling thread: WM_TIMER arrives as a thread message
// (hwnd 0) through the thread's pre-translation.
UINT_PTR SetThreadTimer(UINT_PTR id, UINT milliseconds);
BOOL KillThreadTimer(UINT_PTR id);

} // namespace platform
