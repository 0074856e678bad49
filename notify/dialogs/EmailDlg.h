#pragma once
// "E-Mail Configuration": the mail server, port, sender, optional login and
// up to eight receivers, and the test mail. The one object is made by the
// main frame and kept; its settings go to the notification thread as a
// whole copy (TheEmailSettings) whenever they change.
#include "notify/EmailSettingsStore.h"
#include "notify/dialogs/ReceiverListDlg.h"

class CEmailDlg : public CReceiverListDlg
{
public:
    // Loads the settings; creates no window.
    explicit CEmailDlg(framework::CWnd *parent);

    BOOL OnInitDialog() override;

    EmailSettings m_settings;

private:
    bool LoadSettings();
    void Publish() const;
    void OnAuthentication() override;
    void OnApply() override;
    void OnNew() override;
    void OnModify() override;
    void OnTest() override;
    void SaveReceiverList() override;
};
