#include "monitor/ui/QuorlaneApp.h"

#include "engine/PipeCommands.h"
#include "engine/RefusedFile.h"
#include "monitor/core/ConfigLoad.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/MonitorPipeDispatch.h"
#include "monitor/ui/QuorlaneDlg.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ShowRequest.h"
#include "platform/core/TerminationSignals.h"
#include "platform/framework/ModalRun.h"
#include "platform/snmplib/SnmpDll.h"

#include <QApplication>

namespace {

void showNotices(const QList<MonitorNotice> &notices)
{
    for (const MonitorNotice &notice : notices) {
        if (notice.beepFirst)
            QApplication::beep();
        QString text = notice.textId ? LoadLangString2(notice.textId) : notice.fixedText;
        if (!notice.detail.isEmpty())
            text += u'\n' + notice.detail;
        framework::AfxMessageBox(text, notice.style);
    }
}

} // namespace

CQuorlaneApp::CQuorlaneApp() : framework::CWinApp(QString()) {}

CQuorlaneApp *QuorlaneApp()
{
    return dynamic_cast<CQuorlaneApp *>(framework::AfxGetApp());
}

BOOL CQuorlaneApp::InitInstance()
{
    framework::CWinApp::InitInstance();
    initv3MP_2();
    // Texts of every later box, and captions of default columns, come in
    // the language library's language.
    LoadLanguageLibrary2(platform::programFolder());
    BuildConfigPath();
    CQuorlaneDlg dialog(m_doc, m_strCfgPath);
    m_pMainWnd = &dialog;
    m_pMainDlg = &dialog;
    // The console asks here when the pipe is not connected: a box of the
    // start-up may hold the monitor, and that box must come to the front.
    const ShowRequestListener showRequests(QString::fromLatin1(DEVICE_MONITOR_SHOW_NAME), [&dialog] {
        if (const HWND window = dialog.GetSafeHwnd())
            platform::PostMessage(window, WM_PIPE_CMD_SHOW_QUORLANE, 0, 0);
        else
            framework::bringModalWindowToFront();
    });
    // A library there but refused leaves the user with texts they did not
    // choose: they learn why.
    if (const std::optional<platform::FileRefusal> library = LanguageLibraryRefusal2())
        framework::AfxMessageBox(RefusedFileReason(*library, &LoadLangString2), MB_OK | MB_ICONEXCLAMATION);
    if (LoadConfiguration()) {
        // A desktop that ends the session ends the program as the console's
        // CLOSE_QUORLANE does: the rows and the file are saved first.
        const platform::TerminationSignals ending([&dialog](int) {
            if (const HWND window = dialog.GetSafeHwnd())
                platform::PostMessage(window, WM_PIPE_CMD_CLOSE_QUORLANE, 0, 0);
        });
        dialog.DoModal();
    }
    m_pMainWnd = nullptr;
    m_pMainDlg = nullptr;
    return FALSE;
}

void CQuorlaneApp::BuildConfigPath()
{
    const ConfigPaths paths = ::BuildConfigPath();
    m_strFolder = paths.folder;
    m_strCfgName = paths.name;
    m_strCfgPath = paths.path;
}

BOOL CQuorlaneApp::LoadConfiguration()
{
    BuildConfigPath();
    m_doc.OnNewDocument();
    const ConfigLoadResult result = ::LoadConfiguration(m_doc, {m_strFolder, m_strCfgName, m_strCfgPath}, &LoadLangString2);
    if (!result.notSavedWhy.isEmpty())
        m_doc.RefuseSavesTo(m_strCfgPath, result.notSavedWhy);
    showNotices(result.notices);
    return result.ok ? TRUE : FALSE;
}
