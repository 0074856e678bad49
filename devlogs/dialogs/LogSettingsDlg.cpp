/*
 * Runs both log settings dialogs from one class, with LogSettingsTwin supplying the collection,
 * dialog template, texts and control ids, so the two subclasses differ only in that table.
 * OnInitDialog reads the stored settings under the log-settings lock into three members, and
 * showState mirrors them into the controls. The save box flips m_enabled, which also greys or
 * enables the folder, period and browse controls. OnOK checks the period and folder first, then,
 * under the lock, logs a changed switch or period to the system log and stores all three values
 * before closing.
 */
#include "devlogs/dialogs/LogSettingsDlg.h"

#include "devlogs/dialogs/LogFolderChooser.h"
#include "devlogs/LogSettings.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"
#include "platform/core/CriticalSection.h"
#include "platform/framework/Edit.h"

namespace {

constexpr UINT kSyncLabel = set_log_view::IDC_SYNC_LABEL;
constexpr UINT kMinutesLabel = set_log_view::IDC_MINUTES_LABEL;

// Only these two exact spellings count; any other stored text is neither on nor off, so a switch
// change from it is not logged.
bool isOn(const QString &text) { return text == QLatin1String("Enable") || text == QLatin1String("enable"); }
bool isOff(const QString &text) { return text == QLatin1String("Disable") || text == QLatin1String("disable"); }

} // namespace

LogSettingsDlg::LogSettingsDlg(const LogSettingsTwin &twin, framework::CWnd *parent)
    : CDialog(twin.templateId, parent), m_twin(twin)
{
    MapCommand(twin.saveBox, [this] { onSaveClicked(); });
    MapCommand(twin.browseButton, [this] { onBrowse(); });
}

BOOL LogSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString(m_twin.caption));
    SetDlgItemText(kSyncLabel, LoadLangString(IDS_SET_LOG_SYNC_LABEL));
    SetDlgItemText(kMinutesLabel, LoadLangString(IDS_SET_LOG_MINUTES_LABEL));
    SetDlgItemText(IDOK, LoadLangString(IDS_SET_LOG_OK));
    SetDlgItemText(IDCANCEL, LoadLangString(IDS_SET_LOG_CANCEL));
    SetDlgItemText(m_twin.saveBox, LoadLangString(m_twin.saveText));
    SetDlgItemText(m_twin.browseButton, LoadLangString(IDS_SET_LOG_BROWSER));
    // Caps the period field at four characters.
    if (auto *wait = dynamic_cast<CEdit *>(GetDlgItem(m_twin.waitEdit)->GetWidget()))
        wait->LimitText(4);

    platform::CAutoCriticalSection lock(&g_csLogSettings);
    if (const std::optional<LogSettings> settings = readLogSettings(*m_twin.collection)) {
        // A setting absent from the store leaves its member as it was: empty text, or unchecked.
        m_enabled = isLogSavingOn(settings->saveLog) ? 1 : 0;
        if (settings->folder)
            m_logPath = *settings->folder;
        if (settings->waitTime)
            m_waitText = *settings->waitTime;
    }
    showState();
    return TRUE;
}

void LogSettingsDlg::showState()
{
    CheckDlgButton(m_twin.saveBox, m_enabled ? 1 : 0);
    SetDlgItemText(m_twin.pathEdit, m_logPath);
    SetDlgItemText(m_twin.waitEdit, m_waitText);
    for (UINT id : {m_twin.pathEdit, m_twin.waitEdit, m_twin.browseButton})
        GetDlgItem(int(id))->EnableWindow(m_enabled ? TRUE : FALSE);
}

void LogSettingsDlg::onSaveClicked()
{
    // Toggles the member rather than reading the box, then showState sets the check and greys or
    // enables the three controls to match.
    m_enabled = m_enabled ? 0 : 1;
    showState();
}

