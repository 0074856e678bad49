#pragma once
// The console's close-request watcher: waits for UnInstall's request and
// then asks the main frame to end the program.
#include "engine/ConsoleMessages.h"
#include "platform/core/CloseRequest.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <memory>

namespace platform {
class CWinThread;
}

// This login's close-request memory as a console made or joined it.
struct CloseRequestMemory
{
    std::unique_ptr<platform::CloseRequestChannel> channel;
    platform::CloseRequestChannel::Status status = platform::CloseRequestChannel::Status::CreateFailed;
};

// Made or joined by a console as it starts, before it waits for one that
// closes: a request written from then on is its own.
CloseRequestMemory JoinCloseRequestMemory();

// Worker-thread procedure; `param` is made by StartUninstallWatchThread and
// taken over by the thread. Polls every 300 ms for as long as no request
// made since the memory was joined has come and the watcher is not ended.
// Returns 1 after posting WM_UNINSTALL_CLOSE to the frame, keeping the
// memory, marked as closing, until the process ends; 0 when ended first,
// and at once, after its message box, when the close-request memory cannot
// be made or mapped.
UINT UninstallWatchThread(void *param);

// Starts UninstallWatchThread for `frame` at the lowest priority, on
// `memory`.
platform::CWinThread *StartUninstallWatchThread(HWND frame, CloseRequestMemory memory = JoinCloseRequestMemory());

// Ends the watcher last started, for a console that ends without a request
// (Exit, a signal): the close-request memory goes with it. Waits at most
// `milliseconds` for that; true when it has gone.
bool EndUninstallWatch(uint32_t milliseconds = 1000);

// For a console starting on `own`: whether a request written before it came
// lies in the memory untaken, or a console that took one still runs. That
// console is about to end, or ending.
bool CloseRequestPending(const CloseRequestMemory &own);
// Whether a console sharing `own` has taken a request and still runs.
bool ClosingConsoleRuns(const CloseRequestMemory &own);
