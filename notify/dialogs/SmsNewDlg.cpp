#include "notify/dialogs/SmsNewDlg.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "notify/dialogs/ReceiverTemplateEditing.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

using namespace sms_receiver;
using framework::CDialog;

namespace {

constexpr int kPhoneLimit = 15;
constexpr int kPrefixLimit = 10;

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

CSMSNewDlg::CSMSNewDlg(framework::CWnd *parent, SmsReceiverTexts &texts)
    : CDialog(IDD_SMS_RECEIVER, parent), m_texts(texts), m_bModify(!texts.phone.isEmpty())
{
    MapControl(IDC_PREFIX, framework::BN_CLICKED, [this] { OnPrefixBox(); });
    MapControl(IDC_TAG_DA, framework::BN_CLICKED, [this] { OnTagBox(&TemplateChoice::da, IDC_TAG_DA); });
    MapControl(IDC_TAG_TI, framework::BN_CLICKED, [this] { OnTagBox(&TemplateChoice::ti, IDC_TAG_TI); });
    MapControl(IDC_TAG_DN, framework::BN_CLICKED, [this] { OnTagBox(&TemplateChoice::dn, IDC_TAG_DN); });
    MapControl(IDC_TAG_IP, framework::BN_CLICKED, [this] { OnTagBox(&TemplateChoice::ip, IDC_TAG_IP); });
    MapControl(IDC_TAG_EM, framework::BN_CLICKED, [this] { OnTagBox(&TemplateChoice::em, IDC_TAG_EM); });
    MapControl(IDC_TAG_SE, framework::BN_CLICKED, [this] { OnTagBox(&TemplateChoice::se, IDC_TAG_SE); });
    MapControl(IDC_PREFIX_TEXT, framework::EN_CHANGE, [this] { OnPrefixChange(); });
    MapControl(IDC_PREFIX_TEXT, framework::EN_KILLFOCUS, [this] {
        if (m_choice.prefixOn) {
            m_choice.prefix = CleanPrefix(GetDlgItemText(IDC_PREFIX_TEXT));
            Rebuild();
        }
    });
    MapControl(IDC_PHONE, framework::EN_KILLFOCUS, [this] { m_texts.phone = GetDlgItemText(IDC_PHONE); });
    MapControl(IDC_FROM, framework::CBN_SELCHANGE, [this] { TakeComboText(*this, IDC_FROM, m_texts.dutyFrom); });
    MapControl(IDC_TO, framework::CBN_SELCHANGE, [this] { TakeComboText(*this, IDC_TO, m_texts.dutyTo); });
    MapControl(IDC_SEVERITY, framework::CBN_SELCHANGE, [this] { TakeComboText(*this, IDC_SEVERITY, m_texts.severity); });
    MapControl(IDC_ENABLE, framework::CBN_SELCHANGE, [this] { TakeComboText(*this, IDC_ENABLE, m_texts.enable); });
}

BOOL CSMSNewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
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

    auto *phone = static_cast<CEdit *>(GetDlgItem(IDC_PHONE)->GetWidget());
    phone->LimitText(kPhoneLimit);
    phone->SetWindowText(m_texts.phone);
    static_cast<CEdit *>(GetDlgItem(IDC_PREFIX_TEXT)->GetWidget())->LimitText(kPrefixLimit);

    m_choice = ParseTemplate(m_texts.messageTemplate);
    m_bRewriting = true;
    SetDlgItemText(IDC_PREFIX_TEXT, m_choice.prefix);
    m_bRewriting = false;
    GetDlgItem(IDC_PREFIX_TEXT)->EnableWindow(m_choice.prefixOn);
    CheckDlgButton(IDC_PREFIX, m_choice.prefixOn);
    const std::pair<int, bool> tags[] = {{IDC_TAG_DA, m_choice.da}, {IDC_TAG_TI, m_choice.ti}, {IDC_TAG_DN, m_choice.dn},
                                         {IDC_TAG_IP, m_choice.ip}, {IDC_TAG_EM, m_choice.em}, {IDC_TAG_SE, m_choice.se}};
    for (const auto &[id, on] : tags)
        CheckDlgButton(id, on);
    Rebuild();

    auto fill = [this](int id, const QStringList &items, QString &current, const QString &fallback) {
        auto *combo = static_cast<CComboBox *>(GetDlgItem(id)->GetWidget());
        for (const QString &item : items)
            combo->AddString(item);
        if (!items.contains(current))
            current = fallback;
        combo->SetCurSel(int(items.indexOf(current)));
    };
    QStringList hours;
    for (int h = 0; h <= 24; ++h)
        hours << QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0'));
    fill(IDC_FROM, hours, m_texts.dutyFrom, QStringLiteral("00:00:00"));
    fill(IDC_TO, hours, m_texts.dutyTo, QStringLiteral("24:00:00"));
    const QStringList severities{LoadLangString(IDS_SEVERITY_CRITICAL), LoadLangString(IDS_SEVERITY_WARNING),
                                 LoadLangString(IDS_SEVERITY_INFORMATION)};
    fill(IDC_SEVERITY, severities, m_texts.severity, severities.last());
    const QStringList enables{LoadLangString(IDS_ENABLE), LoadLangString(IDS_DISABLE)};
    fill(IDC_ENABLE, enables, m_texts.enable, enables.first());
    return TRUE;
}

void CSMSNewDlg::Rebuild()
{
    m_texts.messageTemplate = BuildSmsTemplate(m_choice);
    SetDlgItemText(IDC_BODY, m_texts.messageTemplate);
}

void CSMSNewDlg::OnPrefixBox()
{
    m_choice.prefixOn = !m_choice.prefixOn;
    CheckDlgButton(IDC_PREFIX, m_choice.prefixOn);
    GetDlgItem(IDC_PREFIX_TEXT)->EnableWindow(m_choice.prefixOn);
    Rebuild();
}

void CSMSNewDlg::OnTagBox(bool TemplateChoice::*tag, int id)
{
    ToggleTemplateTag(*this, m_choice, tag, id);
    Rebuild();
}

void CSMSNewDlg::OnPrefixChange()
{
    if (TakeCleanPrefix(*this, IDC_PREFIX_TEXT, m_bRewriting, m_choice))
        Rebuild();
}

void CSMSNewDlg::OnOK()
{
    const QString phone = GetDlgItemText(IDC_PHONE);
    if (!isPhoneNumber(phone)) {
        MessageBox(LoadLangString(IDS_PHONE_ILLEGAL), LoadLangString(IDS_ERROR_CAPTION), MB_ICONERROR);
        return;
    }
    m_texts.phone = phone;
    CDialog::OnOK();
}
