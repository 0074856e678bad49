// The commands that the main window handles itself: saving the map, the
// default new map, auto-load, the list's style and background, help, the
// IP version switch, the device monitor and the small dialogs.
#include "console/MainFrameWnd.h"

#include "console/AboutOrbaViewDlg.h"
#include "console/DialogIPversionSelection.h"
#include "console/LegendDialog.h"
#include "console/SysLogDlg.h"
#include "console/TrapDlg.h"
#include "devlogs/dialogs/LogSettingsDlg.h"
#include "devlogs/dialogs/LogViewDlg.h"
#include "notify/dialogs/EmailDlg.h"
#include "notify/dialogs/SmsDlg.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/OrbaDocumentLoadMap.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "engine/RefusedFile.h"
#include "platform/core/ShowRequest.h"
#include "engine/SystemLog.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/TrapLog.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/OwnFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ShellService.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/WinApp.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>

namespace {

QString mapExtension()
{
    return g_nIpMode ? QStringLiteral("mapv4") : QStringLiteral("mapv6");
}

OrbaDocument *documentOf(const framework::CFrameWnd *frame)
{
    return dynamic_cast<OrbaDocument *>(frame->GetActiveDocument());
}

} // namespace

void CMainFrameWnd::MapCommands()
{
    MapCommand(ID_APP_EXIT, &CMainFrameWnd::OnExit);
    MapCommand(ID_TRAY_EXIT, &CMainFrameWnd::OnExit);
    MapCommand(ID_FILE_CLOSE_WINDOW, &CMainFrameWnd::HideToTray);
    MapCommand(ID_TRAY_HIDE, &CMainFrameWnd::HideToTray);
    MapCommand(ID_TRAY_OPEN, &CMainFrameWnd::BringBack);
    MapCommand(ID_FILE_SAVE_MAP, &CMainFrameWnd::OnFileSave);
    MapCommand(ID_FILE_SAVE_MAP_AS, &CMainFrameWnd::OnFileSaveAs);
    MapCommand(ID_AUTOLOAD_MAP, &CMainFrameWnd::OnAutoloadMap);
    MapCommand(ID_SET_BACKGROUND_COLOR, &CMainFrameWnd::OnBackgroundColor);
    MapCommand(ID_SET_BACKGROUND_IMAGE, &CMainFrameWnd::OnBackgroundImage);
    MapCommand(ID_HELP_CONTENT, &CMainFrameWnd::OnHelpContent);
    MapCommand(ID_IP_VERSION_SELECTION, &CMainFrameWnd::OnIpVersionSelection);
    MapCommand(ID_VIEW_OPEN_QUORLANE, &CMainFrameWnd::OnShowDeviceMonitor);
    // The list's style: only once the list is there.
    const std::pair<UINT, UINT> styles[] = {{ID_VIEW_ICON_STYLE, WM_SET_ICON_STYLE},
                                            {ID_VIEW_REPORT_STYLE, WM_SET_REPORT_STYLE},
                                            {ID_TOGGLE_LIST_STYLE, WM_TOGGLE_LIST_STYLE}};
    for (const auto &style : styles)
        MapCommand(style.first, [this, message = style.second] {
            if (m_hListWnd)
                platform::PostMessage(m_hListWnd, message, 0, 0);
        });
    const std::pair<UINT, UINT> posts[] = {{ID_VIEW_ARRANGE_ICONS, WM_ARRANGE_ICONS},
                                           {ID_CANCEL_BACKGROUND_COLOR, WM_CANCEL_BACKGROUND_COLOR},
                                           {ID_CANCEL_BACKGROUND_IMAGE, WM_CANCEL_BACKGROUND_IMAGE}};
    for (const auto &post : posts)
        MapCommand(post.first, [this, message = post.second] { platform::PostMessage(m_hListWnd, message, 0, 0); });
    MapCommand(ID_STATUS_LEGEND, [this] {
        CLegendDialog dialog(this);
        dialog.DoModal();
    });
    MapCommand(ID_ABOUT_VELMORA, [this] {
        AboutOrbaViewDlg dialog(this);
        dialog.DoModal();
    });
    MapCommand(ID_VIEW_TRAP_LOG, [this] { TrapDlg(this, nullptr, 0).DoModal(); });
    MapCommand(ID_VIEW_SYSTEM_LOG, [this] { CSysLog(&g_csSystemLog, this).DoModal(); });
    MapCommand(ID_VIEW_ORBA_LOG, [this] { CLogViewDlg(this).DoModal(); });
    MapCommand(ID_VIEW_ATS_LOG, [this] { CATSLogDlg(this).DoModal(); });
    MapCommand(ID_SETTING_ORBA_LOG, [this] { CSetLogViewDlg(this).DoModal(); });
    MapCommand(ID_SETTING_ATS_LOG, [this] { CSetATSLogDlg(this).DoModal(); });
    // The settings objects live for the program: the notification thread
    // reads what they publish.
    MapCommand(ID_SETTING_EMAIL, [this] { m_pEmailDlg->DoModal(); });
    MapCommand(ID_SETTING_SMS, [this] { m_pSmsDlg->DoModal(); });
}

