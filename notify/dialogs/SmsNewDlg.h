#pragma once
// "New Receiver" / "Modify Receiver" for one SMS receiver: edits the
// caller's six texts in place (phone, duty from, duty to, severity name,
// template, En/Disable word); the caller uses them after OK only.
#include "notify/ReceiverTemplate.h"
#include "platform/framework/Dialog.h"

struct SmsReceiverTexts
{
    QString phone;
    QString dutyFrom;
    QString dutyTo;
    QString severity;
    QString messageTemplate;
    QString enable;
};

class CSMSNewDlg : public framework::CDialog
{
public:
    // New mode when the phone is empty.
    CSMSNewDlg(framework::CWnd *parent, SmsReceiverTexts &texts);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Rebuild();
    void OnPrefixBox();
    void OnTagBox(bool TemplateChoice::*tag, int id);
    void OnPrefixChange();

    SmsReceiverTexts &m_texts;
    TemplateChoice m_choice;
    bool m_bModify;
    bool m_bRewriting = false;
};
