/*
 * Edits the mail settings held in m_settings and the list of mail receivers, and sends a test
 * mail. The constructor loads the stored settings and publishes them, so the notification thread
 * has them even if the window never opens. Apply works on a copy and replaces m_settings only
 * after the store accepts it. The list rows are the working copy of the receivers: every New,
 * Modify and Remove rebuilds m_settings.receivers from the cells, stores them and publishes again.
 * Test turns its button off and posts a request to the send thread; WM_TEST_MAIL_DONE turns it
 * back on.
 */
#include "notify/dialogs/EmailDlg.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "notify/NotifyRequests.h"
#include "notify/NotifySettings.h"
#include "notify/ReceiverTemplate.h"
#include "notify/dialogs/EmailNewDlg.h"
#include "platform/core/Thread.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"

using namespace email_dialog;

namespace {

// 5 and 4 get their own names; any other value, 0 included, is shown as information.
QString severityName(int severity)
{
    return LoadLangString(severity == 5   ? IDS_STATUS_CRITICAL
                          : severity == 4 ? IDS_STATUS_WARNING
                                          : IDS_STATUS_INFORMATION);
}

// Compared without case. Any other text, the empty one included, becomes 3.
int severityOf(const QString &name)
{
    if (name.compare(LoadLangString(IDS_SEVERITY_CRITICAL), Qt::CaseInsensitive) == 0)
        return 5;
    return name.compare(LoadLangString(IDS_SEVERITY_WARNING), Qt::CaseInsensitive) == 0 ? 4 : 3;
}

// Digits only, 0 to 65534.
bool isPortText(const QString &text)
{
    // The length test comes first, so toInt never sees more than five digits. For example,
    // "123456" fails on length, "65535" fails the range test, and "0" passes.
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return text.toInt() <= 65534;
}

} // namespace

CEmailDlg::CEmailDlg(framework::CWnd *parent) : CReceiverListDlg(IDD_EMAIL_DIALOG, parent)
{
    // Mapped before any window exists. Test comes back on only if the chosen row still exists.
    MapMessage(WM_TEST_MAIL_DONE, [this](WPARAM, LPARAM) {
        GetDlgItem(IDC_TEST)->EnableWindow(SelectedRowValid());
        return LRESULT(0);
    });
    LoadSettings();
}

bool CEmailDlg::LoadSettings()
{
    // When loading fails, the user is told and nothing is published.
    if (!LoadEmailSettings(m_settings, LoadLangString(IDS_ENABLE))) {
        RegistryFailed();
        return false;
    }
    Publish();
    return true;
}

void CEmailDlg::Publish() const
{
    TheEmailSettings().Set(m_settings);
}

BOOL CEmailDlg::OnInitDialog()
{
    CReceiverListDlg::OnInitDialog();
    // Loading again each time the window opens shows the stored values. It also discards changes
    // made in m_settings but never applied, such as the authentication flag.
    LoadSettings();
    SetWindowText(LoadLangString(IDS_MAIL_CAPTION));
    CheckDlgButton(IDC_AUTHENTICATION, m_settings.authentication);
    GetDlgItem(IDC_USER)->EnableWindow(m_settings.authentication);
    GetDlgItem(IDC_PASSWORD)->EnableWindow(m_settings.authentication);

    // This default is shown in the box but is stored only by Apply.
    if (m_settings.port.isEmpty())
        m_settings.port = QStringLiteral("25");
    // Each entry: the edit box, the setting it shows, and its length limit.
    const std::tuple<int, const QString *, int> edits[] = {
        {IDC_SENDER_ADDRESS, &m_settings.senderAddress, 30}, {IDC_USER, &m_settings.user, 32},
        {IDC_PASSWORD, &m_settings.password, 32},          {IDC_SERVER, &m_settings.server, 30},
        {IDC_SENDER_NAME, &m_settings.senderName, 20},     {IDC_PORT, &m_settings.port, 5},
    };
    for (const auto &[id, text, limit] : edits) {
        auto *edit = static_cast<CEdit *>(GetDlgItem(id)->GetWidget());
        edit->LimitText(limit);
        edit->SetWindowText(*text);
    }

    const std::pair<int, UINT> texts[] = {
        {IDC_NEW, IDS_MAIL_NEW},          {IDC_MODIFY, IDS_MAIL_MODIFY},
        {IDC_REMOVE, IDS_MAIL_REMOVE},    {IDC_TEST, IDS_MAIL_TEST},
        {IDC_APPLY, IDS_MAIL_APPLY},      {IDCANCEL, IDS_MAIL_QUIT},
        {IDC_PUBLIC, IDS_MAIL_PUBLIC},    {IDC_DESCRIPTION, IDS_MAIL_DESCRIPTION},
        {IDC_AUTHENTICATION, IDS_MAIL_AUTHENTICATION}, {IDC_USER_LABEL, IDS_MAIL_USER},
        {IDC_PASSWORD_LABEL, IDS_MAIL_PASSWORD},       {IDC_SERVER_LABEL, IDS_MAIL_SERVER},
        {IDC_SENDER_NAME_LABEL, IDS_MAIL_SENDER_NAME}, {IDC_SENDER_ADDRESS_LABEL, IDS_MAIL_SENDER_ADDRESS},
        {IDC_NOTE_1, IDS_MAIL_NOTE_1},    {IDC_NOTE_2, IDS_MAIL_NOTE_2},
        {IDC_NOTE_3, IDS_MAIL_NOTE_3},    {IDC_PORT_LABEL, IDS_SMTP_PORT},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString(text));

    // The column order (receiver, minimum severity, subject, enable) is the order in which
    // OnModify and SaveReceiverList read the cells back.
    ShowColumns({{IDS_MAIL_COL_RECEIVER, 170}, {IDS_COL_MIN_SEVERITY, 80}, {IDS_MAIL_COL_SUBJECT, 200}, {IDS_COL_ENABLE, 70}});
    // Rows are added unselected, before FollowSelection starts tracking the selection.
    for (const RecvAccountSet &r : m_settings.receivers)
        AddRow({r.m_strAddress, severityName(r.m_cMinSeverity), r.m_strSubject,
                LoadLangString(r.m_nEnabled ? IDS_ENABLE : IDS_DISABLE)},
               false);
    FollowSelection();
    return TRUE;
}

