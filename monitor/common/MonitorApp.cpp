/*
 * Gives the framework's application object as a CMonitorApp, or null when it is not one.
 */
#include "monitor/common/MonitorApp.h"

CMonitorApp *MonitorApp()
{
    return dynamic_cast<CMonitorApp *>(framework::AfxGetApp());
}
