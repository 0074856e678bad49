#pragma once
// The log settings dialogs: whether collection runs, the log folder and the
// period in minutes, for the adapters (CSetLogViewDlg) and the transfer
// switches (CSetATSLogDlg). Only OK stores, under the log-settings lock.
#include "devlogs/LogCollection.h"
#include "platform/framework/Dialog.h"

struct LogSettingsTwin
{
    const LogCollection *collection;
    UINT templateId;
    UINT caption;
    UINT saveText;
    UINT saveBox, pathEdit, browseButton, waitEdit;
};

class LogSettingsDlg : public framework::CDialog
{
public:
    LogSettingsDlg(const LogSettingsTwin &twin, framework::CWnd *parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void showState();
    void onSaveClicked();
    void onBrowse();

    LogSettingsTwin m_twin;
    int m_enabled = 0;
    QString m_logPath;
    QString m_waitText;
};

class CSetLogViewDlg : public LogSettingsDlg
{
public:
    explicit CSetLogViewDlg(framework::CWnd *parent = nullptr);
};

class CSetATSLogDlg : public LogSettingsDlg
{
public:
    explicit CSetATSLogDlg(framework::CWnd *parent = nullptr);
};