void LogSettingsDlg::onBrowse()
{
    const QString folder = chooseLogFolder(GetWidget(), QStringLiteral("Please choose a folder"));
    // An empty answer means the user cancelled, so the shown path stays as it was.
    if (folder.isEmpty())
        return;
    m_logPath = folder;
    SetDlgItemText(m_twin.pathEdit, m_logPath);
}

void LogSettingsDlg::OnOK()
{
    m_logPath = GetDlgItemText(m_twin.pathEdit);
    m_waitText = GetDlgItemText(m_twin.waitEdit);
    // The period must reach 60 minutes: for example "30" is refused with a box and the dialog
    // stays open, while "60" passes.
    const int minutes = leadingMinutes(m_waitText);
    // Asked before the lock is taken, so the download threads never wait on the box.
    if (minutes < 60) {
        MessageBox(LoadLangString(IDS_LOG_PERIOD_TOO_SHORT), QString(), MB_OK | MB_ICONSTOP);
        return;
    }
    // A relative folder would land wherever the program was started, and
    // the collection refuses it.
    if (IsDlgButtonChecked(m_twin.saveBox) && !m_logPath.startsWith(u'/')) {
        MessageBox(LoadLangString(IDS_LOG_FOLDER_NOT_ABSOLUTE), QString(), MB_OK | MB_ICONSTOP);
        return;
    }
    platform::CAutoCriticalSection lock(&g_csLogSettings);
    const std::optional<LogSettings> stored = readLogSettings(*m_twin.collection);
    // If the settings cannot be read, the dialog closes as OK without logging or storing anything.
    if (!stored) {
        EndDialog(IDOK);
        return;
    }
    m_enabled = IsDlgButtonChecked(m_twin.saveBox) ? 1 : 0;
    if (!stored->saveLog)
        return;
    // A switch entry is logged only when the state crosses from the stored one, with 1 for turned
    // on and 0 for turned off.
    if (m_enabled && isOff(*stored->saveLog))
        WriteSystemLog(QString(), QString(), m_twin.collection->switchLogKind, 1);
    else if (!m_enabled && isOn(*stored->saveLog))
        WriteSystemLog(QString(), QString(), m_twin.collection->switchLogKind, 0);
    if (!stored->waitTime)
        return;
    // The texts are compared, not the minutes: "060" against a stored "60" still logs a change,
    // with the parsed value 60.
    if (m_waitText != *stored->waitTime)
        WriteSystemLog(QString(), QString(), m_twin.collection->minutesLogKind, minutes);

    const LogCollection &c = *m_twin.collection;
    // All three values are written while the log-settings lock is still held, so a reader never
    // sees only part of the change.
    writeLogSetting(c, QStringLiteral("SaveLog"), m_enabled ? QStringLiteral("Enable") : QStringLiteral("Disable"));
    writeLogSetting(c, c.folderValue, m_logPath);
    writeLogSetting(c, QStringLiteral("WaitTime"), m_waitText);
    EndDialog(IDOK);
}

CSetLogViewDlg::CSetLogViewDlg(framework::CWnd *parent)
    : LogSettingsDlg({&adapterLogCollection(), IDD_SET_LOG_VIEW, IDS_SET_LOG_CAPTION, IDS_SET_LOG_SAVE,
                      set_log_view::IDC_SAVE_LOG, set_log_view::IDC_LOG_PATH, set_log_view::IDC_BROWSE,
                      set_log_view::IDC_WAIT_TIME},
                     parent)
{
}

CSetATSLogDlg::CSetATSLogDlg(framework::CWnd *parent)
    : LogSettingsDlg({&atsLogCollection(), IDD_SET_ATS_LOG, IDS_SET_ATS_LOG_CAPTION, IDS_SET_ATS_LOG_SAVE,
                      set_ats_log::IDC_SAVE_LOG, set_ats_log::IDC_LOG_PATH, set_ats_log::IDC_BROWSE,
                      set_ats_log::IDC_WAIT_TIME},
                     parent)
{
}
