/*
 * Fills the About dialog when it opens. It hides the picture control if there is one, then sets
 * the localized caption and a text built from the program name, a localized version label and
 * kVersion.
 */
#include "console/AboutOrbaViewDlg.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"

namespace {
const QString kVersion = QStringLiteral("1.00b2");
}

AboutOrbaViewDlg::AboutOrbaViewDlg(framework::CWnd *parent) : CDialog(IDD_ABOUT, parent) {}

BOOL AboutOrbaViewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (framework::CWnd *picture = GetDlgItem(about_dialog::IDC_ABOUT_PICTURE))
        picture->ShowWindow(framework::SW_HIDE);
    SetWindowText(LoadLangString(IDS_ABOUT_CAPTION));
    SetDlgItemText(about_dialog::IDC_ABOUT_TEXT,
                   QStringLiteral("Velmora ") + LoadLangString(IDS_ABOUT_VERSION) + kVersion + QStringLiteral(".\n"));
    return TRUE;
}
