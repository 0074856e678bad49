// The texts of the device entry and of the discovery: typed addresses, the
// devices' answers to the broadcast read and the candidates they give.
#include "engine/DeviceAddressText.h"
#include "engine/DiscoveryReply.h"
#include "engine/TftpDiscovery.h"
#include "fuzz/DiscoveryFuzzEntries.h"

#include <QString>
#include <gtest/gtest.h>

// Lets gtest print a QString that fails a check as quoted text.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

QByteArray sysinfo(const char *model, const char *address, const char *extra = "")
{
    // The "+IP Address" line comes before the "+IPv6 Address" line. The candidate tests rely on
    // that order, since the first "+IP" of the text is taken as the address.
    return QByteArray("+ID : ") + model + "\r\n+FW : v2.13\r\n+MAC Address: 00:11:22:33:44:55\r\n" + extra
           + "+IP Address: " + address + "\r\n+IPv6 Address: fd01::2\r\n";
}

// A datagram as a device sends it: the TFTP data header, the text, a NUL.
QByteArray datagram(const QByteArray &text)
{
    return QByteArray("\x00\x03\x00\x01", 4) + text + QByteArray(1, '\0');
}

} // namespace

TEST(DeviceAddressText, StripsEveryOctetAndLeavesOtherTextsAlone)
{
    // Only a text of four dotted decimal octets is changed, and each octet loses its leading zeros
    // down to a single digit, so "000" becomes "0". IPv6 texts, three-octet texts and an octet of
    // four digits such as "0004" stay exactly as typed.
    const std::pair<const char *, const char *> cases[] = {
        {"192.168.001.010", "192.168.1.10"},
        {"010.0.0.1", "10.0.0.1"},
        {"001.2.3.4", "1.2.3.4"},
        {"000.00.0.000", "0.0.0.0"},
        {"10.0.1.0", "10.0.1.0"},
        {"192.168.1.0", "192.168.1.0"},
        {"0::1", "0::1"},              // IPv6 keeps its zero
        {"0fd0::01", "0fd0::01"},
        {"1.2.3", "1.2.3"},            // no address: as typed
        {"1.2.3.0004", "1.2.3.0004"},
        {"", ""},
    };
    for (const auto &[typed, stripped] : cases) {
        QString text = QString::fromLatin1(typed);
        // The text is stripped in place.
        StripAddressLeadingZeros(text);
        EXPECT_EQ(text, QString::fromLatin1(stripped)) << typed;
    }
}

TEST(DeviceAddressText, LinkLocalPrefixInEitherCaseAndLiteralsOfTheMapsFamily)
{
    // The "fe80" prefix is matched without regard to case. A lone "f" or an empty text is not
    // link-local.
    for (const char *text : {"FE80::1", "fe80::1", "Fe80::1", "fE80::2"})
        EXPECT_TRUE(IsLinkLocalPrefix(QString::fromLatin1(text))) << text;
    for (const char *text : {"fd00::1", "2001:db8::1", "f", ""})
        EXPECT_FALSE(IsLinkLocalPrefix(QString::fromLatin1(text))) << text;

    const std::tuple<const char *, bool, bool> literals[] = {
        {"198.51.100.2", true, true},    {"198.51.100.2", false, false}, {"fd01::2", false, true},
        {"fd01::2", true, false},        {"?", true, false},             {"?", false, false},
        {"1.2.3", true, false},          {"256.1.1.1", true, false},     {"1.2.3.4 ", true, false},
        {"fd01::2%eth0", false, false},  {"010.1.1.1", true, false},     {"::ffff:1.2.3.4", false, true},
    };
    for (const auto &[text, ipv4, valid] : literals)
        EXPECT_EQ(IsAddressLiteralOf(QString::fromLatin1(text), ipv4), valid) << text << ' ' << ipv4;
}

TEST(DiscoveryReply, TextOfADatagram)
{
    const QByteArray text = sysinfo("21010217", "198.51.100.2");
    const QByteArray full = datagram(text);
    // The text handed back is the part after the 4-byte header, up to the NUL but not including
    // it.
    EXPECT_EQ(DiscoveryReplyText(reinterpret_cast<const uint8_t *>(full.data()), size_t(full.size())), text);

    // Unterminated: up to the datagram's end.
    const QByteArray open = full.left(full.size() - 1);
    EXPECT_EQ(DiscoveryReplyText(reinterpret_cast<const uint8_t *>(open.data()), size_t(open.size())), text);

    // The device's error answer gives no reply text. Neither does a 29-byte run of text without a
    // header, nor no bytes at all.
    const QByteArray ack = datagram("Unexpected ACK packet received.");
    EXPECT_FALSE(DiscoveryReplyText(reinterpret_cast<const uint8_t *>(ack.data()), size_t(ack.size())));
    const QByteArray shortOne = QByteArray(29, 'x');
    EXPECT_FALSE(DiscoveryReplyText(reinterpret_cast<const uint8_t *>(shortOne.data()), 29));
    EXPECT_FALSE(DiscoveryReplyText(nullptr, 0));
}

