#pragma once
// What one polling cycle asks a device for each column of its grid: the
// OIDs (BER bodies without their first byte 0x2B, as the socket takes them)
// and whether the request appends an instance arc.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// The BER body of a dotted OID that begins "1.3.", without the 0x2B of
// "1.3"; empty for a text that is no such OID.
QByteArray OidBody(const char *dotted);

// The OIDs the Orba and Tervalon grids ask and read their replies by.
struct UpsOids
{
    QByteArray inputVoltage, outputVoltage, outputLoad, batteryCharge, batteryTemperature, inputFrequency;
    QByteArray sensorTemperature, sensorHumidity, alarmA, alarmB;
};
const UpsOids &TheUpsOids();
// A Tervalon IO 2400 OID below 1.3.6.1.4.1.2468.1.3.4.1, as OidBody gives it.
QByteArray Io2400Oid(const QString &suffix);

struct PollRequest
{
    QByteArray oid;
    bool indexed = false; // the arc below is appended (and is the request id's low byte)
    uint8_t arc = 0;
    bool operator==(const PollRequest &) const = default;
};

// Orba and Tervalon grids, SNMPv1/v2c: the requests of a column; none for
// a type that asks nothing.
QList<PollRequest> UpsColumnRequests(int colType);
// Orba and Tervalon rows in SNMPv3 mode ask these two, whatever their
// columns; the SNMP library takes the dotted texts (with their NUL).
extern const char *const kUpsV3Oids[2];

// Tervalon IO 2400 grids: the OIDs of a column in the order they are asked;
// each request appends the cycle's running counter as its arc.
QList<QByteArray> Io2400ColumnOids(int colType);
extern const char *const kIo2400V3Oid;

// ATS grids: the one OID of a column (asked as it stands).
std::optional<QByteArray> AtsColumnOid(int colType);
