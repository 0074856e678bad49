#pragma once
// The console's close-request watcher: waits for UnInstall's request and
// then asks the main frame to end the program.
#include "engine/ConsoleMessages.h"
#include "platform/core/WinTypes.h"

namespace platform {
class CWinThread;
}

// Worker-thread procedure; `param` is the main frame's HWND. Polls every
// 300 ms for as long as no request has come. Returns 1 after posting
// WM_UNINSTALL_CLOSE; 0 at once, after its message box, when the
// close-request memory cannot be made or mapped.
UINT UninstallWatchThread(void *param);

// Starts UninstallWatchThread for `frame` at the lowest priority.
platform::CWinThread *StartUninstallWatchThread(HWND frame);
