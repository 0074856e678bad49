#pragma once
// Asks for one SNMPv3 value that the Add Device dialog then gives every
// candidate: a password, the user name, the security level or the
// authentication protocol.
#include "platform/framework/Dialog.h"

#include <QString>

class DlgRWCommunityV3 : public framework::CDialog
{
public:
    enum Mode { PrivPassword = 0, AuthPassword = 1, UserName = 2, SecurityLevel = 3, AuthProtocol = 4 };

    // On IDOK `result` holds the text entered or the chosen item's text.
    DlgRWCommunityV3(framework::CWnd *parent, QString *result, int mode);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QString *m_pResult;
    int m_nMode;
};
