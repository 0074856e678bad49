// The main window as the router of the program's private messages: what the
// views, the worker threads, the notification thread and the tray post to it.
#include "console/MainFrameWnd.h"

#include "console/StatusChangeRelay.h"
#include "notify/SendEventThread.h"
#include "notify/dialogs/SmsDlg.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "engine/StatusDerivation.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/TrapEventQueue.h"
#include "engine/TrapSet.h"
#include "engine/UninstallWatchThread.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/RegKey.h"
#include "platform/framework/Icons.h"
#include "platform/framework/StatusBar.h"
#include "platform/snmplib/SnmpDll.h"

#include <QCursor>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace {

// The status bar's trap panes, by their place.
constexpr int kDatePane = 1;
constexpr int kTimePane = 2;
constexpr int kAddressPane = 3;
constexpr int kTrapPane = 4;
constexpr int kSeverityPane = 5;

constexpr WPARAM kTrayIconId = 103;

// After this long the window thread turns to its other work; the trap
// events left wait behind what came meanwhile.
constexpr qint64 kTrapEventsTurnMs = 15;
// Each turn walks the whole map for its devices: during a storm the turns
// start this far apart at the nearest, so that a trickle is taken in one
// slice instead of a few events a walk.
constexpr qint64 kTrapTurnsApartMs = 10;
// The tray icon for 20 minus the root's status, from 15 (Critical) to 20 (Normal).
constexpr int kTrayIcons[] = {219, 220, 216, 217, 218, 215};

// The English words of the notification thread's wrong-PIN notice.
const QString kPinWrongWords = QStringLiteral("The PIN code is wrong");

// The four texts of a trap as the date, time, address and trap panes show them.
QStringList paneTexts(const TrapSet &trap)
{
    return {LoadLangString(IDS_PANE_DATE) + trap.m_strDate, LoadLangString(IDS_PANE_TIME) + trap.m_strTime,
            QStringLiteral("IP:") + trap.m_strIP, LoadLangString(IDS_PANE_TRAP) + trap.m_strMessage};
}

} // namespace

void CMainFrameWnd::MapRouter()
{
    MapMessage(WM_DEVICE_STATUS, &CMainFrameWnd::OnDeviceStatus);
    MapMessage(WM_TRAP_EVENTS, &CMainFrameWnd::OnTrapEvents);
    MapMessage(WM_TRAP_ACKNOWLEDGED, &CMainFrameWnd::OnTrapAcknowledged);
    MapMessage(WM_UNINSTALL_CLOSE, &CMainFrameWnd::OnUninstallClose);
    MapMessage(WM_TRAY_NOTIFY, &CMainFrameWnd::OnTrayNotify);
    MapMessage(WM_SET_TRAY_ICON, &CMainFrameWnd::OnSetTrayIcon);
    MapMessage(WM_CHECK_MENU_ITEM, &CMainFrameWnd::OnCheckMenuItem);
    MapMessage(WM_SHOW_MESSAGE, &CMainFrameWnd::OnShowMessage);
    MapMessage(WM_MODEM_STATE, &CMainFrameWnd::OnModemState);
    MapMessage(WM_TRAY_ICON_REMOVE, [this](WPARAM, LPARAM) {
        RemoveTrayIcon();
        return LRESULT(0);
    });
    MapMessage(WM_REGISTER_LIST_VIEW, [this](WPARAM list, LPARAM) {
        m_hListWnd = static_cast<HWND>(list);
        return LRESULT(0);
    });
    MapMessage(WM_REGISTER_TREE_VIEW, [this](WPARAM tree, LPARAM) {
        m_hTreeWnd = static_cast<HWND>(tree);
        return LRESULT(0);
    });
    for (const UINT message : {WM_OPEN_GROUP, WM_DEVICE_INFO_CHANGED, WM_TREE_ADD_DEVICE, WM_TREE_ADD_GROUP,
                               WM_TREE_PASTE, WM_NOTIFY_DEVICES_DELETED, WM_SELECT_PARENT_GROUP})
        ForwardToTree(message);
    // Texts travel as payloads of their own; each post hands its one on.
    for (const UINT message : {WM_SET_MAP_TITLE, WM_SET_ITEM_TEXT})
        MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
            if (std::unique_ptr<QString> text = platform::TakePayload<QString>(wParam))
                platform::PostMessage(m_hTreeWnd, message, std::move(text), lParam);
            return LRESULT(0);
        });
    for (const UINT message : {WM_AUTOLOAD_MAP, WM_PIPE_GET_ALL_DEVICE_INFO})
        ForwardToList(message);
    MapMessage(WM_PIPE_GET_DEVICE_INFO, [this](WPARAM wParam, LPARAM) {
        if (std::unique_ptr<PipeAddressRecord> request = platform::TakePayload<PipeAddressRecord>(wParam))
            platform::PostMessage(m_hListWnd, WM_PIPE_GET_DEVICE_INFO, std::move(request));
        return LRESULT(0);
    });
    // The map's list style: only once the list is there.
    for (const UINT message : {WM_SET_ICON_STYLE, WM_SET_REPORT_STYLE})
        MapMessage(message, [this, message](WPARAM, LPARAM) {
            if (m_hListWnd)
                platform::PostMessage(m_hListWnd, message, 0, 0);
            return LRESULT(0);
        });
    MapMessage(WM_NEW_DEFAULT_MAP, &CMainFrameWnd::NewMap);
    MapMessage(WM_SAVE_AND_SWITCH_IP, &CMainFrameWnd::OnSaveAndSwitchIp);
}

