#pragma once
// "E-Mail Configuration": the mail server, port, sender, optional login and
// up to eight receivers, and the test mail. The one object is made by the
// main frame and kept; its settings go to the notification thread as a
// whole copy (TheEmailSettings) whenever they change.
#include "notify/EmailSettingsStore.h"
#include "platform/framework/Dialog.h"

class CListCtrl;
struct ListViewNotify;

class CEmailDlg : public framework::CDialog
{
public:
    // Loads the settings; creates no window.
    explicit CEmailDlg(framework::CWnd *parent);

    BOOL OnInitDialog() override;

    EmailSettings m_settings;
    int m_nSelected = -1;

private:
    bool LoadSettings();
    void Publish() const;
    void UpdateNewButton();
    void OnItemChanged(const ListViewNotify &notify);
    void OnAuthentication();
    void OnApply();
    void OnNew();
    void OnModify();
    void OnRemove();
    void OnTest();
    void SaveReceiverList();
    bool SelectedRowValid() const;
    CListCtrl *List() const;
    void RegistryFailed();
};
