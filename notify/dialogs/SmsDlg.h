#pragma once
// "Short Message Service Configuration": the SMS receivers, the SIM card's
// PIN, the modem's state and the test message. The one object is made by
// the main frame and kept; its settings go to the notification thread as a
// whole copy (TheSmsSettings) whenever they change.
//
// The frame's part: on WM_MODEM_STATE it calls SetModemState(wParam,
// lParam != 0); on the PIN-wrong text it calls SwitchPinAuthenticationOff().
#include "notify/SmsReceivers.h"
#include "notify/dialogs/ReceiverListDlg.h"

#include <QList>

class CSMSDlg : public CReceiverListDlg
{
public:
    // Loads the settings; creates no window.
    explicit CSMSDlg(framework::CWnd *parent);

    BOOL OnInitDialog() override;

    // The modem as the notification thread last found it; shown when open.
    void SetModemState(int comPort, bool simLocked);
    // After the SIM card refused the PIN: off here, in the open dialog and
    // in the registry.
    void SwitchPinAuthenticationOff();

    QList<PhoneSet> m_receivers;
    bool m_bAuthentication = false;
    QString m_strPin;
    int m_nComPort = 0;
    int m_nSimLocked = 1;
    int m_nMissedReports = 0;

private:
    bool LoadSettings();
    void Publish() const;
    void FillReceiverList();
    void ShowModemState();
    bool CanTest() const override;
    void OnApply() override;
    void OnNew() override;
    void OnModify() override;
    void OnAuthentication() override;
    void OnTest() override;
    void SaveReceiverList() override;
};
