#pragma once
// The console's own SNMPv1/v2c requests to a device's port 161. Each call
// blocks its caller, holds the SNMP request lock for its whole run and opens
// and closes its own socket (a TrapTableCheck keeps one for all its checks).
// The family is the open map's (g_nIpMode); the storage reads always talk
// IPv4.
#include <QString>
#include <functional>
#include <cstdint>
#include <memory>

// The device's name (sysName, or the IO 2400's own name object); empty when
// there is no usable answer within 1 s.
QString SnmpUniCmdGetName(const QString &address, const QString &community, const QString &modelCode,
                          int versionKind);

// A storage server's firmware text, MAC address text and status (decimal
// text); empty when there is none.
QString SnmpGetStorageFirmware(const QString &address, const QString &community, int versionKind);
QString SnmpGetStorageMac(const QString &address, const QString &community, int versionKind);
QString SnmpGetStorageStatus(const QString &address, const QString &community, int versionKind);

// 1 when this computer (its address toward the device, LocalAddressToward) is
// registered in the device's trap receiver table. `outRow`, when given: 0 = no row answered, -1 = the table
// is full, 1 to 8 = a free row or this computer's row without type 2.
int IsOnTrapRecvTable(const QString &address, const QString &readCommunity, const QString &modelCode,
                      int versionKind, int32_t *outRow = nullptr);

struct TableRequests;

// Table checks of many devices in a row, as the poller makes them in a
// cycle: one socket of each family serves them all, the requests are built
// once for every device with the same community, version and table columns,
// and this computer's address toward the device is the caller's.
class TrapTableCheck
{
public:
    TrapTableCheck();
    ~TrapTableCheck();
    TrapTableCheck(const TrapTableCheck &) = delete;
    TrapTableCheck &operator=(const TrapTableCheck &) = delete;

    // `afterFirstRequests`, when given, runs once the address column's
    // first requests are sent and before their answers are waited for,
    // with the SNMP request lock left; false gives the check up (0).
    int IsOnTrapRecvTable(const QString &address, const QString &readCommunity, const QString &modelCode,
                          int versionKind, const QString &local, int32_t *outRow = nullptr,
                          const std::function<bool()> &afterFirstRequests = {});

private:
    std::unique_ptr<TableRequests> m_requests;
};

// Writes this computer into row `row` (1 to 8) of the device's table; 1 when
// the device accepted every SET of the registration.
int SnmpSetTrapReceiver(const QString &firmware, const QString &address, const QString &writeCommunity,
                        const QString &modelCode, int row, int versionKind);
