// One trap, two roads to the trap receiver: the support library's IPv4
// forwarding and the console's own decoder of IPv6 traps. Both write through
// one builder; what each reads from a trap is its own. The forwarding passes
// on every trap with each value as BER gives it. The own decoder knows only
// the ATS and UPS-MIB layouts, takes the ATS short number from the first two
// bytes of its INTEGER and the raw number low byte first. The receiver takes
// an ATS message only from its text fields, which sit at the same places on
// both roads, so the differing numbers change no event.
#include "Corpus.h"
#include "engine/FamilyTrapText.h"
#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/TrapDecoder.h"

#include <gtest/gtest.h>

namespace {

const QString kUpsAlarm = QStringLiteral("1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2");
const QString kAts = QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.");

QString forwarded(QByteArray datagram)
{
    snmplib::ensureNetSnmp();
    return QString::fromStdString(
        snmplib::decodeTrap(reinterpret_cast<unsigned char *>(datagram.data()), size_t(datagram.size())));
}

TEST(TrapTextPaths, SnmptrapDatagramsThroughBothRoads)
{
    const QString longTexts = QString(90, QLatin1Char('A')) + QLatin1Char('^') + QString(150, QLatin1Char('B'));
    const struct
    {
        const char *file;
        QString ipv4;
        QString ipv6;
    } cases[] = {
        {"v1_ups.bin", kUpsAlarm, kUpsAlarm},
        {"v2c_ups.bin", kUpsAlarm, kUpsAlarm},
        {"v1_agent_0x43.bin", kUpsAlarm, kUpsAlarm},
        {"v1_ats_text.bin", kAts + "12^Input fail", kAts + "12^Input fail"},
        {"v2c_ats_text.bin", kAts + "12^Input fail", kAts + "12^Input fail"},
        {"v2c_long_community.bin", kAts + "12^Input fail", kAts + "12^Input fail"},
        // The raw number INTEGER 01 02: its value 258, or low byte first 513.
        {"v1_ats_36.bin", kAts + "36^258^first^second", kAts + "36^513^first^second"},
        {"v2c_ats_36.bin", kAts + "36^258^first^second", kAts + "36^513^first^second"},
        // The short number INTEGER 02 01 is 513 both ways.
        {"v2c_ats_20.bin", kAts + "20^513^258^first^second", kAts + "20^513^513^first^second"},
        {"v1_ats_long.bin", kAts + "20^513^258^" + longTexts, kAts + "20^513^513^" + longTexts},
        // A family the console does not decode itself.
        {"v2c_cold_start.bin", QStringLiteral("1.3.6.1.6.3.1.1.5.1"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray datagram = corpusFile(QStringLiteral("trap"), QString::fromLatin1(c.file));
        ASSERT_FALSE(datagram.isEmpty());
        EXPECT_EQ(forwarded(datagram), c.ipv4);
        EXPECT_EQ(DecodeTrapPdu(bytesOf(datagram), size_t(datagram.size())), c.ipv6);
    }
}

} // namespace
