// Traps as net-snmp's snmptrap sends them, decoded into the trap text that
// the trap receiver classifies.
#include "Corpus.h"
#include "engine/Ber.h"
#include "engine/FamilyTrapText.h"

#include <gtest/gtest.h>

namespace {

const QString kUpsAlarm = QStringLiteral("1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2");
const QString kAts = QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.");

QString decodeFile(const char *name)
{
    const QByteArray datagram = corpusFile(QStringLiteral("trap"), QString::fromLatin1(name));
    EXPECT_FALSE(datagram.isEmpty()) << name;
    return DecodeTrapPdu(bytesOf(datagram), size_t(datagram.size()));
}

TEST(TrapDecode, SnmptrapDatagramsGiveTheTrapTexts)
{
    const struct
    {
        const char *file;
        QString text;
    } cases[] = {
        {"v1_ups.bin", kUpsAlarm},
        {"v2c_ups.bin", kUpsAlarm},
        {"v1_ats_text.bin", kAts + QStringLiteral("12^Input fail")},
        {"v2c_ats_text.bin", kAts + QStringLiteral("12^Input fail")},
        // INTEGER 258 is sent as 01 02; the devices' raw numbers are read low byte first.
        {"v1_ats_36.bin", kAts + QStringLiteral("36^513^first^second")},
        {"v2c_ats_36.bin", kAts + QStringLiteral("36^513^first^second")},
        {"v2c_ats_20.bin", kAts + QStringLiteral("20^513^513^first^second")},
        // A varbind list of 326 bytes (two length bytes) still takes the four-field form.
        {"v1_ats_long.bin", kAts + QStringLiteral("20^513^513^") + QString(90, QLatin1Char('A')) + QLatin1Char('^')
                                + QString(150, QLatin1Char('B'))},
        // Agent address 10.0.0.67 holds the byte 0x43 and a long community
        // moves the time stamp: neither confuses an element-wise walk.
        {"v1_agent_0x43.bin", kUpsAlarm},
        {"v2c_long_community.bin", kAts + QStringLiteral("12^Input fail")},
        {"v2c_cold_start.bin", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeFile(c.file), c.text) << c.file;
}

// Builds a v2c ATS trap with trap OID ...0.<s> and the given varbinds after it.
QByteArray atsTrap(int s, const QByteArray &tail)
{
    const QByteArray upTime = QByteArray::fromHex("300e06082b0601020101030043020164");
    const QByteArray trapOid = QByteArray::fromHex("301d060a2b06010603010104010006") + char(15)
                               + QByteArray::fromHex("2b0601040182a61e0102020102") + char(0) + char(s);
    QByteArray list = upTime + trapOid + tail;
    list = QByteArray::fromHex("3082") + char(list.size() >> 8) + char(list.size() & 0xFF) + list;
    QByteArray pdu = QByteArray::fromHex("020101020100020100") + list;
    pdu = QByteArray::fromHex("a782") + char(pdu.size() >> 8) + char(pdu.size() & 0xFF) + pdu;
    QByteArray body = QByteArray::fromHex("02010104067075626c6963") + pdu;
    return QByteArray::fromHex("3082") + char(body.size() >> 8) + char(body.size() & 0xFF) + body;
}

QByteArray varbind(const QByteArray &value)
{
    const QByteArray name = QByteArray::fromHex("06032b0601");
    const QByteArray body = name + value;
    return QByteArray::fromHex("3081") + char(body.size()) + body;
}

QByteArray text(const QByteArray &s)
{
    return (s.size() < 128 ? QByteArray("\x04", 1) + char(s.size()) : QByteArray("\x04\x81", 2) + char(s.size())) + s;
}

TEST(TrapDecode, TextLimitsAndShortNumbers)
{
    const QByteArray long150(150, 'x');
    // 150 bytes: too long for the first text, whole in the second.
    QByteArray trap = atsTrap(36, varbind(QByteArray::fromHex("020101")) + varbind(text(long150)) + varbind(text(long150)));
    EXPECT_EQ(DecodeTrapPdu(bytesOf(trap), size_t(trap.size())), kAts + QStringLiteral("36^1^^") + QString(long150));

    // A one-byte INTEGER in the short-number place is its own value.
    trap = atsTrap(20, varbind(QByteArray::fromHex("020105")) + varbind(QByteArray::fromHex("020101"))
                           + varbind(text("a")) + varbind(text("b")));
    EXPECT_EQ(DecodeTrapPdu(bytesOf(trap), size_t(trap.size())), kAts + QStringLiteral("20^5^1^a^b"));

    // A raw number of more than four bytes is no device trap.
    trap = atsTrap(36, varbind(QByteArray::fromHex("02050102030405")) + varbind(text("a")) + varbind(text("b")));
    EXPECT_EQ(DecodeTrapPdu(bytesOf(trap), size_t(trap.size())), QString());

    // A text cut at its first NUL; a wrong value tag gives nothing.
    trap = atsTrap(12, varbind(text(QByteArray("ab\0cd", 5))));
    EXPECT_EQ(DecodeTrapPdu(bytesOf(trap), size_t(trap.size())), kAts + QStringLiteral("12^ab"));
    trap = atsTrap(12, varbind(QByteArray::fromHex("0500")));
    EXPECT_EQ(DecodeTrapPdu(bytesOf(trap), size_t(trap.size())), QString());
}

TEST(TrapDecode, ShortOrCutDatagramsGiveNothing)
{
    const QByteArray datagram = corpusFile(QStringLiteral("trap"), QStringLiteral("v2c_ups.bin"));
    for (qsizetype n = 0; n < datagram.size(); ++n) {
        const QByteArray cut(datagram.constData(), n);
        EXPECT_EQ(DecodeTrapPdu(bytesOf(cut), size_t(n)), QString()) << n;
    }
}

// The trap reader takes a trap OID's last arc without walking the others;
// it must agree with the walk on every encoding, broken ones included.
TEST(TrapDecode, LastOidArcAgreesWithTheWalk)
{
    const QByteArray cases[] = {
        QByteArray::fromHex("2b0601040182a61e010202010200" "0c"), // the ATS trap OID
        QByteArray::fromHex("2b"),                             // 1.3: the first byte holds two arcs
        QByteArray::fromHex("8837"),                           // 2.999
        QByteArray::fromHex("2b8f"),                           // a cut last arc
        QByteArray(),                                          // no arc
        QByteArray::fromHex("2b" "8181818181818181" "01"),     // an arc of nine bytes
        QByteArray::fromHex("2b" "818181818181818181" "01"),   // an arc of ten bytes
        QByteArray::fromHex("818181818181818181" "01" "05"),   // a first arc of ten bytes
        QByteArray::fromHex("2b" "ffffffffffffffff" "7f"),     // the largest nine-byte arc
    };
    QList<QByteArray> oids(std::begin(cases), std::end(cases));
    // Long arcs at every place of OIDs short and long: the run of
    // continuation bytes may straddle any word the reader takes at once.
    for (const int size : {9, 10, 15, 16, 17, 63, 64, 65, 80})
        for (const int arcBytes : {9, 10})
            for (int at = 0; at + arcBytes <= size; ++at) {
                QByteArray oid(size, '\x05');
                oid.replace(at, arcBytes - 1, QByteArray(arcBytes - 1, '\x81'));
                oids << oid;
            }
    for (const QByteArray &oid : std::as_const(oids)) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(oid.constData());
        std::optional<uint64_t> walked;
        if (!ForEachBerOidArc(bytes, size_t(oid.size()), [&](uint64_t arc) { walked = arc; }))
            walked.reset();
        uint64_t last = 0;
        std::optional<uint64_t> read;
        if (LastBerOidArc(bytes, size_t(oid.size()), last))
            read = last;
        EXPECT_EQ(read, walked) << oid.toHex().toStdString();
    }
}

} // namespace
