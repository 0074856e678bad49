// The text rules of the devices' "sysinfo" file.
#include "engine/TftpStatusRead.h"

#include <gtest/gtest.h>

namespace {

SysinfoText parse(const QByteArray &text, bool ipv4 = true)
{
    const QByteArray datagram = QByteArray("\x00\x03\x00\x01", 4) + text;
    return ParseSysinfo(reinterpret_cast<const uint8_t *>(datagram.constData()), size_t(datagram.size()), ipv4);
}

const QByteArray kSysinfo = "+ID : 21080117\r\n+FW : v2.13\r\n+MAC Address: 00:11:22:33:44:55\r\n"
                            "+IP Address: 192.168.1.20\r\n+IPv6 Address: fd00::20\r\n";

TEST(SysinfoText, ReadsEveryValueOfAFullText)
{
    const SysinfoText t = parse(kSysinfo);
    EXPECT_TRUE(t.hasAllKeys());
    EXPECT_EQ(t.modelCode, QStringLiteral("21080117"));
    EXPECT_EQ(t.firmware, QStringLiteral("v2.13"));
    EXPECT_EQ(t.mac, QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(t.address, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(parse(kSysinfo, false).address, QStringLiteral("fd00::20"));
}

TEST(SysinfoText, EdgesOfTheTextRules)
{
    // IPv6 line first: on an IPv4 map its "+IP" is found first.
    SysinfoText t = parse("+FW: v1\r\n+MAC A: aa\r\n+IPv6 A: fd00::1\r\n+IP A: 10.0.0.1\r\n");
    EXPECT_EQ(t.address, QStringLiteral("fd00::1"));
    // No v or V in the firmware line: the key is there, the value is not.
    t = parse("+FW: 1.0\r\n+MAC A: aa\r\n+IP A: 10.0.0.1\r\n");
    EXPECT_TRUE(t.hasAllKeys());
    EXPECT_FALSE(t.firmware);
    EXPECT_TRUE(t.modelCode.isEmpty());
    // A missing key.
    EXPECT_FALSE(parse("+FW: v1\r\n+IP A: 10.0.0.1\r\n").hasAllKeys());
    // A value without CR LF after it.
    EXPECT_FALSE(parse("+FW: v1\r\n+MAC A: aa\r\n+IP A: 10.0.0.1").address);
    // Values are 8-bit text of the code page, cut at a NUL.
    t = parse(QByteArray("+FW: v1\xe9\r\n+MAC A: a\0b\r\n+IP A: 10.0.0.1\r\n", 40));
    EXPECT_EQ(t.firmware, QString::fromUtf8("v1\u00e9"));
    EXPECT_EQ(t.mac, QStringLiteral("a"));
    // A value over 39 characters is cut.
    EXPECT_EQ(parse("+FW: v" + QByteArray(60, '9') + "\r\n").firmware->size(), 39);
}

TEST(SysinfoText, ModelCodeCutByTheDatagramEnd)
{
    const QByteArray text = "xxID : 2108";
    EXPECT_EQ(ParseSysinfoModelCode(reinterpret_cast<const uint8_t *>(text.constData()), size_t(text.size())),
              QStringLiteral("2108"));
    const QByteArray withNul("ID : 21\00017", 10);
    EXPECT_EQ(ParseSysinfoModelCode(reinterpret_cast<const uint8_t *>(withNul.constData()), 10), QStringLiteral("21"));
}

} // namespace
