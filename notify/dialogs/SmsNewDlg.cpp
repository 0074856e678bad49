/*
 * Implements the dialog that adds or edits one SMS receiver. The base class handles the template
 * body and its tag buttons. This class fills the phone edit and four combo boxes from the caller's
 * SmsReceiverTexts and writes each change back into that same struct. The phone text is copied on
 * every focus loss and again in OnOK, where a text that is not a phone number keeps the dialog
 * open with an error box.
 */
#include "notify/dialogs/SmsNewDlg.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

using namespace sms_receiver;

namespace {

// The longest phone text the edit accepts, applied through LimitText when the dialog opens.
constexpr int kPhoneLimit = 15;

// Accepts three or more ASCII digits and nothing else: "112" passes, while "+4930" and "12" fail,
// and so does an empty text.
bool isPhoneNumber(const QString &text)
{
    if (text.size() < 3)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Each tag button is paired with the TemplateChoice member it toggles, and the base builds the
// body into texts.messageTemplate with BuildSmsTemplate. A non-empty phone on entry selects modify
// mode.
CSMSNewDlg::CSMSNewDlg(framework::CWnd *parent, SmsReceiverTexts &texts)
    : CReceiverEditDlg(IDD_SMS_RECEIVER, parent,
                       {{IDC_TAG_DA, &TemplateChoice::da}, {IDC_TAG_TI, &TemplateChoice::ti},
                        {IDC_TAG_DN, &TemplateChoice::dn}, {IDC_TAG_IP, &TemplateChoice::ip},
                        {IDC_TAG_EM, &TemplateChoice::em}, {IDC_TAG_SE, &TemplateChoice::se}},
                       IDC_BODY, texts.messageTemplate, BuildSmsTemplate),
      m_texts(texts), m_bModify(!texts.phone.isEmpty())
{
    // Keeps m_texts.phone current as the user moves between controls, before any check is made.
    MapControl(IDC_PHONE, framework::EN_KILLFOCUS, [this] { m_texts.phone = GetDlgItemText(IDC_PHONE); });
    TakeSelection(IDC_FROM, m_texts.dutyFrom);
    TakeSelection(IDC_TO, m_texts.dutyTo);
    TakeSelection(IDC_SEVERITY, m_texts.severity);
    TakeSelection(IDC_ENABLE, m_texts.enable);
}

BOOL CSMSNewDlg::OnInitDialog()
{
    CReceiverEditDlg::OnInitDialog();
    // The caption follows the mode fixed in the constructor, so it does not change if the user
    // clears the phone later.
    SetWindowText(LoadLangString(m_bModify ? IDS_SMS_MODIFY_CAPTION : IDS_SMS_NEW_CAPTION));
    const std::pair<int, UINT> texts[] = {
        {IDC_PHONE_LABEL, IDS_SMS_PHONE},  {IDC_FROM_LABEL, IDS_SMS_DUTY_FROM},   {IDC_TO_LABEL, IDS_SMS_DUTY_TO},
        {IDC_SEVERITY_LABEL, IDS_SMS_MIN_SEVERITY}, {IDC_ENABLE_LABEL, IDS_SMS_ENABLE_LABEL},
        {IDC_BODY_LABEL, IDS_SMS_BODY},    {IDC_PREFIX, IDS_SMS_PREFIX},          {IDC_TAG_DA, IDS_SMS_TAG_DA},
        {IDC_TAG_DN, IDS_SMS_TAG_DN},      {IDC_TAG_EM, IDS_SMS_TAG_EM},          {IDC_TAG_TI, IDS_SMS_TAG_TI},
        {IDC_TAG_IP, IDS_SMS_TAG_IP},      {IDC_TAG_SE, IDS_SMS_TAG_SE},          {IDOK, IDS_SMS_NEW_OK},
        {IDCANCEL, IDS_SMS_NEW_QUIT},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString(text));

    // The cast assumes IDC_PHONE is an edit control; LimitText must come before the text is set.
    auto *phone = static_cast<CEdit *>(GetDlgItem(IDC_PHONE)->GetWidget());
    phone->LimitText(kPhoneLimit);
    phone->SetWindowText(m_texts.phone);
    ShowTemplate();

    QStringList hours;
    // Builds 25 entries from "00:00:00" to "24:00:00"; for example h = 7 gives "07:00:00". The 24
    // lets a duty period run to the end of the day.
    for (int h = 0; h <= 24; ++h)
        hours << QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0'));
    FillCombo(IDC_FROM, hours, m_texts.dutyFrom, QStringLiteral("00:00:00"));
    FillCombo(IDC_TO, hours, m_texts.dutyTo, QStringLiteral("24:00:00"));
    // The order Critical, Warning, Information is the order the combo shows; Information is passed
    // as the fourth argument of FillCombo.
    const QStringList severities{LoadLangString(IDS_SEVERITY_CRITICAL), LoadLangString(IDS_SEVERITY_WARNING),
                                 LoadLangString(IDS_SEVERITY_INFORMATION)};
    FillCombo(IDC_SEVERITY, severities, m_texts.severity, severities.last());
    const QStringList enables{LoadLangString(IDS_ENABLE), LoadLangString(IDS_DISABLE)};
    FillCombo(IDC_ENABLE, enables, m_texts.enable, enables.first());
    return TRUE;
}

void CSMSNewDlg::OnOK()
{
    const QString phone = GetDlgItemText(IDC_PHONE);
    // On a bad number the dialog stays open and the base OnOK is never reached.
    if (!isPhoneNumber(phone)) {
        MessageBox(LoadLangString(IDS_PHONE_ILLEGAL), LoadLangString(IDS_ERROR_CAPTION), MB_ICONERROR);
        return;
    }
    // Written again so the stored value is exactly the one just checked, even if the edit has not
    // lost focus since its last change.
    m_texts.phone = phone;
    CReceiverEditDlg::OnOK();
}
