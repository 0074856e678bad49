/*
 * Defines the program-wide locks and values the header declares, starting on an IPv4 map with IPv6
 * taken as usable until a map load or a socket check changes them. The start-failure flag is an
 * atomic kept private to this file, so any thread can set it through MarkStartFailed and anyone
 * can read it through StartFailed.
 */
#include "engine/AppGlobals.h"

platform::CriticalSection g_csDocument;
platform::CriticalSection g_csTrapLog;
platform::CriticalSection g_csLogSettings;
platform::CriticalSection g_csDownload[4];
platform::CriticalSection g_csCsvMerge[4];
platform::CriticalSection g_csSnmp;
platform::CriticalSection g_csSystemLog;

std::atomic<int32_t> g_nIpMode{1};
std::atomic<int32_t> g_bIPv6Usable{1};
QString g_strLocalAddress;
std::array<QString, 30> g_strLocalAddresses;
int32_t g_nLocalAddressCount = 0;
int32_t g_bAutoLoadMap = 0;
QString g_strNewMapTitle;
std::atomic<HWND> g_hMainFrame{0};
OrbaMap *g_pMapDocument = nullptr;
platform::CWinThread *g_pSendEventThread = nullptr;
QString g_strMapFilePath;
QString g_strPeriodDate;
QString g_strPeriodTime;

namespace {

std::atomic<bool> startFailed{false};

} // namespace

void MarkStartFailed()
{
    startFailed = true;
}

bool StartFailed()
{
    return startFailed;
}

std::function<bool()> OutsideSnmpLock(const std::function<bool()> &step)
{
    if (!step)
        return {};
    // Leaves g_csSnmp before the step and takes it again after, so the request carries on holding
    // the lock as it did before the call.
    return [&step] {
        g_csSnmp.Leave();
        const bool going = step();
        g_csSnmp.Enter();
        return going;
    };
}