void CMainFrameWnd::OnFileSave()
{
    if (OrbaDocument *document = documentOf(this))
        document->OnSaveDocument(document->GetPathName());
}

QString CMainFrameWnd::AskMapPathToSave()
{
    // No question about a file already there: the document asks it, as it
    // alone knows which file a save replaces.
    framework::CFileDialog dialog(FALSE, QString(), QString(), framework::OFN_HIDEREADONLY,
                                  QStringLiteral("Map Files(*.%1)|*.%1||").arg(mapExtension()), this);
    if (dialog.DoModal() != IDOK)
        return QString();
    QString path = dialog.GetPathName();
    if (dialog.GetFileExt() != mapExtension())
        path += u'.' + mapExtension();
    return path;
}

void CMainFrameWnd::OnFileSaveAs()
{
    OrbaDocument *document = documentOf(this);
    if (!document)
        return;
    const QString path = AskMapPathToSave();
    if (!path.isEmpty())
        document->SaveMapAs(path);
}

LRESULT CMainFrameWnd::NewMap(WPARAM openWhenThere, LPARAM)
{
    OrbaDocument *document = documentOf(this);
    if (!document)
        return 0;
    const QString path = platform::programFolder() + QStringLiteral("NewMap.") + mapExtension();
    // At start the default map of the last run is opened, so that its
    // devices are shown, and kept by the next save, rather than lost.
    if (openWhenThere) {
        // Only a map the user may take from beside the program: another
        // user's file there would have its devices polled.
        std::optional<platform::FileRefusal> refusal;
        if (OrbaMap::NodeCountOfFile(path, platform::FileTrust::BesideProgram, &refusal) >= 0) {
            if (document->OpenStartMap(path, platform::FileTrust::BesideProgram))
                return 0;
        } else if (refusal && refusal->reason != platform::FileRefusal::Reason::NotRegular) {
            LogRefusedFile(*refusal);
        } else if (QFileInfo::exists(path)) {
            // No box at start; but its devices are not shown, and the next
            // save replaces it: the user must be able to find out why. No
            // map can be a pipe or a device: it is said as of a file of
            // another format.
            WriteSystemLog(QString(), LoadLangString(IDS_DEFAULT_MAP_NOT_A_MAP).arg(path), kSysLogPageText, 0);
        }
    }
    g_strNewMapTitle = QStringLiteral("NewMap");
    document->SetPathName(path);
    platform::PostMessage(m_hTreeWnd, WM_SET_MAP_TITLE, std::make_unique<QString>(g_strNewMapTitle));
    return 0;
}

void CMainFrameWnd::OnAutoloadMap()
{
    g_bAutoLoadMap = !g_bAutoLoadMap;
    if (framework::CMenu *menu = GetMenu())
        menu->CheckMenuItem(ID_AUTOLOAD_MAP, g_bAutoLoadMap ? framework::MF_CHECKED : framework::MF_UNCHECKED);
    SaveLoadMapSettings();
}

void CMainFrameWnd::OnBackgroundColor()
{
    framework::CColorDialog dialog(0);
    if (dialog.DoModal() == IDOK)
        platform::PostMessage(m_hListWnd, WM_SET_BACKGROUND_COLOR, WPARAM(dialog.GetColor()), 0);
}

void CMainFrameWnd::OnBackgroundImage()
{
    framework::CFileDialog dialog(TRUE, QString(), QString(), framework::OFN_HIDEREADONLY,
                                  QStringLiteral("Image Files(*.bmp;*.jpg;*.gif;*.jpeg)|*.bmp;*.jpg;*.gif;*.jpeg|All Files(*.*)|*.*||"));
    QString folder = platform::programFolder();
    folder.chop(1);
    dialog.m_request.initialFolder = folder;
    if (dialog.DoModal() != IDOK)
        return;
    m_strBackgroundImage = dialog.GetPathName();
    platform::PostMessage(m_hListWnd, WM_SET_BACKGROUND_IMAGE, std::make_unique<QString>(m_strBackgroundImage));
}

