/*
 * Edits the SMS settings: PIN authentication, and receivers with duty hours, severity and a
 * message template. It also shows the modem state reported by WM_MODEM_STATE. The settings live in
 * m_bAuthentication, m_strPin and m_receivers, and Publish sends all three at once to the shared
 * SMS state. Apply stores only the PIN settings; the receiver list is stored after each New,
 * Modify and Remove. Test lays out a sample text with LayoutSmsText and posts it to the send
 * thread.
 */
#include "notify/dialogs/SmsDlg.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "notify/NotifyRequests.h"
#include "notify/NotifySettings.h"
#include "notify/SmsSettingsStore.h"
#include "notify/SmsText.h"
#include "notify/dialogs/SmsNewDlg.h"
#include "platform/core/Clock.h"
#include "platform/core/Thread.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"

using namespace sms_dialog;

namespace {

constexpr int kPinLimit = 20;
constexpr int kTemplateColumnLimit = 99;

// 5 and 4 get their own names; any other value is shown as information.
QString severityName(int severity)
{
    return LoadLangString(severity == 5   ? IDS_SEVERITY_CRITICAL
                          : severity == 4 ? IDS_SEVERITY_WARNING
                                          : IDS_SEVERITY_INFORMATION);
}

// Compared exactly, with case. Any other name becomes 3.
int severityOf(const QString &name)
{
    if (name == LoadLangString(IDS_SEVERITY_CRITICAL))
        return 5;
    return name == LoadLangString(IDS_SEVERITY_WARNING) ? 4 : 3;
}

} // namespace

CSMSDlg::CSMSDlg(framework::CWnd *parent) : CReceiverListDlg(IDD_SMS_DIALOG, parent)
{
    // `w` carries the COM port, with 0 meaning no modem; a non-zero `l` means the SIM is locked.
    MapMessage(WM_MODEM_STATE, [this](WPARAM w, LPARAM l) {
        SetModemState(int(w), l != 0);
        return LRESULT(0);
    });
    LoadSettings();
}

bool CSMSDlg::LoadSettings()
{
    SmsSettings settings;
    settings.pin = m_strPin;
    if (!LoadSmsSettings(settings, LoadLangString(IDS_ENABLE))) {
        RegistryFailed();
        return false;
    }
    // The members change only after a successful load.
    m_bAuthentication = settings.authentication;
    m_strPin = settings.pin;
    m_receivers = settings.receivers;
    Publish();
    return true;
}

void CSMSDlg::Publish() const
{
    SmsSettings settings{m_bAuthentication, m_strPin, m_receivers};
    // Only the settings part of the shared state is replaced, inside Update.
    TheSmsSettings().Update([&](SmsState &s) { s.settings = std::move(settings); });
}

BOOL CSMSDlg::OnInitDialog()
{
    CReceiverListDlg::OnInitDialog();
    LoadSettings();
    SetWindowText(LoadLangString(IDS_SMS_CAPTION));
    const std::pair<int, UINT> texts[] = {
        {IDC_AUTHENTICATION, IDS_SMS_AUTHENTICATION}, {IDC_PIN_LABEL, IDS_SMS_PIN_CODE}, {IDC_PUBLIC, IDS_SMS_PUBLIC},
        {IDC_APPLY, IDS_SMS_APPLY},   {IDC_COM_PORT_LABEL, IDS_SMS_COM_PORT},  {IDC_SET, IDS_SMS_SET},
        {IDC_AUTODETECT, IDS_SMS_AUTODETECT}, {IDC_DESCRIPTION, IDS_SMS_DESCRIPTION}, {IDC_NEW, IDS_SMS_NEW},
        {IDC_MODIFY, IDS_SMS_MODIFY}, {IDC_REMOVE, IDS_SMS_REMOVE},            {IDCANCEL, IDS_SMS_QUIT},
        {IDC_TEST, IDS_SMS_TEST},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString(text));

    QString state;
    // A port of 0 shows the no-modem text. Otherwise the port number is shown, plus the locked
    // text when the SIM is locked.
    if (m_nComPort != 0)
        state = LoadLangString(IDS_SMS_MODEM_COM) + QStringLiteral(" %1").arg(m_nComPort)
                + (m_nSimLocked ? LoadLangString(IDS_SMS_MODEM_LOCKED) : QString());
    else
        state = LoadLangString(IDS_SMS_NO_MODEM);
    SetDlgItemText(IDC_MODEM_STATE, state);
    SetDlgItemText(IDC_SIGNAL, LoadLangString(IDS_SMS_SIGNAL) + QStringLiteral(" "));
    GetDlgItem(IDC_SIGNAL)->ShowWindow(framework::SW_HIDE);

    CheckDlgButton(IDC_AUTHENTICATION, m_bAuthentication);
    auto *pin = static_cast<CEdit *>(GetDlgItem(IDC_PIN_CODE)->GetWidget());
    pin->LimitText(kPinLimit);
    pin->SetWindowText(m_strPin);
    GetDlgItem(IDC_PIN_CODE)->EnableWindow(m_bAuthentication);

    // Columns 0 to 5 are phone, from, to, severity, template and enable. OnModify,
    // SaveReceiverList and OnTest read the cells by these indexes.
    ShowColumns({{IDS_SMS_COL_PHONE, 110}, {IDS_SMS_COL_FROM, 70}, {IDS_SMS_COL_TO, 70}, {IDS_COL_MIN_SEVERITY, 90},
                 {IDS_SMS_COL_BODY, 205}, {IDS_COL_ENABLE, 70}});
    FillReceiverList();
    FollowSelection();
    return TRUE;
}

