#pragma once
// The device monitor's application: finds, loads or repairs its
// configuration, then runs the main dialog until the console ends it.
#include "monitor/core/CfgDocument.h"
#include "monitor/core/ConfigLoad.h"
#include "monitor/core/IpcDevice.h"
#include "platform/framework/WinApp.h"

class CQuorlaneDlg;

class CQuorlaneApp : public framework::CWinApp
{
public:
    CQuorlaneApp();

    BOOL InitInstance() override;
    // FALSE: the program must end; its boxes have been shown.
    BOOL LoadConfiguration();
    void BuildConfigPath();

    BOOL GetGroupDeviceTervalonPro(const QString &ip, int slot, CIPC_DEVICE *out) const;
    BOOL GetGroupDeviceSorvik8000(const QString &ip, int slot, CIPC_DEVICE *out) const;
    BOOL GetGroupDeviceSorvik1200(const QString &ip, int slot, CIPC_DEVICE *out) const;
    BOOL GetGroupDeviceTervalon2(const QString &ip, int slot, CIPC_DEVICE *out) const;
    BOOL GetGroupDeviceNas(const QString &ip, int slot, CIPC_DEVICE *out) const;
    BOOL GetGroupDeviceDrevan(const QString &ip, int slot, CIPC_DEVICE *out) const;

    QString m_strFolder;
    QString m_strCfgName;
    CQuorlaneDlg *m_pMainDlg = nullptr;
    QString m_strCfgPath;
    CCfgDocument m_doc;
};

// The application object, for the pages and dialogs.
CQuorlaneApp *QuorlaneApp();
