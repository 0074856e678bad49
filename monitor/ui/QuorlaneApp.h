#pragma once
// The device monitor's application: finds, loads or repairs its
// configuration, then runs the main dialog until the console ends it.
#include "monitor/common/MonitorApp.h"

class CQuorlaneDlg;

class CQuorlaneApp : public CMonitorApp
{
public:
    CQuorlaneApp();

    BOOL InitInstance() override;
    // FALSE: the program must end; its boxes have been shown.
    BOOL LoadConfiguration();
    void BuildConfigPath();

    QString m_strFolder;
    QString m_strCfgName;
    CQuorlaneDlg *m_pMainDlg = nullptr;
};

// The application object, for the page factory.
CQuorlaneApp *QuorlaneApp();