void CSMSDlg::FillReceiverList()
{
    CListCtrl *list = List();
    // Emptied first, so filling again never doubles the rows.
    list->DeleteAllItems();
    for (const PhoneSet &r : m_receivers)
        AddRow({r.m_strPhone, r.m_strDutyFrom, r.m_strDutyTo, severityName(r.m_nMinSeverity), r.m_strTemplate,
                LoadLangString(r.m_nEnable ? IDS_ENABLE : IDS_DISABLE)},
               false);
}

void CSMSDlg::SetModemState(int comPort, bool simLocked)
{
    m_nComPort = comPort;
    m_nSimLocked = simLocked ? 1 : 0;
    // Without a window only the state is kept; OnInitDialog shows it later.
    if (GetWidget())
        ShowModemState();
}

void CSMSDlg::ShowModemState()
{
    SetDlgItemText(IDC_TEST, LoadLangString(IDS_SMS_TEST));
    const bool selected = List()->GetSelectedCount() > 0;
    if (m_nComPort != 0) {
        // A found modem clears the count of missed reports.
        m_nMissedReports = 0;
        if (m_nSimLocked) {
            SetDlgItemText(IDC_MODEM_STATE, LoadLangString(IDS_SMS_STATE_COM) + QStringLiteral(" %1,").arg(m_nComPort)
                                                + LoadLangString(IDS_SMS_STATE_LOCKED));
            // A locked SIM keeps Test off whatever row is chosen.
            GetDlgItem(IDC_TEST)->EnableWindow(FALSE);
        } else {
            SetDlgItemText(IDC_MODEM_STATE, LoadLangString(IDS_SMS_STATE_COM) + QStringLiteral(" %1.").arg(m_nComPort));
            // Test needs a receiver to send to as well.
            GetDlgItem(IDC_TEST)->EnableWindow(selected);
        }
        return;
    }
    // A probe may miss a busy modem; only the third miss in a row counts.
    if (++m_nMissedReports >= 3) {
        SetDlgItemText(IDC_MODEM_STATE, LoadLangString(IDS_SMS_STATE_NO_MODEM));
        GetDlgItem(IDC_TEST)->EnableWindow(FALSE);
    }
}

void CSMSDlg::SwitchPinAuthenticationOff()
{
    m_bAuthentication = false;
    // Published before it is stored. The boxes are updated only while the window exists.
    Publish();
    SaveSmsPinSettings(false, m_strPin);
    if (GetWidget()) {
        CheckDlgButton(IDC_AUTHENTICATION, 0);
        GetDlgItem(IDC_PIN_CODE)->EnableWindow(FALSE);
    }
}

bool CSMSDlg::CanTest() const
{
    // The base consults this when a row is chosen, to decide whether Test may be on.
    return m_nComPort != 0 && !m_nSimLocked;
}

