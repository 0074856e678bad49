// Request bytes are what the devices parse: every builder is checked
// byte for byte.
#include "engine/SnmpRequestPdus.h"

#include <gtest/gtest.h>

#include <array>

namespace {

const std::array<uint8_t, 6> kSysName{0x06, 0x01, 0x02, 0x01, 0x01, 0x05};

// Each int is cut to one char, so values above 0x7F, such as 0xA0, land as that same raw byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Wraps only the first length bytes that the builder reported and ignores the rest of the 256-byte
// buffer.
QByteArray built(const std::array<uint8_t, 256> &buffer, int length)
{
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), length);
}

TEST(SnmpBuilders, SysNameGetMatchesTheWorkedExample)
{
    std::array<uint8_t, 256> buffer{};
    // The two ints after the OID are an index and a version.
    const int length = BuildSnmpGetPdu(buffer, QStringLiteral("public"), kSysName, 0, 1);
    const QByteArray expected = bytes({0x30, 0x27, 0x02, 0x01, 0x00, 0x04, 0x06, 0x70, 0x75, 0x62, 0x6C, 0x69, 0x63,
                                       0xA0, 0x1A, 0x02, 0x02, 0x00, 0x00, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30,
                                       0x0E, 0x30, 0x0C, 0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x05, 0x00,
                                       0x05, 0x00});
    // 41 bytes: the outer length 0x27 (39) plus its tag and length byte.
    ASSERT_EQ(length, 41);
    EXPECT_EQ(built(buffer, length), expected);

    QByteArray v2 = expected;
    // Byte 4 is the value of the version INTEGER, so asking for version 2 changes only that byte,
    // to 1.
    v2[4] = 0x01;
    EXPECT_EQ(built(buffer, BuildSnmpGetPdu(buffer, QStringLiteral("public"), kSysName, 0, 2)), v2);

    QByteArray index5 = expected;
    // The index lands in two places: byte 18, the low byte of the two-byte request id, and byte
    // 38, the arc after the object name. Both are 0 in the first message.
    index5[18] = 0x05;
    index5[38] = 0x05;
    EXPECT_EQ(built(buffer, BuildSnmpGetPdu(buffer, QStringLiteral("public"), kSysName, 5, 1)), index5);
}

TEST(SnmpBuilders, EmptyCommunityKeepsItsLengthByte)
{
    std::array<uint8_t, 256> buffer{};
    // An empty community still gets its 0x04 tag and a zero length byte, so the message is 6 bytes
    // shorter than with "public": 35 bytes against 41, with outer length 0x21.
    const int length = BuildSnmpGetPdu(buffer, QString(), kSysName, 0, 1);
    ASSERT_EQ(length, 35);
    EXPECT_EQ(built(buffer, 8), bytes({0x30, 0x21, 0x02, 0x01, 0x00, 0x04, 0x00, 0xA0}));
}

TEST(SnmpBuilders, RefusesWhatCannotBeSentWellFormed)
{
    std::array<uint8_t, 256> buffer{};
    // A return of 0 means a refusal. Here version 3, a 100-character community and a 40-byte
    // buffer (one short of the 41 bytes needed) are each refused.
    EXPECT_EQ(BuildSnmpGetPdu(buffer, QStringLiteral("public"), kSysName, 0, 3), 0);
    EXPECT_EQ(BuildSnmpGetPdu(buffer, QString(100, QLatin1Char('c')), kSysName, 0, 1), 0);
    std::array<uint8_t, 40> small{};
    EXPECT_EQ(BuildSnmpGetPdu(small, QStringLiteral("public"), kSysName, 0, 1), 0);
}

// Default class columns (15 table bytes each).
const std::array<uint8_t, 15> kAddress{0x06, 0x01, 0x04, 0x01, 0x82, 0xA6, 0x1E, 0x01, 0x02, 0x01, 0x01, 0x0A, 0x19, 0x01, 0x02};
const std::array<uint8_t, 15> kType{0x06, 0x01, 0x04, 0x01, 0x82, 0xA6, 0x1E, 0x01, 0x02, 0x01, 0x01, 0x0A, 0x19, 0x01, 0x04};
const std::array<uint8_t, 15> kSeverity{0x06, 0x01, 0x04, 0x01, 0x82, 0xA6, 0x1E, 0x01, 0x02, 0x01, 0x01, 0x0A, 0x19, 0x01, 0x05};

// Tag 0x06 with length 17: the byte 0x2B, the 15 column bytes, then the row index as one last
// byte.
QByteArray columnName(const std::array<uint8_t, 15> &column, int index)
{
    return bytes({0x06, 17, 0x2B}) + QByteArray(reinterpret_cast<const char *>(column.data()), 15) + char(index);
}

// Message head of a SET with community "pw", request id 3: the PDU is the
// list plus 12 bytes, the message the PDU plus 9.
QByteArray setHead(int listLength)
{
    const int pduLength = listLength + 12;
    return bytes({0x30, pduLength + 9, 0x02, 0x01, 0x00, 0x04, 0x02, 'p', 'w', 0xA3, pduLength, 0x02, 0x02, 0x00, 3,
                  0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, listLength});
}

