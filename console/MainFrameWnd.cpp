#include "console/MainFrameWnd.h"

#include "console/OrbaFileView.h"
#include "console/StatusChangeRelay.h"
#include "engine/ConsoleMessages.h"
#include "engine/AppGlobals.h"
#include "engine/MainApp.h"
#include "engine/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "engine/StatusDerivation.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/UninstallWatchThread.h"
#include "notify/SendEventThread.h"
#include "platform/core/MessageIds.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Registry.h"
#include "platform/framework/WinApp.h"
#include "platform/snmplib/SnmpDll.h"

#include <QMainWindow>
#include <QSplitter>
#include <memory>

namespace {

// A REG_SZ value of `key` into a buffer of 260 bytes, cut after the stored
// characters; false when it cannot be read.
bool readText(platform::HKEY key, const QString &name, QString *text)
{
    BYTE buffer[260];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (platform::RegQueryValueEx(key, name, &type, buffer, &size) != platform::ERROR_SUCCESS || type != platform::REG_SZ)
        return false;
    const QString stored = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), size / 2);
    *text = stored.left(stored.indexOf(QChar(u'\0')));
    return true;
}

} // namespace

CMainFrameWnd::CMainFrameWnd()
{
    MapMessage(WM_CREATE, &CMainFrameWnd::OnCreate);
    MapMessage(WM_DESTROY, &CMainFrameWnd::OnDestroy);
    MapMessage(WM_DEVICE_STATUS, &CMainFrameWnd::OnDeviceStatus);
    MapMessage(WM_SHOW_LAST_TRAP, &CMainFrameWnd::OnShowLastTrap);
    MapMessage(WM_UNINSTALL_CLOSE, &CMainFrameWnd::OnUninstallClose);
    MapMessage(WM_NEW_DEFAULT_MAP, &CMainFrameWnd::NewMap);
    // The list opens the stored map and answers the device monitor.
    for (const UINT message : {WM_AUTOLOAD_MAP, WM_PIPE_GET_ALL_DEVICE_INFO})
        MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
            platform::PostMessage(m_hListWnd, message, wParam, lParam);
            return LRESULT(0);
        });
    MapMessage(WM_PIPE_GET_DEVICE_INFO, [this](WPARAM wParam, LPARAM) {
        if (std::unique_ptr<PipeAddressRecord> request = platform::TakePayload<PipeAddressRecord>(wParam))
            platform::PostMessage(m_hListWnd, WM_PIPE_GET_DEVICE_INFO, std::move(request));
        return LRESULT(0);
    });
    // The views' messages that the frame passes on unchanged.
    for (const UINT message : {WM_OPEN_GROUP, WM_DEVICE_INFO_CHANGED, WM_TREE_ADD_DEVICE, WM_TREE_ADD_GROUP,
                               WM_TREE_PASTE, WM_NOTIFY_DEVICES_DELETED, WM_SELECT_PARENT_GROUP})
        MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
            platform::PostMessage(m_hTreeWnd, message, wParam, lParam);
            return LRESULT(0);
        });
    for (const UINT message : {WM_SET_MAP_TITLE, WM_SET_ITEM_TEXT})
        MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
            if (std::unique_ptr<QString> text = platform::TakePayload<QString>(wParam))
                platform::PostMessage(m_hTreeWnd, message, std::move(text), lParam);
            return LRESULT(0);
        });
    for (const UINT message : {WM_SET_ICON_STYLE, WM_SET_REPORT_STYLE, WM_TOGGLE_LIST_STYLE, WM_BLINK_TICK,
                               WM_ARRANGE_ICONS, WM_SET_BACKGROUND_COLOR, WM_CANCEL_BACKGROUND_COLOR,
                               WM_CANCEL_BACKGROUND_IMAGE})
        MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
            platform::PostMessage(m_hListWnd, message, wParam, lParam);
            return LRESULT(0);
        });
    MapMessage(WM_SET_BACKGROUND_IMAGE, [this](WPARAM wParam, LPARAM) {
        if (std::unique_ptr<QString> path = platform::TakePayload<QString>(wParam))
            platform::PostMessage(m_hListWnd, WM_SET_BACKGROUND_IMAGE, std::move(path));
        return LRESULT(0);
    });
    MapMessage(WM_REGISTER_LIST_VIEW, &CMainFrameWnd::OnRegisterListView);
    MapMessage(WM_REGISTER_TREE_VIEW, &CMainFrameWnd::OnRegisterTreeView);
    MapCommand(ID_APP_EXIT, &CMainFrameWnd::OnExit);
    MapCommand(ID_TRAY_EXIT, &CMainFrameWnd::OnExit);
}

LRESULT CMainFrameWnd::OnCreate(WPARAM, LPARAM)
{
    // Worker threads post to the frame from now on.
    g_hMainFrame = GetSafeHwnd();
    ReadLoadMapSettings();
    GetWidget()->resize(800, 600);
    StartUninstallWatchThread(GetSafeHwnd());
    // Made once and never freed: the thread runs until the process ends.
    auto *notification = new SendEventThread(GetSafeHwnd());
    g_pSendEventThread = notification;
    notification->CreateThread();
    return 0;
}

