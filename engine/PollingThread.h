#pragma once
// The polling thread: in cycles it rebuilds the list of watched SNMP
// devices, queries the storage boxes and servers, reads each watched
// device's status file and, every 30th cycle, checks that this computer is
// in the device's trap receiver table. What it finds goes into the trap log
// and to the main frame (WM_DEVICE_STATUS, WM_DEVICE_INFO_CHANGED).
#include "engine/ConsoleMessages.h"
#include "engine/IpStatus.h"
#include "platform/core/StopSignal.h"
#include "platform/core/WinTypes.h"
#include "platform/snmplib/SnmpDll.h"

#include <QString>
#include <functional>

struct TrapLogLook;

class OrbaMap;

// The SNMP support library's two calls for SNMPv3 devices, so a test can
// give the answers (-5, "ask again") that no device gives at will.
struct TrapTableLibrary
{
    int (*isOnTable)(const SnmpV3Block *, const SnmpStringObject *, const SnmpStringObject *, int) =
        DLL_IsOnTrapTecvTable;
    int (*restartBootCounter)() = RestartBootCounter;
};

class Poller
{
public:
    // With `stop`, a cycle ends early once it is raised: between devices and
    // in its pauses.
    explicit Poller(OrbaMap *document, TrapTableLibrary library = {},
                    const platform::StopSignal *stop = nullptr);

    // The thread's start: a new trap-log period and the system-log line.
    void Start();
    // One cycle with its closing pause; the cycle number then grows by 1.
    // Another map opened, or a new one made, ends the cycle at its next
    // device, without the pause or the count: the next watches that map.
    void RunCycle();
    int cycle() const { return m_cycle; }

private:
    void queryNodes();
    struct TableChecks;
    struct CycleState;
    void watchDevice(const IpStatus &device, CycleState &cycle);
    void updateFirmware(const IpStatus &device, const QString &firmware);
    // `afterFirstRequests` as TrapTableCheck takes it, for SNMPv1 and v2c.
    void checkTrapTable(const IpStatus &device, TableChecks &checks, TrapLogLook &log,
                        const std::function<bool()> &afterFirstRequests);
    void writeEvent(const IpStatus &device, uint8_t severity, uint8_t eventKind, int32_t eventCode,
                    const QString &message);
    void post(const QString &address, int eventKind);
    // False when stopped.
    bool pause(uint32_t milliseconds);
    bool stopping() const { return m_stop && m_stop->raised(); }
    // Whether another map replaced the one this cycle watches.
    bool mapReplaced() const;

    OrbaMap *m_document;
    TrapTableLibrary m_library;
    const platform::StopSignal *m_stop;
    int m_cycle = 1;
    // The map's generation when this cycle's list was made.
    uint64_t m_mapGeneration = 0;
};

// Thread procedure; `param` is the OrbaMap. Returns once the
// document's worker stop is raised.
UINT PollingThread(void *param);
