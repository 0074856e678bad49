#include "console/MainFrameWnd.h"

#include "console/ConsoleEventPopup.h"
#include "console/OrbaFileView.h"
#include "notify/dialogs/EmailDlg.h"
#include "notify/dialogs/SmsDlg.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/UninstallWatchThread.h"
#include "notify/SendEventThread.h"
#include "platform/core/Clock.h"
#include "platform/core/DetachThread.h"
#include "platform/core/MessageBoxService.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/snmplib/SnmpDll.h"

#include <QDateTime>
#include <QMainWindow>

namespace {

constexpr UINT_PTR kClockTimer = 5;
constexpr UINT kClockPeriodMs = 360;
// The clock pane is rewritten every 40 ticks (14.4 s).
constexpr unsigned kClockEveryTicks = 40;
constexpr int kClockPane = 6;

// The first press of Ctrl+N, Ctrl+O and Ctrl+S: the character and its
// whole flags word (scan code, no repeat, Alt or extended bits).
struct Shortcut
{
    WPARAM character;
    WORD flags;
    UINT command;
};
constexpr Shortcut kShortcuts[] = {{14, 49, framework::ID_FILE_NEW}, {15, 24, framework::ID_FILE_OPEN}, {19, 31, ID_FILE_SAVE_MAP}};

} // namespace

CMainFrameWnd::CMainFrameWnd()
{
    MapMessage(WM_CREATE, &CMainFrameWnd::OnCreate);
    MapMessage(WM_DESTROY, &CMainFrameWnd::OnDestroy);
    MapMessage(WM_TIMER, &CMainFrameWnd::OnTimer);
    MapMessage(WM_CHAR, &CMainFrameWnd::OnChar);
    MapRouter();
    MapCommands();
}

CMainFrameWnd::~CMainFrameWnd() = default;

LRESULT CMainFrameWnd::OnCreate(WPARAM, LPARAM)
{
    // Worker threads post to the frame from now on.
    g_hMainFrame = GetSafeHwnd();
    if (!CreateToolBar())
        return -1;
    CreateStatusBar();
    AddTrayIcon();
    SetTimer(kClockTimer, kClockPeriodMs);
    if (!RegisterDefaults())
        platform::MessageBox(GetSafeHwnd(), LoadLangString(IDS_CANNOT_ACCESS_REGISTRY), LoadLangString(IDS_ERROR_CAPTION),
                             MB_OK | MB_ICONSTOP);
    LoadMenuTexts();
    CreateNotificationSettings();
    GetWidget()->resize(1000, 700);
    CMainApp *app = ConsoleApp();
    platform::DetachThread(
        StartUninstallWatchThread(GetSafeHwnd(), app ? app->TakeCloseRequestMemory() : JoinCloseRequestMemory()));
    // The pop-up is the notification thread's view of this window: it must
    // be there before the thread starts.
    InstallConsoleEventPopup(this);
    m_notification = std::make_unique<SendEventThread>(GetSafeHwnd());
    g_pSendEventThread = m_notification.get();
    m_notification->CreateThread();
    return 0;
}

void CMainFrameWnd::StopNotificationThread()
{
    if (!m_notification)
        return;
    g_pSendEventThread = nullptr;
    m_notification->Stop();
}

void CMainFrameWnd::CreateNotificationSettings()
{
    m_pEmailDlg = std::make_unique<CEmailDlg>(this);
    m_pSmsDlg = std::make_unique<CSMSDlg>(this);
}

