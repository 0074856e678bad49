#pragma once
// The device monitor's application: finds, loads or repairs its
// configuration, then runs the main dialog until the console ends it.
#include "monitor/core/CfgDocument.h"
#include "platform/framework/WinApp.h"

#include <QString>

class CQuorlaneDlg;

class CQuorlaneApp : public framework::CWinApp
{
public:
    CQuorlaneApp();

    BOOL InitInstance() override;
    // FALSE: the program must end; its boxes have been shown.
    BOOL LoadConfiguration();
    void BuildConfigPath();

    QString m_strCfgPath;
    CCfgDocument m_doc;
    QString m_strFolder;
    QString m_strCfgName;
    CQuorlaneDlg *m_pMainDlg = nullptr;
};

// The application object, for the page factory.
CQuorlaneApp *QuorlaneApp();
