#pragma once
// "New Receiver" / "Modify Receiver" for one e-mail receiver: edits the
// caller's four texts in place (address, En/Disable word, severity name,
// subject template); the caller uses them after OK only.
#include "notify/ReceiverTemplate.h"
#include "platform/framework/Dialog.h"

struct MailReceiverTexts
{
    QString address;
    QString enable;
    QString severity;
    QString subjectTemplate;
};

class CEmailNewDlg : public framework::CDialog
{
public:
    // Modify mode when the address is not empty.
    CEmailNewDlg(framework::CWnd *parent, MailReceiverTexts &texts);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Rebuild();
    void OnTagBox(bool TemplateChoice::*tag, int id);
    void OnPrefixChange();

    MailReceiverTexts &m_texts;
    TemplateChoice m_choice;
    bool m_bModify;
    bool m_bRewriting = false;
};