void CMainFrameWnd::OnHelpContent()
{
    const QString folder = platform::programFolder();
    QDir::setCurrent(folder);
    QString name = QStringLiteral("htmlhelp.chm");
    if (QFileInfo::exists(folder + QStringLiteral("0404.Dll")))
        name = QStringLiteral("htmlhelp_TC.chm");
    else if (QFileInfo::exists(folder + QStringLiteral("0804.Dll")))
        name = QStringLiteral("htmlhelp_SC.chm");
    if (GetWindowText() != kAppName)
        return;
    // The program's folder may be one others write in: a help file of
    // another user's there, or their link, is not handed to the viewer.
    const platform::OwnFileOpen help = platform::OpenOwnFile(folder + name, O_RDONLY);
    if (help.refusal) {
        platform::MessageBox(GetSafeHwnd(), RefusedFileReason(*help.refusal, &LoadLangString), kAppName,
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The help files are not part of every installation: say so rather than
    // open nothing.
    if (help.error == ENOENT) {
        platform::MessageBox(GetSafeHwnd(), LoadLangString(IDS_HELP_NOT_INSTALLED).arg(folder + name),
                             kAppName, MB_OK | MB_ICONINFORMATION);
        return;
    }
    platform::shell().open(folder + name);
    SetWindowPos(framework::HWND_TOPMOST, 0, 0, 0, 0, framework::SWP_NOMOVE | framework::SWP_NOSIZE);
    SetWindowPos(framework::HWND_NOTOPMOST, 0, 0, 0, 0, framework::SWP_NOMOVE | framework::SWP_NOSIZE);
}

void CMainFrameWnd::OnIpVersionSelection()
{
    CDialogIPversionSelection dialog(g_nIpMode ? 1 : 0, g_bIPv6Usable, this);
    if (dialog.DoModal() != IDOK || dialog.IsIPv4Selected() == (g_nIpMode ? 1 : 0))
        return;
    OrbaDocument *document = documentOf(this);
    if (document && document->IsModified()) {
        SendMessage(WM_SAVE_AND_SWITCH_IP, 0, 0);
        return;
    }
    SwitchIpVersion(dialog.IsIPv4Selected());
}

LRESULT CMainFrameWnd::OnSaveAndSwitchIp(WPARAM, LPARAM)
{
    const int answer = platform::MessageBox(GetSafeHwnd(), LoadLangString(IDS_SAVE_CHANGES).arg(QStringLiteral("file")),
                                            GetWindowText(), MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return 0;
    OrbaDocument *document = documentOf(this);
    if (answer == IDYES) {
        const QString path = AskMapPathToSave();
        if (path.isEmpty())
            return 0;
        // A map that could not be written is not given up for the switch.
        if (document && !document->SaveMapAs(path))
            return 0;
    } else if (document) {
        document->SetModifiedFlag(FALSE);
    }
    SwitchIpVersion(g_nIpMode ? 0 : 1);
    return 0;
}

void CMainFrameWnd::SwitchIpVersion(int ipMode)
{
    SendMessage(WM_COMMAND, framework::ID_FILE_NEW, 0);
    {
        // No request of another thread runs with a half-switched address family.
        platform::CAutoCriticalSection lock(&g_csSnmp);
        g_nIpMode = ipMode;
        CollectLocalAddresses(g_strLocalAddress);
    }
    BeginTrapLogPeriod();
}

void CMainFrameWnd::OnShowDeviceMonitor()
{
    CThreadNamedPipe *pipe = MonitorPipe();
    if (!pipe)
        return;
    // Taken by the device monitor connected now, or kept for the next one.
    unsigned served = 0;
    if (pipe->WriteWhenConnected(PIPE_SHOW_QUORLANE, &served))
        return;
    // One started that has not connected yet takes the word once it does;
    // one that has connected and gone is ending, however long its process
    // takes, and the word needs a new one.
    CMainApp *app = ConsoleApp();
    if (!app)
        return;
    if (app->DeviceMonitorRunning() && served == m_clientsServedAtMonitorStart) {
        // It may be held in a box before it connects, which must come to
        // the front, or the monitor looks dead.
        AskWindowToShow(QString::fromLatin1(DEVICE_MONITOR_SHOW_NAME));
        return;
    }
    m_clientsServedAtMonitorStart = served;
    QString why;
    if (!app->StartDeviceMonitor(&why))
        framework::AfxMessageBox(LoadLangString(IDS_QUORLANE_CANNOT_START).arg(CMainApp::GetDeviceMonitorPath(), why),
                                 MB_OK | MB_ICONSTOP);
}