void CSMSDlg::OnAuthentication()
{
    // Only the box is enabled or disabled; the flag itself is taken by Apply.
    GetDlgItem(IDC_PIN_CODE)->EnableWindow(IsDlgButtonChecked(IDC_AUTHENTICATION) != 0);
}

void CSMSDlg::OnApply()
{
    const bool authentication = IsDlgButtonChecked(IDC_AUTHENTICATION) != 0;
    const QString pin = GetDlgItemText(IDC_PIN_CODE);
    // Nothing changes in memory unless the store accepts both the flag and the PIN. The receivers
    // are left as they are.
    if (!SaveSmsPinSettings(authentication, pin)) {
        RegistryFailed();
        return;
    }
    m_bAuthentication = authentication;
    m_strPin = pin;
    Publish();
}

void CSMSDlg::OnNew()
{
    SmsReceiverTexts texts;
    CSMSNewDlg editor(this, texts);
    if (editor.DoModal() == IDOK) {
        AddRow({texts.phone, texts.dutyFrom, texts.dutyTo, texts.severity, texts.messageTemplate, texts.enable}, true);
        SaveReceiverList();
    }
    UpdateNewButton();
}

void CSMSDlg::OnModify()
{
    if (!SelectedRowValid()) {
        GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
        return;
    }
    CListCtrl *list = List();
    const int row = m_nSelected;
    // Read in column order, 0 to 5.
    SmsReceiverTexts texts{list->GetItemText(row, 0), list->GetItemText(row, 1), list->GetItemText(row, 2),
                           list->GetItemText(row, 3), list->GetItemText(row, 4), list->GetItemText(row, 5)};
    CSMSNewDlg editor(this, texts);
    if (editor.DoModal() == IDOK) {
        SetRow(row, {texts.phone, texts.dutyFrom, texts.dutyTo, texts.severity, texts.messageTemplate, texts.enable});
        SaveReceiverList();
    }
    UpdateNewButton();
}

void CSMSDlg::SaveReceiverList()
{
    CListCtrl *list = List();
    QList<PhoneSet> receivers;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        PhoneSet r;
        r.m_strPhone = list->GetItemText(row, 0);
        r.m_strDutyFrom = list->GetItemText(row, 1);
        r.m_strDutyTo = list->GetItemText(row, 2);
        r.m_nMinSeverity = severityOf(list->GetItemText(row, 3));
        r.m_strTemplate = list->GetItemText(row, 4);
        // An enable cell that does not exactly match the enable word stores 0.
        r.m_nEnable = list->GetItemText(row, 5) == LoadLangString(IDS_ENABLE) ? 1 : 0;
        receivers << r;
    }
    if (!SaveRecvList(receivers, LoadLangString(IDS_ENABLE), LoadLangString(IDS_DISABLE))) {
        RegistryFailed();
        return;
    }
    // m_receivers changes only after the store has accepted the list.
    m_receivers = receivers;
    Publish();
}

void CSMSDlg::OnTest()
{
    if (!SelectedRowValid() || !g_pSendEventThread)
        return;
    CListCtrl *list = List();
    // The template is cut to 99 code units before layout. The date and time below follow the
    // DD/MM/YYYY and HH:MM:SS forms of an event.
    const QString messageTemplate = list->GetItemText(m_nSelected, 4).left(kTemplateColumnLimit);
    const QDateTime now = platform::clock().localNow();
    SmsFields fields;
    fields.date = now.toString(QStringLiteral("dd/MM/yyyy"));
    fields.time = now.toString(QStringLiteral("HH:mm:ss"));
    fields.deviceName = QStringLiteral("Velmora");
    fields.address = g_strLocalAddress;
    fields.message = QStringLiteral("Velmora Test.");
    fields.severity = LoadLangString(IDS_TEST_SEVERITY);
    auto request = std::make_unique<TestSmsRequest>();
    request->text = LayoutSmsText(messageTemplate, fields);
    request->phone = list->GetItemText(m_nSelected, 0);
    // The request is owned by the posted message from here on. Unlike the mail Test, this one
    // leaves the Test button on.
    g_pSendEventThread->PostThreadMessage(WM_SEND_TEST_SMS, std::move(request));
}