TEST(SnmpBuilders, ThreeVarbindSetCarriesTheAddressAsTextOrIpAddress)
{
    std::array<uint8_t, 256> buffer{};
    const QString local = QStringLiteral("10.1.2.3");
    // The type and severity varbinds are 24 bytes each and carry INTEGER 2 and 1. They are the
    // same in every form below, so only the address varbind differs.
    const QByteArray typeAndSeverity = bytes({0x30, 22}) + columnName(kType, 3) + bytes({0x02, 0x01, 0x02})
                                       + bytes({0x30, 22}) + columnName(kSeverity, 3) + bytes({0x02, 0x01, 0x01});

    // Text form: list T1+T2+T3+G+26, first varbind T1+G+6.
    const QByteArray text = bytes({0x30, 15 + 8 + 6}) + columnName(kAddress, 3) + bytes({0x04, 8}) + "10.1.2.3";
    // 79 bytes: the 31-byte address varbind (2 header, 19 name, 2 tag and length, 8 text) plus 48
    // bytes of type and severity.
    const int listText = 45 + 8 + 26;
    const QByteArray expectedText = setHead(listText) + text + typeAndSeverity;
    // Model 20040001 takes the text form. Row index 3 also appears as request id 3 in setHead, and
    // version 1 as the byte 0.
    int length = BuildTrapReceiverSetPdu(buffer, QStringLiteral("20040001"), QStringLiteral("v1.0"),
                                         QStringLiteral("pw"), kAddress, kType, kSeverity, 3, 1, local);
    EXPECT_EQ(built(buffer, length), expectedText);

    // IpAddress form for "21020001" without "v6." in its firmware: list T1+T2+T3+30, first varbind T1+10.
    const QByteArray ip = bytes({0x30, 25}) + columnName(kAddress, 3) + bytes({0x40, 0x04, 10, 1, 2, 3});
    // 75 bytes: a 27-byte varbind whose value is tag 0x40, length 4 and the four address bytes,
    // plus the same 48 bytes.
    const int listIp = 45 + 30;
    const QByteArray expectedIp = setHead(listIp) + ip + typeAndSeverity;
    length = BuildTrapReceiverSetPdu(buffer, QStringLiteral("21020001"), QStringLiteral("v5.1"),
                                     QStringLiteral("pw"), kAddress, kType, kSeverity, 3, 1, local);
    EXPECT_EQ(built(buffer, length), expectedIp);

    // The same model with firmware v6.2 goes back to the text form.
    length = BuildTrapReceiverSetPdu(buffer, QStringLiteral("21020001"), QStringLiteral("v6.2"),
                                     QStringLiteral("pw"), kAddress, kType, kSeverity, 3, 1, local);
    EXPECT_EQ(built(buffer, length), expectedText);
}

TEST(SnmpBuilders, OneVarbindSetsIgnoreModelAndFirmware)
{
    std::array<uint8_t, 256> a{}, b{};
    const QString local = QStringLiteral("fd00::5");
    // Builds with two different model and firmware pairs, requires a non-zero length and identical
    // bytes, and returns the first result.
    const auto same = [&](auto build) {
        const int la = build(a, QStringLiteral("21020001"), QStringLiteral("v5.1"));
        const int lb = build(b, QStringLiteral("20040001"), QStringLiteral("v6.0"));
        EXPECT_GT(la, 0);
        EXPECT_EQ(built(a, la), built(b, lb));
        return built(a, la);
    };
    const QByteArray address = same([&](auto &buf, const QString &m, const QString &f) {
        return BuildReceiverAddressSetPdu(buf, m, f, QStringLiteral("pw"), kAddress, 3, 2, local);
    });
    EXPECT_TRUE(address.endsWith(columnName(kAddress, 3) + bytes({0x04, 7}) + "fd00::5"));
    // Version 2 was asked for, so the version byte is 1.
    EXPECT_EQ(address[4], 0x01);

    const QByteArray type = same([&](auto &buf, const QString &m, const QString &f) {
        return BuildReceiverTypeSetPdu(buf, m, f, QStringLiteral("pw"), kType, 3, 1);
    });
    // One 24-byte varbind gives a PDU of 36 bytes and a message body of 45.
    EXPECT_EQ(type, setHead(24) + bytes({0x30, 22}) + columnName(kType, 3) + bytes({0x02, 0x01, 0x02}));

    const QByteArray severity = same([&](auto &buf, const QString &m, const QString &f) {
        return BuildReceiverSeveritySetPdu(buf, m, f, QStringLiteral("pw"), kSeverity, 3, 1);
    });
    EXPECT_TRUE(severity.endsWith(columnName(kSeverity, 3) + bytes({0x02, 0x01, 0x01})));
}

} // namespace
