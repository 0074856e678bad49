/*
 * Edits one mail receiver in place in the caller's MailReceiverTexts. The template check boxes and
 * prefix come from CReceiverEditDlg, which builds the subject template with BuildMailTemplate. The
 * two combo boxes write their selection straight into the texts. The address is copied when its
 * box loses focus and again on OK, but only if it passes isReceiver.
 */
#include "notify/dialogs/EmailNewDlg.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

using namespace email_receiver;

namespace {

constexpr int kAddressLimit = 30;

// Longer than 3 characters with "@" anywhere but last; "^" would split the
// stored receiver list, and a line end would reach the mail's headers.
bool isReceiver(const QString &text)
{
    // The first "@" must be neither missing nor last, and the text must not end in "@". For
    // example, "a@b" fails on length, "ab@c" passes, and "a@b@" fails on its trailing "@".
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return text.size() > 3 && at >= 0 && at != text.size() - 1 && !text.endsWith(QLatin1Char('@'))
           && !text.contains(QLatin1Char('^')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

} // namespace

// Each tag pairs a check box with the TemplateChoice flag it toggles.
CEmailNewDlg::CEmailNewDlg(framework::CWnd *parent, MailReceiverTexts &texts)
    : CReceiverEditDlg(IDD_EMAIL_RECEIVER, parent,
                       {{IDC_TAG_DN, &TemplateChoice::dn}, {IDC_TAG_IP, &TemplateChoice::ip},
                        {IDC_TAG_EM, &TemplateChoice::em}, {IDC_TAG_SE, &TemplateChoice::se}},
                       IDC_SUBJECT, texts.subjectTemplate, BuildMailTemplate),
      m_texts(texts), m_bModify(!texts.address.isEmpty())
{
    // The address is taken on focus loss so that the texts follow the box before OK.
    MapControl(IDC_RECEIVER, framework::EN_KILLFOCUS, [this] { m_texts.address = GetDlgItemText(IDC_RECEIVER); });
    TakeSelection(IDC_SEVERITY, m_texts.severity);
    TakeSelection(IDC_ENABLE, m_texts.enable);
}

BOOL CEmailNewDlg::OnInitDialog()
{
    CReceiverEditDlg::OnInitDialog();
    SetWindowText(LoadLangString(m_bModify ? IDS_MAIL_MODIFY_CAPTION : IDS_MAIL_NEW_CAPTION));
    const std::pair<int, UINT> texts[] = {
        {IDC_RECEIVER_LABEL, IDS_MAIL_RECEIVER}, {IDC_ENABLE_LABEL, IDS_COL_ENABLE}, {IDC_SEVERITY_LABEL, IDS_MAIL_MIN_SEVERITY},
        {IDC_SUBJECT_LABEL, IDS_MAIL_SUBJECT},   {IDC_PREFIX, IDS_MAIL_PREFIX},      {IDC_TAG_DN, IDS_MAIL_TAG_DN},
        {IDC_TAG_IP, IDS_MAIL_TAG_IP},           {IDC_TAG_EM, IDS_MAIL_TAG_EM},      {IDC_TAG_SE, IDS_MAIL_TAG_SE},
        {IDOK, IDS_MAIL_NEW_OK},                 {IDCANCEL, IDS_MAIL_NEW_QUIT},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString(text));

    auto *receiver = static_cast<CEdit *>(GetDlgItem(IDC_RECEIVER)->GetWidget());
    receiver->LimitText(kAddressLimit);
    receiver->SetWindowText(m_texts.address);
    ShowTemplate();

    const QStringList enables{LoadLangString(IDS_ENABLE), LoadLangString(IDS_DISABLE)};
    // When the stored text matches no item, a new receiver starts as enabled (first item) with the
    // information severity (last item).
    FillCombo(IDC_ENABLE, enables, m_texts.enable, enables.first());
    const QStringList severities{LoadLangString(IDS_SEVERITY_CRITICAL), LoadLangString(IDS_SEVERITY_WARNING),
                                 LoadLangString(IDS_SEVERITY_INFORMATION)};
    FillCombo(IDC_SEVERITY, severities, m_texts.severity, severities.last());
    return TRUE;
}

void CEmailNewDlg::OnOK()
{
    const QString address = GetDlgItemText(IDC_RECEIVER);
    // A rejected address keeps the dialog open and leaves m_texts.address as last taken.
    if (!isReceiver(address)) {
        MessageBox(LoadLangString(IDS_RECEIVER_ILLEGAL), LoadLangString(IDS_ERROR_CAPTION), MB_ICONERROR);
        return;
    }
    m_texts.address = address;
    CReceiverEditDlg::OnOK();
}
