#pragma once
// Pelwick's application object: the start-up that decides whether this copy
// may run (only one copy may own the SNMP trap port), prepares what the
// console shares, makes the map document with its frame and views, and
// starts the device monitor.
#include "engine/UninstallWatchThread.h"
#include "platform/core/ProcessStart.h"
#include "platform/framework/WinApp.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace framework {
class CFrameWnd;
class CView;
}
class ShowRequestListener;
class CThreadNamedPipe;
namespace platform {
class TerminationSignals;
}

class CMainApp : public framework::CWinApp
{
public:
    // `newFrame` and `newView` make the main frame and the group tree view
    // for the document template.
    CMainApp(std::function<framework::CFrameWnd *()> newFrame, std::function<framework::CView *()> newView);
    ~CMainApp() override;

    BOOL InitInstance() override;
    // The loop's quit code, or kStartFailedExitCode after a failed start.
    int ExitInstance() override;

    // 0 when UDP port 162 of IPv4 can be bound, 1 when another program (a
    // running copy) owns it; an IPv6 socket that cannot be made marks IPv6
    // unusable. Leaves no socket open.
    static int ProbeTrapPort();
    // "Quorlane" beside the program.
    static QString GetDeviceMonitorPath();
    // Starts Quorlane from the program's folder, never from anywhere else,
    // not waited for. FALSE when it cannot be started; `why`, when given,
    // then gets the system's reason.
    BOOL StartDeviceMonitor(QString *why = nullptr);
    // Whether the Quorlane this console started last is still running
    // (it may not have connected yet).
    bool DeviceMonitorRunning() const { return *m_monitorRunning; }
    // Asks the Quorlane started last to end (SIGTERM), for one that has not
    // connected and so cannot be told over the pipe.
    void EndDeviceMonitor() const { m_monitor.Terminate(); }
    // The close-request memory the program joined as it started; start-up
    // joins one itself when it was given none.
    void SetCloseRequestMemory(CloseRequestMemory memory) { m_closeRequest = std::move(memory); }
    // That memory, for the frame's watcher; joined now when it was already
    // handed over.
    CloseRequestMemory TakeCloseRequestMemory();

    // The main window, stored once it is shown; the pipe thread's owner.
    HWND m_hMainWnd = 0;
    // The pipe link's server end; other parts send pipe commands through it.
    CThreadNamedPipe *m_pPipeThread = nullptr;

private:
    // SIGTERM or SIGHUP: the console ends as on the uninstaller's request,
    // once its main window is there to do it; a box open before that ends
    // at once.
    void EndOnSignal();

    std::function<framework::CFrameWnd *()> m_newFrame;
    std::function<framework::CView *()> m_newView;
    std::unique_ptr<ShowRequestListener> m_showRequests;
    std::unique_ptr<platform::TerminationSignals> m_endSignals;
    bool m_endSignalled = false;
    std::optional<CloseRequestMemory> m_closeRequest;
    // Shared with the thread that sees the monitor end, which may outlive this.
    std::shared_ptr<std::atomic<bool>> m_monitorRunning = std::make_shared<std::atomic<bool>>(false);
    platform::ProcessHandle m_monitor;
};

// The running console's application object; null outside the console.
CMainApp *ConsoleApp();

// The running console's end of the link to the device monitor; null until
// start-up has made it (or outside the console).
CThreadNamedPipe *MonitorPipe();