void CMainFrameWnd::ForwardToTree(UINT message)
{
    MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
        platform::PostMessage(m_hTreeWnd, message, wParam, lParam);
        return LRESULT(0);
    });
}

void CMainFrameWnd::ForwardToList(UINT message)
{
    MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
        platform::PostMessage(m_hListWnd, message, wParam, lParam);
        return LRESULT(0);
    });
}

LRESULT CMainFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case ID_JUMP_TO_PARENT_GROUP:
            platform::PostMessage(m_hTreeWnd, WM_SELECT_PARENT_GROUP, 0, 0);
            return 0;
        case ID_NODE_DELETE:
            platform::PostMessage(m_hTreeWnd, WM_DELETE_SELECTED, 0, 0);
            return 0;
        case ID_NODE_PROPERTIES:
            platform::PostMessage(m_hTreeWnd, WM_COMMAND, wParam, 0);
            return 0;
        default:
            break;
        }
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMainFrameWnd::OnUninstallClose(WPARAM, LPARAM)
{
    // The uninstaller's request and a signal may both come: the monitor is
    // told once.
    if (m_ending)
        return 0;
    m_ending = true;
    // The uninstaller (or the session's end) is waiting: no question about
    // the map and no locks, and no wait for a mail; but the modem's lock
    // file must not outlive us. The memory of a request taken stays until
    // the process ends, for a console started meanwhile to wait on.
    DLL_StopTrapThread();
    SendCloseToMonitor();
    RemoveTrayIcon();
    if (m_notification)
        m_notification->StopSms();
    EndUninstallWatch();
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

LRESULT CMainFrameWnd::OnTrapEvents(WPARAM, LPARAM)
{
    // The turns run on a timer: a storm's wakes, taken as posted messages
    // one after the other, kept the window's timers from running for
    // hundreds of milliseconds. A wake that comes while a turn is due adds
    // nothing: that turn takes what waits.
    if (!m_trapTurnDue) {
        m_trapTurnDue = true;
        const qint64 wait =
            m_lastTrapTurn.isValid() ? std::max<qint64>(0, kTrapTurnsApartMs - m_lastTrapTurn.elapsed()) : 0;
        if (!m_trapTurn) {
            // The window's own, so a turn still due when it closes goes with it.
            m_trapTurn = new QTimer(GetWidget());
            m_trapTurn->setSingleShot(true);
            m_trapTurn->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_trapTurn, &QTimer::timeout, GetWidget(), [this] { TakeTrapEvents(); });
        }
        m_trapTurn->start(std::chrono::milliseconds(wait));
    }
    return 0;
}

void CMainFrameWnd::TakeTrapEvents()
{
    m_trapTurnDue = false;
    m_lastTrapTurn.start();
    StatusChangeRelay relay(m_hListWnd, m_hTreeWnd, MonitorPipe());
    const bool left = HandleTrapEvents(dynamic_cast<OrbaDocument *>(GetActiveDocument()), relay,
                                       [this](std::span<const TrapSet> traps) { ShowLastTraps(traps); },
                                       kTrapEventsTurnMs);
    // The rest waits behind what came meanwhile.
    if (left)
        OnTrapEvents(0, 0);
}

void CMainFrameWnd::ShowLastTraps(std::span<const TrapSet> traps)
{
    if (traps.empty())
        return;
    // Only a severity the pane names changes it, so the last of those shows.
    const auto named = std::find_if(traps.rbegin(), traps.rend(),
                                    [](const TrapSet &trap) { return trap.m_cSeverity >= 3 && trap.m_cSeverity <= 5; });
    if (named != traps.rend() && named != traps.rbegin())
        ShowLastTrap(*named);
    ShowLastTrap(traps.back());
}

