#pragma once
// Asks for one community text, read or write, that the Add Device dialog
// then gives every candidate.
#include "platform/framework/Dialog.h"

#include <QString>

class RWCommunityDlg : public framework::CDialog
{
public:
    // `readCommunity` nonzero asks for the read community, 0 for the write one.
    // On IDOK `result` holds the text entered.
    RWCommunityDlg(framework::CWnd *parent, QString *result, int readCommunity);

    BOOL OnInitDialog() override;

private:
    void OnOk();
    int enabledEdit() const;

    QString *m_pResult;
    int m_nRead;
};
