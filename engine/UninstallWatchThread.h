#pragma once
// The console's close-request watcher: waits for UnInstall's request and
// then asks the main frame to end the program.
#include "engine/ConsoleMessages.h"
#include "platform/core/WinTypes.h"

#include <cstdint>

namespace platform {
class CWinThread;
}

// Worker-thread procedure; `param` is made by StartUninstallWatchThread and
// taken over by the thread. Polls every 300 ms for as long as no request has
// come and the watcher is not ended. Returns 1 after posting
// WM_UNINSTALL_CLOSE to the frame, keeping the memory, marked as taken,
// until the process ends; 0 when ended first, and at once, after
// its message box, when the close-request memory cannot be made or mapped.
UINT UninstallWatchThread(void *param);

// Starts UninstallWatchThread for `frame` at the lowest priority.
platform::CWinThread *StartUninstallWatchThread(HWND frame);

// Ends the watcher last started, for a console that ends without a request
// (Exit, a signal): the close-request memory goes with it. Waits at most
// `milliseconds` for that; true when it has gone.
bool EndUninstallWatch(uint32_t milliseconds = 1000);

// Whether a close request, or the mark of one taken, lies in this login's
// close-request memory while a console holds it: that console is about to
// end, or ending.
bool CloseRequestPending();