LRESULT CMainFrameWnd::OnDestroy(WPARAM, LPARAM)
{
    SendCloseToMonitor();
    return 0;
}

LRESULT CMainFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list's Delete and Properties run in the tree, whatever view is active.
    if (message == WM_COMMAND && LOWORD(wParam) == ID_NODE_DELETE) {
        platform::PostMessage(m_hTreeWnd, WM_DELETE_SELECTED, 0, 0);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == ID_NODE_PROPERTIES) {
        platform::PostMessage(m_hTreeWnd, WM_COMMAND, wParam, 0);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == framework::ID_FILE_NEW)
        if (CThreadNamedPipe *pipe = MonitorPipe())
            pipe->WriteCommand(PIPE_DELETE_ALL_DEVICE);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrameWnd::SendCloseToMonitor()
{
    if (CThreadNamedPipe *pipe = MonitorPipe())
        pipe->WriteCommand(PIPE_CLOSE_QUORLANE);
}

LRESULT CMainFrameWnd::OnUninstallClose(WPARAM, LPARAM)
{
    // The uninstaller is waiting: no question about the map and no locks.
    DLL_StopTrapThread();
    SendCloseToMonitor();
    platform::PostQuitMessage(0);
    return 0;
}

LRESULT CMainFrameWnd::OnDeviceStatus(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<QString> address = platform::TakePayload<QString>(wParam);
    auto *document = dynamic_cast<OrbaDocument *>(GetActiveDocument());
    if (!document || !address || address->isEmpty())
        return 0;
    StatusChangeRelay relay(m_hListWnd, m_hTreeWnd, MonitorPipe());
    OnDeviceStatusChanged(*document, *address, static_cast<int>(lParam), relay);
    return 0;
}

LRESULT CMainFrameWnd::OnShowLastTrap(WPARAM, LPARAM)
{
    // The status bar's trap panes are not built yet; the trap, not taken
    // here, is freed after this message.
    return 0;
}

BOOL CMainFrameWnd::OnCreateClient(framework::CCreateContext *context)
{
    auto *splitter = new QSplitter(GetMainWindow());
    // Column 0 the group tree, column 1 the device list, sharing the document.
    framework::CView *tree = CreateView(context, framework::AFX_IDW_PANE_FIRST, splitter);
    auto *list = new OrbaFileView;
    if (!tree || !list->Create(splitter, context, framework::AFX_IDW_PANE_FIRST + 1))
        return FALSE;
    splitter->setSizes({250, 550});
    SetClientWidget(splitter);
    return TRUE;
}

void CMainFrameWnd::ReadLoadMapSettings()
{
    platform::HKEY root = 0;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora"), &root) != platform::ERROR_SUCCESS)
        return;
    platform::HKEY loadMap = 0;
    g_bAutoLoadMap = 0;
    g_strMapFilePath.clear();
    if (platform::RegOpenKeyEx(root, QStringLiteral("LoadMap"), &loadMap) == platform::ERROR_SUCCESS) {
        QString text;
        g_bAutoLoadMap = readText(loadMap, QStringLiteral("EnableAutoLoad"), &text) && text == QStringLiteral("enable");
        if (!readText(loadMap, QStringLiteral("MapFilePath"), &g_strMapFilePath))
            g_strMapFilePath.clear();
        platform::RegCloseKey(loadMap);
    }
    platform::RegCloseKey(root);
}

LRESULT CMainFrameWnd::NewMap(WPARAM, LPARAM)
{
    g_strNewMapTitle = QStringLiteral("NewMap");
    g_strMapFilePath = platform::programFolder() + (g_nIpMode ? QStringLiteral("NewMap.mapv4") : QStringLiteral("NewMap.mapv6"));
    platform::PostMessage(m_hTreeWnd, WM_SET_MAP_TITLE, std::make_unique<QString>(g_strNewMapTitle));
    return 0;
}

LRESULT CMainFrameWnd::OnRegisterListView(WPARAM list, LPARAM)
{
    m_hListWnd = static_cast<HWND>(list);
    return 0;
}

LRESULT CMainFrameWnd::OnRegisterTreeView(WPARAM tree, LPARAM)
{
    m_hTreeWnd = static_cast<HWND>(tree);
    return 0;
}

void CMainFrameWnd::OnClose()
{
    ShowWindow(framework::SW_HIDE);
}

void CMainFrameWnd::OnExit()
{
    if (g_pMapDocument && !g_pMapDocument->CanCloseFrame(this))
        return;
    DLL_StopTrapThread();
    // No log file may be half written when the program goes.
    platform::CAutoCriticalSection settings(&g_csLogSettings);
    platform::CAutoCriticalSection history(&g_csCsvMerge[0]);
    platform::CAutoCriticalSection extended(&g_csCsvMerge[1]);
    platform::CAutoCriticalSection events(&g_csCsvMerge[2]);
    platform::CAutoCriticalSection agent(&g_csCsvMerge[3]);
    platform::CAutoCriticalSection systemLog(&g_csSystemLog);
    DestroyWindow();
}