void CMainFrameWnd::ShowLastTrap(const TrapSet &trap)
{
    if (!m_statusBar)
        return;
    const QStringList texts = paneTexts(trap);
    const int panes[] = {kDatePane, kTimePane, kAddressPane, kTrapPane};
    for (int i = 0; i < 4; ++i)
        m_statusBar->SetPaneText(panes[i], texts[i]);
    switch (trap.m_cSeverity) {
    case 5: m_statusBar->SetPaneText(kSeverityPane, LoadLangString(IDS_PANE_CRITICAL)); break;
    case 4: m_statusBar->SetPaneText(kSeverityPane, LoadLangString(IDS_PANE_WARNING)); break;
    case 3: m_statusBar->SetPaneText(kSeverityPane, LoadLangString(IDS_PANE_INFORMATION)); break;
    default: break;
    }
}

LRESULT CMainFrameWnd::OnTrapAcknowledged(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<TrapSet> trap = platform::TakePayload<TrapSet>(wParam);
    if (!trap || !m_statusBar)
        return 0;
    // Only the very trap the status bar shows is taken off it.
    const QStringList texts = paneTexts(*trap);
    const int panes[] = {kDatePane, kTimePane, kAddressPane, kTrapPane};
    for (int i = 0; i < 4; ++i)
        if (m_statusBar->GetPaneText(panes[i]) != texts[i])
            return 0;
    const UINT initial[] = {IDS_PANE_DATE, IDS_PANE_TIME, IDS_PANE_IP, IDS_PANE_TRAP, IDS_PANE_SEVERITY};
    for (int i = 0; i < 5; ++i)
        m_statusBar->SetPaneText(kDatePane + i, LoadLangString(initial[i]));
    return 0;
}

LRESULT CMainFrameWnd::OnTrayNotify(WPARAM id, LPARAM mouse)
{
    if (id != kTrayIconId)
        return 0;
    if (mouse == WM_LBUTTONDBLCLK) {
        BringBack();
    } else if ((mouse == WM_RBUTTONDOWN || mouse == WM_RBUTTONUP) && m_trayMenu && !m_trayMenuOpen) {
        const QPoint cursor = QCursor::pos();
        SetForegroundWindow();
        if (framework::CMenu *popup = m_trayMenu->GetSubMenu(0)) {
            m_trayMenuOpen = true;
            popup->TrackPopupMenu(framework::TPM_LEFTALIGN | framework::TPM_RIGHTBUTTON, cursor.x(), cursor.y(), this);
            m_trayMenuOpen = false;
        }
    }
    return 0;
}

LRESULT CMainFrameWnd::OnSetTrayIcon(WPARAM which, LPARAM)
{
    if (which < 15 || which > 20)
        return 0;
    m_trayIcon.uFlags = framework::NIF_ICON;
    m_trayIcon.hIcon = framework::LoadIcon(kTrayIcons[which - 15]);
    framework::Shell_NotifyIcon(framework::NIM_MODIFY, &m_trayIcon);
    return 0;
}

LRESULT CMainFrameWnd::OnCheckMenuItem(WPARAM command, LPARAM state)
{
    if (framework::CMenu *menu = GetMenu())
        menu->CheckMenuItem(UINT(command), state == framework::MF_CHECKED ? framework::MF_CHECKED : framework::MF_UNCHECKED);
    return 0;
}

LRESULT CMainFrameWnd::OnShowMessage(WPARAM wParam, LPARAM style)
{
    const std::unique_ptr<QString> text = platform::TakePayload<QString>(wParam);
    if (!text)
        return 0;
    // The notice comes in the running language: its English words and the
    // loaded text of the notice both count.
    const QString translated = LoadLangString(IDS_PIN_WRONG);
    const bool pinWrong = text->contains(kPinWrongWords) || (!translated.isEmpty() && text->contains(translated));
    if (pinWrong && !SwitchPinAuthenticationOff())
        return 0;
    platform::MessageBox(GetSafeHwnd(), *text, LoadLangString(IDS_MESSAGE_CAPTION), UINT(style));
    return 0;
}

bool CMainFrameWnd::SwitchPinAuthenticationOff()
{
    SetSmsPinAuthenticationOff();
    platform::RegKey key(QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS"));
    if (!key.IsOpen()) {
        platform::MessageBox(GetSafeHwnd(), LoadLangString(IDS_REGISTER_FAIL), LoadLangString(IDS_REGISTER_FAIL_CAPTION),
                             MB_OK | MB_ICONSTOP);
        return false;
    }
    key.WriteText(QStringLiteral("Authentication"), QStringLiteral("Disable"));
    return true;
}

LRESULT CMainFrameWnd::OnModemState(WPARAM comPort, LPARAM simLocked)
{
    SetSmsModemState(int(comPort), int(simLocked));
    return 0;
}

void CMainFrameWnd::SetSmsModemState(int comPort, int simLocked)
{
    // The settings object refreshes its open window itself.
    m_pSmsDlg->SetModemState(comPort, simLocked != 0);
}

void CMainFrameWnd::SetSmsPinAuthenticationOff()
{
    m_pSmsDlg->SwitchPinAuthenticationOff();
}