BOOL CMainFrameWnd::OnCreateClient(framework::CCreateContext *context)
{
    auto *splitter = new CSplitterWnd(GetMainWindow());
    splitter->CreateStatic(GetMainWindow(), 1, 2);
    // Column 0 the group tree, column 1 the device list, sharing the
    // document; made outside the splitter, which then takes them as panes.
    framework::CView *tree = CreateView(context, splitter->IdFromRowCol(0, 0), GetMainWindow());
    auto *list = new OrbaFileView;
    if (!tree || !list->Create(GetMainWindow(), context, splitter->IdFromRowCol(0, 1)))
        return FALSE;
    splitter->CreateView(0, 0, tree->GetWidget(), QSize(250, 1000));
    splitter->CreateView(0, 1, list->GetWidget(), QSize(100, 100));
    // As a static splitter does, the tree keeps its width and the list takes the rest.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    SetClientWidget(splitter);
    if (framework::CMenu *menu = GetMenu()) {
        menu->CheckMenuItem(ID_VIEW_ICON_STYLE, m_bIconStyle ? framework::MF_CHECKED : framework::MF_UNCHECKED);
        menu->CheckMenuItem(ID_VIEW_REPORT_STYLE, m_bIconStyle ? framework::MF_UNCHECKED : framework::MF_CHECKED);
    }
    LoadTrayMenu();
    return TRUE;
}

QString CMainFrameWnd::GetMessageString(UINT id) const
{
    return LoadLangString(id).section(u'\n', 0, 0);
}

LRESULT CMainFrameWnd::OnTimer(WPARAM id, LPARAM)
{
    if (id != kClockTimer)
        return 0;
    if (m_nTicks % kClockEveryTicks == 0 && m_statusBar) {
        const QTime now = platform::clock().localNow().time();
        m_statusBar->SetPaneText(kClockPane, QString::asprintf("%s %02d:%02d", now.hour() >= 12 ? "PM" : "AM", now.hour(), now.minute()));
    }
    platform::PostMessage(m_hListWnd, WM_BLINK_TICK, 0, 0);
    ++m_nTicks;
    return 0;
}

LRESULT CMainFrameWnd::OnChar(WPARAM character, LPARAM flags)
{
    for (const Shortcut &shortcut : kShortcuts) {
        if (shortcut.character != character || HIWORD(flags) != shortcut.flags)
            continue;
        if (shortcut.command == ID_FILE_SAVE_MAP)
            OnFileSave();
        else
            PostMessage(WM_COMMAND, shortcut.command, 0);
    }
    return 0;
}

LRESULT CMainFrameWnd::OnDestroy(WPARAM, LPARAM)
{
    SendCloseToMonitor();
    RemoveTrayIcon();
    StopNotificationThread();
    EndUninstallWatch();
    return 0;
}

void CMainFrameWnd::SendCloseToMonitor()
{
    if (CThreadNamedPipe *pipe = MonitorPipe(); pipe && pipe->HasClient())
        pipe->WriteCommand(PIPE_CLOSE_QUORLANE);
    else if (CMainApp *app = ConsoleApp())
        // Started but not connected (still starting, or held in a box): it
        // would wait for a console that is gone.
        app->EndDeviceMonitor();
}

void CMainFrameWnd::OnClose()
{
    HideToTray();
}

void CMainFrameWnd::HideToTray()
{
    // Without a tray to bring it back from, the window only goes down to
    // the task bar.
    ShowWindow(framework::trayIconShown(GetSafeHwnd(), m_trayIcon.uID) ? framework::SW_HIDE : framework::SW_MINIMIZE);
}

void CMainFrameWnd::BringBack()
{
    ShowWindow(IsIconic() ? framework::SW_RESTORE : framework::SW_SHOW);
}

void CMainFrameWnd::OnExit()
{
    // The open map is the console's document.
    if (auto *document = dynamic_cast<OrbaDocument *>(g_pMapDocument); document && !document->CanCloseFrame(this))
        return;
    RemoveTrayIcon();
    DLL_StopTrapThread();
    // Before the locks: a mail worker may be writing the system log.
    StopNotificationThread();
    // No log file may be half written when the program goes.
    platform::CAutoCriticalSection settings(&g_csLogSettings);
    platform::CAutoCriticalSection history(&g_csCsvMerge[0]);
    platform::CAutoCriticalSection extended(&g_csCsvMerge[1]);
    platform::CAutoCriticalSection events(&g_csCsvMerge[2]);
    platform::CAutoCriticalSection agent(&g_csCsvMerge[3]);
    platform::CAutoCriticalSection systemLog(&g_csSystemLog);
    DestroyWindow();
}
