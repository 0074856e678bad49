#include "console/MainApp.h"

#include "console/OrbaDocument.h"

#include "engine/ConsoleMessages.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/LangString.h"
#include "engine/LostTrapsLog.h"
#include "platform/core/ShowRequest.h"
#include "engine/Node.h"
#include "engine/OrbaDocumentLoadMap.h"
#include "engine/PelwickIds.h"
#include "engine/RuntimeFolderLog.h"
#include "engine/StartFileRefusals.h"
#include "engine/ThreadNamedPipeConsole.h"
#include "engine/TrapReceiverThread.h"
#include "engine/UninstallWatchThread.h"
#include "platform/core/HeldPorts.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ProcessStart.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RuntimeFolder.h"
#include "platform/core/TerminationSignals.h"
#include "platform/core/ThreadQueue.h"
#include "platform/snmplib/SnmpDll.h"
#include "platform/snmplib/TrapListener.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/FrameWnd.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The document template's string: window title, document name, new-file
// name, filter name and extensions.
const QString kDocTemplateString = QStringLiteral("Velmora\nNewMap.map\nNewMap.map\nVelmora Map(*.mapv4 *.mapv6)\n.mapv4;.mapv6\n");

constexpr uint16_t kTrapPort = 162;

// The result of one bind attempt on the trap port.
enum class Bind { Bound, Taken, NoSocket };

Bind bindTrapPort(int family)
{
    // Bound by this program at its start.
    if (platform::HoldsUdpPort(family, kTrapPort))
        return Bind::Bound;
    const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Bind::NoSocket;
    int bound;
    if (family == AF_INET6) {
        // Only the IPv6 port: the IPv4 one is a port of its own, as it is for
        // the trap receivers that bind it later.
        const int on = 1;
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(kTrapPort);
        bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(kTrapPort);
        bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    close(fd);
    return bound == 0 ? Bind::Bound : Bind::Taken;
}

// How long a console that is closing may take to give its ports up: its
// threads end first, which on a busy machine takes seconds.
constexpr int kClosingConsoleWaitMs = 10000;
constexpr int kClosingConsolePollMs = 20;

// Tries `done` until it holds or the wait is over; its last answer.
bool waitForClosingConsole(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(kClosingConsoleWaitMs);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kClosingConsolePollMs);
    }
}

} // namespace

CMainApp *ConsoleApp()
{
    return dynamic_cast<CMainApp *>(framework::AfxGetApp());
}

CThreadNamedPipe *MonitorPipe()
{
    CMainApp *app = ConsoleApp();
    return app ? app->m_pPipeThread : nullptr;
}

CMainApp::CMainApp(std::function<framework::CFrameWnd *()> newFrame, std::function<framework::CView *()> newView)
    : CWinApp(kAppName), m_newFrame(std::move(newFrame)), m_newView(std::move(newView))
{
}

CMainApp::~CMainApp() = default;

CloseRequestMemory CMainApp::TakeCloseRequestMemory()
{
    if (!m_closeRequest)
        return JoinCloseRequestMemory();
    CloseRequestMemory memory = std::move(*m_closeRequest);
    m_closeRequest.reset();
    return memory;
}

