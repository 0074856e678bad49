#pragma once
// Pelwick's program-wide locks and values.
#include "platform/core/CriticalSection.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class OrbaMap;
namespace platform {
class CWinThread;
}

// The application name and the main window's title. A constant, ready
// before any program-wide object is made: the application object, made with
// the others, takes it as the caption of its message boxes.
inline constexpr QLatin1StringView kAppName("Velmora");

// The exit code of a console that could not start; the reason has been
// shown in a message box.
constexpr int kStartFailedExitCode = 1;
// Marks this run as a failed start: however the program then ends, it ends
// with kStartFailedExitCode. Any thread may call it.
void MarkStartFailed();
bool StartFailed();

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

// `step`, run inside a request that holds g_csSnmp, with the lock left for
// the while: a caller's pause there is no part of the request, and other
// threads' requests are not kept waiting for it. Empty stays empty; the
// result refers to `step`, which must outlive it.
std::function<bool()> OutsideSnmpLock(const std::function<bool()> &step);

// Nonzero for an IPv4 map, 0 for an IPv6 map. Set by a map load, read
// without a lock by the trap receiver and the SNMP and TFTP exchanges.
extern std::atomic<int32_t> g_nIpMode;
// Cleared when no IPv6 socket can be made; then no IPv6 addresses are collected.
extern std::atomic<int32_t> g_bIPv6Usable;
// This computer's address as the devices see it, its adapter addresses and
// how many were found (may exceed the 30 kept); changed only under g_csSnmp.
extern QString g_strLocalAddress;
extern std::array<QString, 30> g_strLocalAddresses;
extern int32_t g_nLocalAddressCount;

// Whether the stored map is opened at start-up; kept in the registry by the main frame.
extern int32_t g_bAutoLoadMap;
// The map name the new-map step gives the tree's root.
extern QString g_strNewMapTitle;

// The main frame's window, for threads that post to it; 0 until the frame
// is created.
extern std::atomic<HWND> g_hMainFrame;
// The open map, set by the device list at its first update.
extern OrbaMap *g_pMapDocument;
// The notification thread, set by the main frame when it makes it.
extern platform::CWinThread *g_pSendEventThread;

// Path of the current map file.
extern QString g_strMapFilePath;
// Date and time of the start-up record of the current trap-log period;
// changed and read under the trap-log lock.
extern QString g_strPeriodDate;
extern QString g_strPeriodTime;
