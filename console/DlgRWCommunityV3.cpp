/*
 * Enables only the control at index m_nMode of kModeControls, then on OK copies that control's
 * text, or the name of the chosen list item, into the caller's string. OnInitDialog fills the two
 * combo boxes and OnOK maps their selection back to the same texts, so both places must keep one
 * order.
 */
#include "console/DlgRWCommunityV3.h"

#include "console/DialogControls.h"
#include "engine/PelwickIds.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/Edit.h"

using namespace rw_community_v3_dialog;

namespace {

struct ModeControl
{
    UINT id;
    // The character limit for an edit control. Zero marks a combo box, which gets no limit and no
    // focus set here.
    int limit; // 0 for a list
};

// By mode: the one control that is enabled.
constexpr ModeControl kModeControls[] = {{IDC_PRIV, 31}, {IDC_AUTH, 31}, {IDC_USER, 19}, {IDC_LEVEL, 0},
                                         {IDC_PROTOCOL, 0}};

} // namespace

DlgRWCommunityV3::DlgRWCommunityV3(framework::CWnd *parent, QString *result, int mode)
    : CDialog(IDD_RW_COMMUNITY_V3, parent), m_pResult(result), m_nMode(mode)
{
}

BOOL DlgRWCommunityV3::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto *levels = DialogControl<CComboBox>(this, IDC_LEVEL);
    for (const char *level : {"noAuthNOPriv", "AuthNOPriv", "AuthPriv"})
        levels->AddString(QString::fromLatin1(level));
    levels->SetCurSel(0);
    auto *protocols = DialogControl<CComboBox>(this, IDC_PROTOCOL);
    for (const char *protocol : {"HMAC-MD5", "HMAC-SHA"})
        protocols->AddString(QString::fromLatin1(protocol));
    protocols->SetCurSel(0);
    // Every control is enabled or disabled here. A mode outside 0 to 4 leaves all five disabled
    // and falls through to returning TRUE.
    for (int mode = 0; mode < int(std::size(kModeControls)); ++mode)
        GetDlgItem(int(kModeControls[mode].id))->EnableWindow(mode == m_nMode);
    if (m_nMode >= 0 && m_nMode < int(std::size(kModeControls)) && kModeControls[m_nMode].limit) {
        const ModeControl &control = kModeControls[m_nMode];
        DialogControl<CEdit>(this, int(control.id))->LimitText(control.limit);
        GetDlgItem(int(control.id))->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void DlgRWCommunityV3::OnOK()
{
    if (m_pResult) {
        switch (m_nMode) {
        case PrivPassword: *m_pResult = GetDlgItemText(IDC_PRIV); break;
        case AuthPassword: *m_pResult = GetDlgItemText(IDC_AUTH); break;
        case UserName: *m_pResult = GetDlgItemText(IDC_USER); break;
        case SecurityLevel: {
            const int item = DialogControl<CComboBox>(this, IDC_LEVEL)->GetCurSel();
            *m_pResult = QString::fromLatin1(item == 0 ? "noAuthNOPriv" : item == 1 ? "AuthNOPriv" : "AuthPriv");
            break;
        }
        case AuthProtocol:
            *m_pResult = QString::fromLatin1(DialogControl<CComboBox>(this, IDC_PROTOCOL)->GetCurSel() == 0
                                                 ? "HMAC-MD5" : "HMAC-SHA");
            break;
        }
    }
    // The dialog closes with IDOK even without a result pointer; m_pResult is then untouched.
    EndDialog(IDOK);
}