BOOL CMainApp::InitInstance()
{
    // A logout or shutdown must not leave the modem's lock, the close
    // request's memory or a device monitor behind.
    m_endSignals = std::make_unique<platform::TerminationSignals>([this](int) { EndOnSignal(); });
    // Texts come from "0404.Dll" or "0804.Dll" beside the program when one is there.
    LoadLanguageLibrary(platform::programFolder());
    static_assert(framework::AFX_IDP_NO_FILE_TO_SAVE == IDS_NO_FILE_TO_SAVE_IN);
    framework::AfxSetStringLoader(&LoadLangString);
    initv3MP_1();

    // Joined before the wait below, so a request written during it is this
    // console's.
    if (!m_closeRequest)
        m_closeRequest = JoinCloseRequestMemory();
    // A console that the uninstaller has just asked to close holds the trap
    // port until its trap thread stops: it is no running copy. Once none is
    // closing and the port is free, a request left untaken waits for no one.
    if (CloseRequestPending(*m_closeRequest))
        waitForClosingConsole(
            [this] { return !ClosingConsoleRuns(*m_closeRequest) && bindTrapPort(AF_INET) == Bind::Bound; });
    // Only one copy may own the trap port; a second one shows the running
    // copy's window instead.
    if (ProbeTrapPort() != 0) {
        AskWindowToShow(kAppName);
        MarkStartFailed();
        return FALSE;
    }
    // Ended during the probe's boxes: nothing has started that needs closing.
    if (m_endSignalled)
        return FALSE;
    // The IPv4 traps are received from now on, so a second copy finds the
    // port taken; what the library forwards waits for the trap receiver.
    snmplib::TrapListener::instance().setLossReport(LogTrapsLostAtPort);
    DLL_StartTrapThread();
    LogRuntimeFolderRefusal();
    // Looked at before anything writes them; told once the console runs.
    const QStringList refusedFiles = TellRefusedStartFiles();

    // The thirteen locks are ready before anything runs: they are made with
    // the program-wide objects, in their order, before the entry function.

    auto *docTemplate = new framework::CSingleDocTemplate(
        IDR_MAINFRAME, kDocTemplateString, [] { return new OrbaDocument; }, m_newFrame, m_newView);
    AddDocTemplate(docTemplate);
    // The document, its frame (which reads the auto-load settings) and the views.
    if (!docTemplate->OpenDocumentFile(QString(), TRUE) || !m_pMainWnd) {
        framework::AfxMessageBox(QStringLiteral("Velmora cannot start: its main window could not be made."),
                                 MB_OK | MB_ICONSTOP);
        MarkStartFailed();
        return FALSE;
    }

    m_pMainWnd->ShowWindow(framework::SW_SHOW);
    m_hMainWnd = m_pMainWnd->GetSafeHwnd();
    // Ended while starting: the close runs now, before the pipe and the
    // device monitor start, since a quit already asked for ends the message
    // loop before it would take a posted request.
    if (m_endSignalled) {
        m_pMainWnd->SendMessage(WM_UNINSTALL_CLOSE, 0, 0);
        return TRUE;
    }

    // Lives as long as the process, as the link to the device monitor does.
    m_pPipeThread = new CThreadNamedPipe(m_hMainWnd, PIPE_ROLE_SERVER, TheConsolePipeProgram());
    m_pPipeThread->CreateThread();
    m_pPipeThread->SetThreadPriority(platform::THREAD_PRIORITY_NORMAL);

    // Posted, so the map opens from the message loop once start-up is done.
    // The default map is opened when its file is there.
    if (const UINT message = FirstMapMessage())
        m_pMainWnd->PostMessage(message, message == WM_NEW_DEFAULT_MAP ? kOpenDefaultMapFile : 0, 0);

    g_nodeClipboard.clear();
    CollectLocalAddresses(g_strLocalAddress);

    // The title is how a second copy finds this one.
    m_pMainWnd->SetWindowText(kAppName);
    m_showRequests = std::make_unique<ShowRequestListener>(kAppName, [this] {
        if (m_pMainWnd) {
            m_pMainWnd->ShowWindow(framework::SW_SHOWNORMAL);
            m_pMainWnd->SetForegroundWindow();
        }
    });

    StartDeviceMonitor();
    m_pMainWnd->SetForegroundWindow();
    // Boxes that wait for no one: the console runs on, and a close request
    // or Exit ends it, while they are up.
    for (const QString &text : refusedFiles)
        platform::MessageBoxModeless(m_hMainWnd, text, m_pszAppName, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

void CMainApp::EndOnSignal()
{
    if (m_endSignalled)
        return;
    m_endSignalled = true;
    if (m_hMainWnd)
        platform::PostMessage(m_hMainWnd, WM_UNINSTALL_CLOSE, 0, 0);
    else
        // Start-up's boxes end with their cancel answer and the rest of it
        // asks nothing; the close runs once the main window is there.
        platform::PostQuitMessage(0);
}

int CMainApp::ExitInstance()
{
    const int code = CWinApp::ExitInstance();
    return code == 0 && StartFailed() ? kStartFailedExitCode : code;
}

int CMainApp::ProbeTrapPort()
{
    if (bindTrapPort(AF_INET6) == Bind::NoSocket) {
        g_bIPv6Usable = 0;
        framework::AfxMessageBox(QStringLiteral("Can't use IPv6 Protocol !"), MB_OK | MB_ICONSTOP);
    }
    // The IPv4 port decides: a running copy always holds it (its IPv4 trap
    // listener), while the IPv6 one it holds only with an IPv6 map open.
    const Bind v4 = bindTrapPort(AF_INET);
    if (v4 == Bind::NoSocket)
        framework::AfxMessageBox(LoadLangString(IDS_OPEN_SOCKET_V4_FAIL), MB_OK | MB_ICONSTOP);
    if (v4 == Bind::Bound)
        return 0;
    framework::AfxMessageBox(QStringLiteral("SNMP trap port is using,please close SNMP trap port then restart Velmora again !"),
                             MB_OK | MB_ICONSTOP);
    return 1;
}

QString CMainApp::GetDeviceMonitorPath()
{
    return platform::programFolder() + QStringLiteral("Quorlane");
}

BOOL CMainApp::StartDeviceMonitor(QString *why)
{
    const QString path = GetDeviceMonitorPath();
    // Only the program's own folder: a bare name would be looked up in PATH.
    if (!QDir::isAbsolutePath(path)) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(ENOENT));
        return FALSE;
    }
    const std::shared_ptr<std::atomic<bool>> running = m_monitorRunning;
    running->store(true);
    // It meets the console in the console's runtime folder, whichever that is.
    platform::ProcessStart started = platform::startWatched(
        path, {}, QString(), platform::runtimeFolderEnvironment(), [running](int) { running->store(false); });
    if (!started.started) {
        running->store(false);
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(started.error));
        return FALSE;
    }
    m_monitor = std::move(started.process);
    return TRUE;
}
