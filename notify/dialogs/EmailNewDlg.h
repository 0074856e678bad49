#pragma once
// "New Receiver" / "Modify Receiver" for one e-mail receiver: edits the
// caller's four texts in place (address, En/Disable word, severity name,
// subject template); the caller uses them after OK only.
#include "notify/dialogs/ReceiverEditDlg.h"

struct MailReceiverTexts
{
    QString address;
    QString enable;
    QString severity;
    QString subjectTemplate;
};

class CEmailNewDlg : public CReceiverEditDlg
{
public:
    // Modify mode when the address is not empty.
    CEmailNewDlg(framework::CWnd *parent, MailReceiverTexts &texts);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    MailReceiverTexts &m_texts;
    bool m_bModify;
};