TEST(DiscoveryReply, CandidatesOnlyOfSupportedModelsWithAnAddressOfTheMapsFamily)
{
    const auto candidate = [](const QByteArray &text, bool ipv4) { return DiscoveryCandidate(text, ipv4); };

    // On an IPv4 map, model 21010217 gives a Device node whose fields come from the ID, FW, MAC
    // and IP lines. Access is preset to SNMP version 1 with no read community.
    auto ups = candidate(sysinfo("21010217", "198.51.100.2"), true);
    ASSERT_TRUE(ups);
    EXPECT_EQ(ups->m_cKind, NodeKind::Device);
    EXPECT_EQ(ups->m_product->m_strModel, QStringLiteral("21010217"));
    EXPECT_EQ(ups->m_product->m_strFirmware, QStringLiteral("v2.13"));
    EXPECT_EQ(ups->m_strMac, QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(ups->m_strIP, QStringLiteral("198.51.100.2"));
    EXPECT_EQ(ups->m_access->m_nSnmpVersion, 1u);
    EXPECT_TRUE(ups->m_access->m_strReadCommunity.isEmpty());

    // On an IPv6 map the "+IPv6 Address" value is taken instead.
    auto six = candidate(sysinfo("21080117", "198.51.100.2"), false);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->m_strIP, QStringLiteral("fd01::2"));

    // The first "+IP" of the text is the address, an IPv6 one on an IPv4 map: refused.
    const QByteArray v6First = "+ID : 21010217\r\n+FW : v1\r\n+MAC Address: 00:11:22:33:44:55\r\n+IPv6 Address: "
                               "fd01::2\r\n+IP Address: 198.51.100.2\r\n";
    EXPECT_FALSE(candidate(v6First, true));

    EXPECT_FALSE(candidate(sysinfo("20020401", "198.51.100.2"), true));   // not supported
    // Text after the address, or a host name instead of an address, refuses the candidate.
    EXPECT_FALSE(candidate(sysinfo("21010217", "255.255.255.255 evil"), true));
    EXPECT_FALSE(candidate(sysinfo("21010217", "host.example"), true));
    EXPECT_FALSE(candidate("+ID : 21010217\r\n+FW : v1\r\nxxxxxxxxxx", true)); // no address line
    EXPECT_FALSE(candidate(QByteArray("+ID : 21010217").leftJustified(29, ' '), true));
    QByteArray huge = sysinfo("21010217", "198.51.100.2");
    // Padded to 1499 bytes the text still gives a candidate; at 1500 bytes it gives none.
    EXPECT_TRUE(candidate(huge.leftJustified(1499, ' '), true));
    EXPECT_FALSE(candidate(huge.leftJustified(1500, ' '), true));
}

TEST(DiscoveryReply, NamesByMapThenDeviceThenAddressAndOneCandidatePerAddress)
{
    // Six texts leave three candidates. The third text repeats .2, .5 has an unsupported model,
    // and .6 is already listed, so those drop out.
    const QList<QByteArray> texts = {
        sysinfo("21010217", "198.51.100.2"), sysinfo("21010217", "198.51.100.3"),
        sysinfo("21010217", "198.51.100.2"), // the same device again, from our second address
        sysinfo("20020401", "198.51.100.5"), sysinfo("21080117", "198.51.100.4"),
        sysinfo("21010217", "198.51.100.6"),
    };
    Node listed;
    listed.m_strIP = QStringLiteral("198.51.100.6");
    QStringList asked;
    // A name from the map comes first. Only when it is empty is the device asked for its reported
    // name, and when that is empty too, the address is the name. "asked" shows .2, which has a map
    // name, was never asked, and neither were the dropped ones.
    const QList<Node> found = DiscoveryCandidates(
        texts, true, {listed},
        [](const QString &address, const QString &) {
            return address == QLatin1String("198.51.100.2") ? QStringLiteral("UPS in map") : QString();
        },
        [&asked](const QString &address, const QString &) {
            asked << address;
            return address == QLatin1String("198.51.100.3") ? QStringLiteral("sysName") : QString();
        });
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].m_strName, QStringLiteral("UPS in map"));
    EXPECT_EQ(found[1].m_strName, QStringLiteral("sysName"));
    EXPECT_EQ(found[2].m_strName, QStringLiteral("198.51.100.4"));
    EXPECT_EQ(asked, (QStringList{"198.51.100.3", "198.51.100.4"}));
}

TEST(DiscoveryReply, AReportedNameOutsideTheNameRuleGivesWayToTheAddress)
{
    // A reported name containing '^', '*' or '$', ending in a space, or 64 characters long is
    // replaced by the address. 63 characters and an inner space are kept.
    const struct {
        QString reported;
        QString name;
    } cases[] = {
        {QStringLiteral("FAKE^10.9.9.9^Forged alarm"), QStringLiteral("198.51.100.3")},
        {QStringLiteral("UPS*1"), QStringLiteral("198.51.100.3")},
        {QStringLiteral("UPS$"), QStringLiteral("198.51.100.3")},
        {QStringLiteral("UPS "), QStringLiteral("198.51.100.3")},
        {QString(64, u'U'), QStringLiteral("198.51.100.3")},
        {QString(63, u'U'), QString(63, u'U')},
        {QStringLiteral("Room 2 UPS"), QStringLiteral("Room 2 UPS")},
    };
    for (const auto &c : cases) {
        const QList<Node> found = DiscoveryCandidates(
            {sysinfo("21010217", "198.51.100.3")}, true, {}, [](const QString &, const QString &) { return QString(); },
            [&](const QString &, const QString &) { return c.reported; });
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].m_strName, c.name) << c.reported.toStdString();
    }
}

TEST(DiscoveryReply, FuzzEntriesTakeHostileInput)
{
    const QByteArray inputs[] = {QByteArray(), QByteArray(3, '\0'), datagram(sysinfo("21010217", "1.2.3.4")),
                                 QByteArray(4000, '+'), datagram("+ID : 21010217+IP:" + QByteArray(2000, 'A'))};
    // The fuzz entry gets empty input, a few NULs, a valid datagram, 4000 '+' and an address of
    // 2000 letters. The test only needs every call to return.
    for (const QByteArray &input : inputs)
        FuzzDiscoveryReply(reinterpret_cast<const uint8_t *>(input.data()), size_t(input.size()));
}
