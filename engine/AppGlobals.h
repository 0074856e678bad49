#pragma once
// Pelwick's program-wide locks and values.
#include "platform/core/CriticalSection.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <cstdint>

// The thirteen locks. Where a thread holds two it takes them in this order:
// document, then SNMP request; document, then trap log; log settings, then
// document; Exit takes log settings, the four CSV merges and the system log.
extern platform::CriticalSection g_csDocument;
extern platform::CriticalSection g_csTrapLog;
extern platform::CriticalSection g_csLogSettings;
extern platform::CriticalSection g_csDownload[4]; // history, extended, events, agent
extern platform::CriticalSection g_csCsvMerge[4]; // same page order
extern platform::CriticalSection g_csSnmp;
extern platform::CriticalSection g_csSystemLog;

// Nonzero for an IPv4 map, 0 for an IPv6 map; read without a lock.
extern int32_t g_nIpMode;
// This computer's address as the devices see it; changed only under g_csSnmp.
extern QString g_strLocalAddress;

// The main frame's window, to which the worker threads post; 0 until it exists.
extern HWND g_hMainFrame;

// Path of the current map file.
extern QString g_strMapFilePath;
// Date and time of the start-up record of the current trap-log period;
// changed and read under the trap-log lock.
extern QString g_strPeriodDate;
extern QString g_strPeriodTime;
