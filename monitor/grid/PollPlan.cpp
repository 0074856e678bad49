/*
 * Turns dotted OIDs into BER bodies without their leading 0x2B and lists, per grid column type,
 * what a poll cycle asks: UPS columns as PollRequests with an optional instance arc, IO 2400
 * columns as one to four OIDs, ATS columns as one OID. The UPS table is built once in a
 * function-local static, and the second input, output and charge bodies at static initialization.
 * ReplyTable matches replies against these same bodies, so a change here changes which cell an
 * answer reaches.
 */
#include "monitor/grid/PollPlan.h"

#include <QString>
#include <QStringList>

QByteArray OidBody(const char *dotted)
{
    const QStringList arcs = QString::fromLatin1(dotted).split(u'.');
    // At least three arcs and a "1.3" start are needed, since "1.3" is the one 0x2B byte left off;
    // "1.3" alone or "2.5.4" give an empty body.
    if (arcs.size() < 3 || arcs[0] != u"1" || arcs[1] != u"3")
        return {};
    QByteArray body;
    for (qsizetype i = 2; i < arcs.size(); ++i) {
        bool ok = false;
        const uint32_t arc = arcs[i].toUInt(&ok);
        // A non-numeric or out-of-range arc empties the whole result, and ReplyTable never matches
        // a reply against an empty body.
        if (!ok)
            return {};
        // Base 128, high bit set on every byte but the last.
        QByteArray encoded(1, char(arc & 0x7F));
        // Example: arc 200 first gives 0x48, then 200 >> 7 = 1 prepends 0x81, so 200 encodes as
        // 0x81 0x48; arcs below 128 stay one byte.
        for (uint32_t rest = arc >> 7; rest; rest >>= 7)
            encoded.prepend(char(0x80 | (rest & 0x7F)));
        body += encoded;
    }
    return body;
}

const UpsOids &TheUpsOids()
{
    // Built on the first call and kept; every field is an OidBody result.
    static const UpsOids oids {
        .inputVoltage = OidBody("1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3"),
        .outputVoltage = OidBody("1.3.6.1.4.1.37662.1.2.1.1.4.4.1.2"),
        .outputLoad = OidBody("1.3.6.1.2.1.33.1.4.4.1.5"),
        .batteryCharge = OidBody("1.3.6.1.2.1.33.1.2.4"),
        .batteryTemperature = OidBody("1.3.6.1.2.1.33.1.2.7"),
        .inputFrequency = OidBody("1.3.6.1.2.1.33.1.3.3.1.2"),
        .sensorTemperature = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.3"),
        .sensorHumidity = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.5"),
        .alarmA = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.7"),
        .alarmB = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.8"),
    };
    return oids;
}

QByteArray Io2400Oid(const QString &suffix)
{
    return OidBody(("1.3.6.1.4.1.2468.1.3.4.1." + suffix).toLatin1().constData());
}

namespace {

const QByteArray kSecondInput = OidBody("1.3.6.1.4.1.4555.1.1.2.1.3.2.1.2");
const QByteArray kSecondOutput = OidBody("1.3.6.1.4.1.4555.1.1.2.1.4.2");
const QByteArray kSecondCharge = OidBody("1.3.6.1.4.1.4555.1.1.2.1.2.4");

} // namespace

// Dotted texts with "1.3." left off: the first is inputVoltage's OID and the second
// sensorTemperature's.
const char *const kUpsV3Oids[2] = {"6.1.4.1.37662.1.2.1.1.3.3.1.3", "6.1.4.1.2468.1.3.1.1.3.2.1.3"};
const char *const kIo2400V3Oid = "6.1.4.1.2468.1.3.4.1.3.1.1.1.0";

