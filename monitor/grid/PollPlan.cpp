#include "monitor/grid/PollPlan.h"

#include <QString>
#include <QStringList>

QByteArray OidBody(const char *dotted)
{
    const QStringList arcs = QString::fromLatin1(dotted).split(u'.');
    if (arcs.size() < 3 || arcs[0] != u"1" || arcs[1] != u"3")
        return {};
    QByteArray body;
    for (qsizetype i = 2; i < arcs.size(); ++i) {
        bool ok = false;
        const uint32_t arc = arcs[i].toUInt(&ok);
        if (!ok)
            return {};
        // Base 128, high bit set on every byte but the last.
        QByteArray encoded(1, char(arc & 0x7F));
        for (uint32_t rest = arc >> 7; rest; rest >>= 7)
            encoded.prepend(char(0x80 | (rest & 0x7F)));
        body += encoded;
    }
    return body;
}

namespace {

const QByteArray kInputVoltage = OidBody("1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3");
const QByteArray kOutputVoltage = OidBody("1.3.6.1.4.1.37662.1.2.1.1.4.4.1.2");
const QByteArray kOutputLoad = OidBody("1.3.6.1.2.1.33.1.4.4.1.5");
const QByteArray kBatteryCharge = OidBody("1.3.6.1.2.1.33.1.2.4");
const QByteArray kBatteryTemperature = OidBody("1.3.6.1.2.1.33.1.2.7");
const QByteArray kInputFrequency = OidBody("1.3.6.1.2.1.33.1.3.3.1.2");
const QByteArray kSensorTemperature = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.3");
const QByteArray kSensorHumidity = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.5");
const QByteArray kAlarmA = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.7");
const QByteArray kAlarmB = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.8");
const QByteArray kSecondInput = OidBody("1.3.6.1.4.1.4555.1.1.2.1.3.2.1.2");
const QByteArray kSecondOutput = OidBody("1.3.6.1.4.1.4555.1.1.2.1.4.2");
const QByteArray kSecondCharge = OidBody("1.3.6.1.4.1.4555.1.1.2.1.2.4");

QByteArray io(const QString &suffix)
{
    return OidBody(("1.3.6.1.4.1.2468.1.3.4.1." + suffix).toLatin1().constData());
}

} // namespace

const char *const kUpsV3Oids[2] = {"6.1.4.1.37662.1.2.1.1.3.3.1.3", "6.1.4.1.2468.1.3.1.1.3.2.1.3"};
const char *const kIo2400V3Oid = "6.1.4.1.2468.1.3.4.1.3.1.1.1.0";

QList<PollRequest> UpsColumnRequests(int colType)
{
    const auto indexed = [](const QByteArray &oid, uint8_t arc) { return QList<PollRequest> {{oid, true, arc}}; };
    const auto plain = [](const QByteArray &oid) { return QList<PollRequest> {{oid, false, 0}}; };
    switch (colType) {
    case 31: case 32: return indexed(kInputVoltage, 1);
    case 33: return indexed(kInputVoltage, 2);
    case 34: return indexed(kInputVoltage, 3);
    case 35: case 36: return indexed(kOutputVoltage, 1);
    case 37: return indexed(kOutputVoltage, 2);
    case 38: return indexed(kOutputVoltage, 3);
    case 39: return plain(kOutputLoad);
    case 40: return plain(kBatteryCharge);
    case 41: return plain(kBatteryTemperature);
    case 42: return plain(kInputFrequency);
    case 51: return indexed(kSensorTemperature, 1);
    case 52: return indexed(kSensorTemperature, 2);
    case 61: return indexed(kSensorHumidity, 1);
    case 62: return indexed(kSensorHumidity, 2);
    case 200: return indexed(kAlarmA, 1);
    case 201: return indexed(kAlarmB, 1);
    case 202: return indexed(kAlarmA, 2);
    case 203: return indexed(kAlarmB, 2);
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
    if (colType >= 251 && colType <= 258) {
        const int n = colType - 250;
        return {io(QStringLiteral("3.1.1.%1.0").arg(n)), io(QStringLiteral("4.1.2.%1.0").arg(n))};
    }
    if (colType >= 259 && colType <= 262) {
        const int n = colType - 258;
        return {io(QStringLiteral("4.2.2.%1.0").arg(n)), io(QStringLiteral("4.2.3.%1.0").arg(n))};
    }
    if (colType >= 263 && colType <= 266) {
        const int n = colType - 262;
        return {io(QStringLiteral("3.3.1.%1.0").arg(n)), io(QStringLiteral("4.3.2.%1.0").arg(n)),
                io(QStringLiteral("4.3.3.%1.0").arg(2 * n - 1)), io(QStringLiteral("4.3.3.%1.0").arg(2 * n))};
    }
    if (colType == 267)
        return {io(QStringLiteral("3.4.1.0"))};
    if (colType == 268)
        return {io(QStringLiteral("3.4.2.0"))};
    return {};
}

std::optional<QByteArray> AtsColumnOid(int colType)
{
    static const char *const kSuffix[] = {"2.3.0", "2.4.0", "2.6.0", "2.7.0", "3.2.0", "3.3.0",
                                          "3.4.0", "3.5.0", "5.1.0", "2.2.0", "2.5.0"};
    if (colType < 303 || colType > 313)
        return std::nullopt;
    return OidBody((QByteArrayLiteral("1.3.6.1.4.1.37662.1.2.2.1.1.") + kSuffix[colType - 303]).constData());
}
