#pragma once
// "New Receiver" / "Modify Receiver" for one SMS receiver: edits the
// caller's six texts in place (phone, duty from, duty to, severity name,
// template, En/Disable word); the caller uses them after OK only.
#include "notify/dialogs/ReceiverEditDlg.h"

struct SmsReceiverTexts
{
    QString phone;
    QString dutyFrom;
    QString dutyTo;
    QString severity;
    QString messageTemplate;
    QString enable;
};

class CSMSNewDlg : public CReceiverEditDlg
{
public:
    // New mode when the phone is empty.
    CSMSNewDlg(framework::CWnd *parent, SmsReceiverTexts &texts);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    SmsReceiverTexts &m_texts;
    bool m_bModify;
};
