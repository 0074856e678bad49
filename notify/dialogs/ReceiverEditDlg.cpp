/*
 * Holds the template being edited as a TemplateChoice in m_choice, parsed once from the caller's
 * template text by ShowTemplate. Every click on the prefix or tag boxes, and every prefix change,
 * updates m_choice. Rebuild then writes the built template into the caller's string and into the
 * template box. m_bRewriting marks the times this code sets the prefix text itself, so the
 * EN_CHANGE that follows is ignored. Derived dialogs call ShowTemplate from their OnInitDialog,
 * after the base's.
 */
#include "notify/dialogs/ReceiverEditDlg.h"

#include "engine/PelwickIds.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

using framework::CDialog;

namespace {

constexpr int kPrefixLimit = 10;

// Both receiver templates number their prefix boxes alike.
constexpr int kPrefixBox = email_receiver::IDC_PREFIX;
constexpr int kPrefixText = email_receiver::IDC_PREFIX_TEXT;
// The compile fails if the two templates ever number these boxes differently.
static_assert(sms_receiver::IDC_PREFIX == kPrefixBox && sms_receiver::IDC_PREFIX_TEXT == kPrefixText);

} // namespace

CReceiverEditDlg::CReceiverEditDlg(UINT idd, framework::CWnd *parent, std::vector<Tag> tags, int templateBox,
                                   QString &templateText, Builder build)
    : CDialog(idd, parent), m_tags(std::move(tags)), m_templateBox(templateBox), m_templateText(templateText),
      m_build(build)
{
    MapControl(kPrefixBox, framework::BN_CLICKED, [this] { OnPrefixBox(); });
    for (const Tag &box : m_tags)
        MapControl(box.first, framework::BN_CLICKED, [this, box] { OnTagBox(box.second, box.first); });
    MapControl(kPrefixText, framework::EN_CHANGE, [this] { OnPrefixChange(); });
    MapControl(kPrefixText, framework::EN_KILLFOCUS, [this] {
        // The prefix is cleaned again on focus loss, but only while it is in use.
        if (m_choice.prefixOn) {
            m_choice.prefix = CleanPrefix(GetDlgItemText(kPrefixText));
            Rebuild();
        }
    });
}

void CReceiverEditDlg::ShowTemplate()
{
    static_cast<CEdit *>(GetDlgItem(kPrefixText)->GetWidget())->LimitText(kPrefixLimit);
    // This replaces any choice made so far with the one parsed from the caller's text.
    m_choice = ParseTemplate(m_templateText);
    m_bRewriting = true;
    SetDlgItemText(kPrefixText, m_choice.prefix);
    m_bRewriting = false;
    GetDlgItem(kPrefixText)->EnableWindow(m_choice.prefixOn);
    CheckDlgButton(kPrefixBox, m_choice.prefixOn);
    for (const auto &[id, tag] : m_tags)
        CheckDlgButton(id, m_choice.*tag);
    // Rebuilding at once makes the template box and the caller's string show the built form of the
    // parsed choice.
    Rebuild();
}

void CReceiverEditDlg::FillCombo(int id, const QStringList &items, QString &current, const QString &fallback)
{
    auto *combo = static_cast<CComboBox *>(GetDlgItem(id)->GetWidget());
    for (const QString &item : items)
        combo->AddString(item);
    if (!items.contains(current))
        current = fallback;
    combo->SetCurSel(int(items.indexOf(current)));
}

void CReceiverEditDlg::TakeSelection(int id, QString &target)
{
    MapControl(id, framework::CBN_SELCHANGE, [this, id, &target] {
        auto *combo = static_cast<CComboBox *>(GetDlgItem(id)->GetWidget());
        if (combo->GetCurSel() >= 0)
            target = combo->GetLBText(combo->GetCurSel());
    });
}

void CReceiverEditDlg::Rebuild()
{
    // m_templateText refers to the caller's string, so the caller sees every rebuild.
    m_templateText = m_build(m_choice);
    SetDlgItemText(m_templateBox, m_templateText);
}

void CReceiverEditDlg::OnPrefixBox()
{
    m_choice.prefixOn = !m_choice.prefixOn;
    CheckDlgButton(kPrefixBox, m_choice.prefixOn);
    GetDlgItem(kPrefixText)->EnableWindow(m_choice.prefixOn);
    Rebuild();
}

void CReceiverEditDlg::OnTagBox(bool TemplateChoice::*tag, int id)
{
    m_choice.*tag = !(m_choice.*tag);
    CheckDlgButton(id, m_choice.*tag);
    Rebuild();
}

// Removes what would split the template or the stored receiver list, also
// from pasted text.
void CReceiverEditDlg::OnPrefixChange()
{
    if (m_bRewriting)
        return;
    const QString typed = GetDlgItemText(kPrefixText);
    const QString clean = CleanPrefix(typed);
    // Writing back only when cleaning changed something avoids moving the caret on ordinary
    // typing.
    if (clean != typed) {
        m_bRewriting = true;
        SetDlgItemText(kPrefixText, clean);
        m_bRewriting = false;
    }
    m_choice.prefix = clean;
    Rebuild();
}
