#pragma once
// Setting > IP version Selection: IPv4 or IPv6 for the map.
#include "platform/framework/Dialog.h"

class CDialogIPversionSelection : public framework::CDialog
{
public:
    // `selection` 1 IPv4, 0 IPv6; the IPv6 choice is offered only when
    // `ipv6Available`.
    CDialogIPversionSelection(int selection, int ipv6Available, framework::CWnd *parent = nullptr);

    BOOL OnInitDialog() override;
    // 1 IPv4, 0 IPv6: the choice after OK.
    int IsIPv4Selected() const { return m_nSelection; }

private:
    int m_nSelection;
    int m_bIPv6Available;
};
