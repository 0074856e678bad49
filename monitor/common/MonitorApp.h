#pragma once
// The device monitor's program as its pages and dialogs see it: the
// configuration document and the file it is saved to. The program's
// application object (monitor/ui) builds on it.
#include "monitor/core/CfgDocument.h"
#include "platform/framework/WinApp.h"

#include <QString>

class CMonitorApp : public framework::CWinApp
{
public:
    CMonitorApp() : framework::CWinApp(QString()) {}

    QString m_strCfgPath;
    CCfgDocument m_doc;
};

// The running program; null outside it.
CMonitorApp *MonitorApp();