QList<PollRequest> UpsColumnRequests(int colType)
{
    const UpsOids &ups = TheUpsOids();
    // An indexed request appends arc as the instance; a plain one asks the OID as it stands.
    const auto indexed = [](const QByteArray &oid, uint8_t arc) { return QList<PollRequest> {{oid, true, arc}}; };
    const auto plain = [](const QByteArray &oid) { return QList<PollRequest> {{oid, false, 0}}; };
    switch (colType) {
    // Paired types share one request: 31 and 32 both ask arc 1, and MatchUpsReply fills both from
    // one reply of arc 1.
    case 31: case 32: return indexed(ups.inputVoltage, 1);
    case 33: return indexed(ups.inputVoltage, 2);
    case 34: return indexed(ups.inputVoltage, 3);
    case 35: case 36: return indexed(ups.outputVoltage, 1);
    case 37: return indexed(ups.outputVoltage, 2);
    case 38: return indexed(ups.outputVoltage, 3);
    case 39: return plain(ups.outputLoad);
    case 40: return plain(ups.batteryCharge);
    case 41: return plain(ups.batteryTemperature);
    case 42: return plain(ups.inputFrequency);
    case 51: return indexed(ups.sensorTemperature, 1);
    case 52: return indexed(ups.sensorTemperature, 2);
    case 61: return indexed(ups.sensorHumidity, 1);
    case 62: return indexed(ups.sensorHumidity, 2);
    case 200: return indexed(ups.alarmA, 1);
    case 201: return indexed(ups.alarmB, 1);
    case 202: return indexed(ups.alarmA, 2);
    case 203: return indexed(ups.alarmB, 2);
    case 65: case 66: return indexed(kSecondInput, 1);
    case 67: return indexed(kSecondInput, 2);
    case 68: return indexed(kSecondInput, 3);
    case 69: case 70: return indexed(kSecondOutput, 1);
    case 71: return indexed(kSecondOutput, 2);
    case 72: return indexed(kSecondOutput, 3);
    case 73: return plain(kSecondCharge);
    default: return {};
    }
}

QList<QByteArray> Io2400ColumnOids(int colType)
{
    // Types 251 to 258 are points 1 to 8: 253 asks 3.1.1.3.0 and then 4.1.2.3.0.
    if (colType >= 251 && colType <= 258) {
        const int n = colType - 250;
        return {Io2400Oid(QStringLiteral("3.1.1.%1.0").arg(n)), Io2400Oid(QStringLiteral("4.1.2.%1.0").arg(n))};
    }
    if (colType >= 259 && colType <= 262) {
        const int n = colType - 258;
        return {Io2400Oid(QStringLiteral("4.2.2.%1.0").arg(n)), Io2400Oid(QStringLiteral("4.2.3.%1.0").arg(n))};
    }
    if (colType >= 263 && colType <= 266) {
        const int n = colType - 262;
        // Each point asks two limits at 2n-1 and 2n: type 264 (n = 2) asks 4.3.3.3.0 and
        // 4.3.3.4.0, which MatchIo2400Reply reads as the lower and upper limit of point 1.
        return {Io2400Oid(QStringLiteral("3.3.1.%1.0").arg(n)), Io2400Oid(QStringLiteral("4.3.2.%1.0").arg(n)),
                Io2400Oid(QStringLiteral("4.3.3.%1.0").arg(2 * n - 1)), Io2400Oid(QStringLiteral("4.3.3.%1.0").arg(2 * n))};
    }
    if (colType == 267)
        return {Io2400Oid(QStringLiteral("3.4.1.0"))};
    if (colType == 268)
        return {Io2400Oid(QStringLiteral("3.4.2.0"))};
    return {};
}

std::optional<QByteArray> AtsColumnOid(int colType)
{
    static const char *const kSuffix[] = {"2.3.0", "2.4.0", "2.6.0", "2.7.0", "3.2.0", "3.3.0",
                                          "3.4.0", "3.5.0", "5.1.0", "2.2.0", "2.5.0"};
    // The eleven types 303 to 313 index the eleven suffixes in order, so 305 takes "2.6.0"; the
    // suffixes are not in numeric order, so the two must be kept in step.
    if (colType < 303 || colType > 313)
        return std::nullopt;
    return OidBody((QByteArrayLiteral("1.3.6.1.4.1.37662.1.2.2.1.1.") + kSuffix[colType - 303]).constData());
}
