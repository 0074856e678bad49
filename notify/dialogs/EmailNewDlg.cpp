#include "notify/dialogs/EmailNewDlg.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "notify/dialogs/ReceiverTemplateEditing.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

using namespace email_receiver;
using framework::CDialog;

namespace {

constexpr int kAddressLimit = 30;
constexpr int kPrefixLimit = 10;

// Longer than 3 characters with "@" anywhere but last; "^" would split the
// stored receiver list, and a line end would reach the mail's headers.
bool isReceiver(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return text.size() > 3 && at >= 0 && at != text.size() - 1 && !text.endsWith(QLatin1Char('@'))
           && !text.contains(QLatin1Char('^')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

} // namespace

CEmailNewDlg::CEmailNewDlg(framework::CWnd *parent, MailReceiverTexts &texts)
    : CDialog(IDD_EMAIL_RECEIVER, parent), m_texts(texts), m_bModify(!texts.address.isEmpty())
{
    MapControl(IDC_PREFIX, framework::BN_CLICKED, [this] {
        m_choice.prefixOn = !m_choice.prefixOn;
        CheckDlgButton(IDC_PREFIX, m_choice.prefixOn);
        GetDlgItem(IDC_PREFIX_TEXT)->EnableWindow(m_choice.prefixOn);
        Rebuild();
    });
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
    MapControl(IDC_RECEIVER, framework::EN_KILLFOCUS, [this] { m_texts.address = GetDlgItemText(IDC_RECEIVER); });
    MapControl(IDC_SEVERITY, framework::CBN_SELCHANGE, [this] { TakeComboText(*this, IDC_SEVERITY, m_texts.severity); });
    MapControl(IDC_ENABLE, framework::CBN_SELCHANGE, [this] { TakeComboText(*this, IDC_ENABLE, m_texts.enable); });
}

BOOL CEmailNewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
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
    static_cast<CEdit *>(GetDlgItem(IDC_PREFIX_TEXT)->GetWidget())->LimitText(kPrefixLimit);

    m_choice = ParseTemplate(m_texts.subjectTemplate);
    m_bRewriting = true;
    SetDlgItemText(IDC_PREFIX_TEXT, m_choice.prefix);
    m_bRewriting = false;
    GetDlgItem(IDC_PREFIX_TEXT)->EnableWindow(m_choice.prefixOn);
    CheckDlgButton(IDC_PREFIX, m_choice.prefixOn);
    const std::pair<int, bool> tags[] = {{IDC_TAG_DN, m_choice.dn}, {IDC_TAG_IP, m_choice.ip}, {IDC_TAG_EM, m_choice.em},
                                         {IDC_TAG_SE, m_choice.se}};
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
    const QStringList enables{LoadLangString(IDS_ENABLE), LoadLangString(IDS_DISABLE)};
    fill(IDC_ENABLE, enables, m_texts.enable, enables.first());
    const QStringList severities{LoadLangString(IDS_SEVERITY_CRITICAL), LoadLangString(IDS_SEVERITY_WARNING),
                                 LoadLangString(IDS_SEVERITY_INFORMATION)};
    fill(IDC_SEVERITY, severities, m_texts.severity, severities.last());
    return TRUE;
}

void CEmailNewDlg::Rebuild()
{
    m_texts.subjectTemplate = BuildMailTemplate(m_choice);
    SetDlgItemText(IDC_SUBJECT, m_texts.subjectTemplate);
}

void CEmailNewDlg::OnTagBox(bool TemplateChoice::*tag, int id)
{
    ToggleTemplateTag(*this, m_choice, tag, id);
    Rebuild();
}

void CEmailNewDlg::OnPrefixChange()
{
    if (TakeCleanPrefix(*this, IDC_PREFIX_TEXT, m_bRewriting, m_choice))
        Rebuild();
}

void CEmailNewDlg::OnOK()
{
    const QString address = GetDlgItemText(IDC_RECEIVER);
    if (!isReceiver(address)) {
        MessageBox(LoadLangString(IDS_RECEIVER_ILLEGAL), LoadLangString(IDS_ERROR_CAPTION), MB_ICONERROR);
        return;
    }
    m_texts.address = address;
    CDialog::OnOK();
}