void CEmailDlg::OnAuthentication()
{
    // The flag takes effect in the notification thread at once. It is stored only when Apply saves
    // m_settings.
    m_settings.authentication = !m_settings.authentication;
    CheckDlgButton(IDC_AUTHENTICATION, m_settings.authentication);
    GetDlgItem(IDC_USER)->EnableWindow(m_settings.authentication);
    GetDlgItem(IDC_PASSWORD)->EnableWindow(m_settings.authentication);
    Publish();
}

void CEmailDlg::OnApply()
{
    // Working on a copy leaves m_settings and the published settings unchanged when the save
    // fails.
    EmailSettings settings = m_settings;
    settings.user = GetDlgItemText(IDC_USER);
    settings.password = GetDlgItemText(IDC_PASSWORD);
    settings.port = GetDlgItemText(IDC_PORT);
    // An invalid port is replaced by 25. The user sees the allowed range, and 25 is what gets
    // stored.
    if (!isPortText(settings.port)) {
        settings.port = QStringLiteral("25");
        MessageBox(QStringLiteral("0 \uFF5E 65534"), QString(), MB_ICONERROR);
        SetDlgItemText(IDC_PORT, settings.port);
    }
    settings.server = GetDlgItemText(IDC_SERVER);
    settings.senderName = GetDlgItemText(IDC_SENDER_NAME);
    settings.senderAddress = GetDlgItemText(IDC_SENDER_ADDRESS);
    if (!SaveEmailSettings(settings)) {
        RegistryFailed();
        return;
    }
    m_settings = settings;
    Publish();
}

void CEmailDlg::OnNew()
{
    MailReceiverTexts texts;
    CEmailNewDlg editor(this, texts);
    // The row is added and selected only on OK. After that the whole list is stored.
    if (editor.DoModal() == IDOK) {
        AddRow({texts.address, texts.severity, texts.subjectTemplate, texts.enable}, true);
        SaveReceiverList();
    }
    // New goes off once the list holds eight rows.
    UpdateNewButton();
}

void CEmailDlg::OnModify()
{
    if (!SelectedRowValid()) {
        GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
        return;
    }
    CListCtrl *list = List();
    const int row = m_nSelected;
    // The cells are read as columns 0, 3, 1 and 2 so they match the field order address, enable,
    // severity, subject.
    MailReceiverTexts texts{list->GetItemText(row, 0), list->GetItemText(row, 3), list->GetItemText(row, 1),
                            list->GetItemText(row, 2)};
    CEmailNewDlg editor(this, texts);
    if (editor.DoModal() == IDOK) {
        SetRow(row, {texts.address, texts.severity, texts.subjectTemplate, texts.enable});
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SaveReceiverList();
    }
    GetDlgItem(IDC_RECEIVERS)->SetFocus();
    UpdateNewButton();
}

void CEmailDlg::SaveReceiverList()
{
    CListCtrl *list = List();
    std::vector<RecvAccountSet> receivers;
    // Each row becomes a receiver again. An enable cell that does not match the enable word,
    // ignoring case, stores 0.
    for (int row = 0; row < list->GetItemCount(); ++row) {
        RecvAccountSet r;
        r.m_strAddress = list->GetItemText(row, 0);
        r.m_cMinSeverity = uint8_t(severityOf(list->GetItemText(row, 1)));
        r.m_strSubject = list->GetItemText(row, 2);
        r.m_nEnabled = list->GetItemText(row, 3).compare(LoadLangString(IDS_ENABLE), Qt::CaseInsensitive) == 0 ? 1 : 0;
        receivers.push_back(r);
    }
    if (!SaveMailRecvList(receivers, LoadLangString(IDS_ENABLE), LoadLangString(IDS_DISABLE))) {
        RegistryFailed();
        return;
    }
    // m_settings changes only after the store has accepted the list.
    m_settings.receivers = receivers;
    Publish();
}

void CEmailDlg::OnTest()
{
    // Test stays off until WM_TEST_MAIL_DONE arrives. If there is no valid row or no send thread,
    // it also stays off.
    GetDlgItem(IDC_TEST)->EnableWindow(FALSE);
    if (!SelectedRowValid() || !g_pSendEventThread)
        return;
    CListCtrl *list = List();
    GetDlgItem(IDC_RECEIVERS)->SetFocus();
    auto request = std::make_unique<TestMailRequest>();
    request->subject = TestMailSubject(list->GetItemText(m_nSelected, 2), g_strLocalAddress,
                                       LoadLangString(IDS_STATUS_NORMAL));
    request->receiver = list->GetItemText(m_nSelected, 0);
    // The request names this window as the place to reply to.
    request->replyTo = GetSafeHwnd();
    // The request is owned by the posted message from here on.
    g_pSendEventThread->PostThreadMessage(WM_SEND_TEST_MAIL, std::move(request));
}
