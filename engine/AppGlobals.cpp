#include "engine/AppGlobals.h"

platform::CriticalSection g_csDocument;
platform::CriticalSection g_csTrapLog;
platform::CriticalSection g_csLogSettings;
platform::CriticalSection g_csDownload[4];
platform::CriticalSection g_csCsvMerge[4];
platform::CriticalSection g_csSnmp;
platform::CriticalSection g_csSystemLog;

int32_t g_nIpMode = 1;
QString g_strLocalAddress;
HWND g_hMainFrame = 0;
QString g_strMapFilePath;
QString g_strPeriodDate;
QString g_strPeriodTime;
