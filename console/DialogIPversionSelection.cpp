/*
 * Offers IPv4 or IPv6 as two radio buttons. Each button's command stores its value in m_nSelection
 * at once, so IsIPv4Selected returns the last button clicked, or the constructor's selection when
 * none was clicked.
 */
#include "console/DialogIPversionSelection.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"

using namespace ip_version_dialog;

CDialogIPversionSelection::CDialogIPversionSelection(int selection, int ipv6Available, framework::CWnd *parent)
    : CDialog(IDD_IP_VERSION, parent), m_nSelection(selection), m_bIPv6Available(ipv6Available)
{
    MapCommand(IDC_IPV4, [this] { m_nSelection = 1; });
    MapCommand(IDC_IPV6, [this] { m_nSelection = 0; });
}

BOOL CDialogIPversionSelection::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString(IDS_IP_VERSION_CAPTION));
    SetDlgItemText(IDOK, LoadLangString(IDS_OK));
    SetDlgItemText(IDCANCEL, LoadLangString(IDS_CANCEL));
    // Shown as it is, even an IPv6 map on a computer without IPv6.
    CheckRadioButton(IDC_IPV4, IDC_IPV6, m_nSelection == 1 ? IDC_IPV4 : IDC_IPV6);
    if (framework::CWnd *ipv6 = GetDlgItem(IDC_IPV6))
        ipv6->EnableWindow(m_bIPv6Available ? TRUE : FALSE);
    return TRUE;
}
