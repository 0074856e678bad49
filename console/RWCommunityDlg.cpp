/*
 * Asks for one community string in a two-edit dialog where only the edit picked by `readCommunity`
 * is enabled, focused and capped at 20 characters. OK writes that edit's text, cut to the same
 * cap, into the caller's string if one was given, then closes with IDOK; Cancel leaves the string
 * untouched.
 */
#include "console/RWCommunityDlg.h"

#include "console/DialogControls.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/framework/Edit.h"

using namespace rw_community_dialog;

namespace {
constexpr int kCommunityLimit = 20;
}

RWCommunityDlg::RWCommunityDlg(framework::CWnd *parent, QString *result, int readCommunity)
    : CDialog(IDD_RW_COMMUNITY, parent), m_pResult(result), m_nRead(readCommunity)
{
    MapCommand(IDC_OK, &RWCommunityDlg::OnOk);
}

// OnInitDialog and OnOk both go through this, so the edit that is enabled is always the edit that
// is read.
int RWCommunityDlg::enabledEdit() const
{
    return int(m_nRead ? IDC_READ : IDC_WRITE);
}

BOOL RWCommunityDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString(IDS_COMMUNITY_CAPTION));
    SetDlgItemText(IDC_READ_LABEL, LoadLangString(IDS_COMMUNITY_READ));
    SetDlgItemText(IDC_WRITE_LABEL, LoadLangString(IDS_COMMUNITY_WRITE));
    SetDlgItemText(IDC_OK, LoadLangString(IDS_COMMUNITY_OK));
    SetDlgItemText(IDCANCEL, LoadLangString(IDS_COMMUNITY_CANCEL));
    const int other = int(m_nRead ? IDC_WRITE : IDC_READ);
    auto *edit = DialogControl<CEdit>(this, enabledEdit());
    edit->LimitText(kCommunityLimit);
    GetDlgItem(enabledEdit())->EnableWindow(TRUE);
    GetDlgItem(other)->EnableWindow(FALSE);
    GetDlgItem(enabledEdit())->SetFocus();
    // FALSE keeps the focus just set on the enabled edit instead of letting the dialog pick a
    // control.
    return FALSE;
}

void RWCommunityDlg::OnOk()
{
    if (m_pResult)
        *m_pResult = GetDlgItemText(enabledEdit()).left(kCommunityLimit);
    EndDialog(IDOK);
}
