/*
 * Checks that parseIPv6Address gives the same bytes for every accepted spelling of one address.
 * Accepted spellings include hex case, zero padding, "::" compression, a zone after "%", brackets,
 * and a bracketed port. It also checks that malformed text is refused and leaves the output as it
 * was.
 */
#include "platform/core/AddressText.h"

#include <gtest/gtest.h>

using platform::Ipv6Bytes;
using platform::parseIPv6Address;

TEST(AddressText, IPv6TextsOfOneAddressGiveTheSameBytes)
{
    Ipv6Bytes expected{};
    ASSERT_TRUE(parseIPv6Address(QStringLiteral("2001:db8::1"), &expected));
    // The zone after "%" and the port after "]" are accepted but leave no trace in the bytes, so
    // every form must match the plain "2001:db8::1".
    for (const char *text : {"2001:0DB8:0000:0000:0000:0000:0000:0001", "2001:DB8::1", "2001:db8:0:0::1",
                             "2001:db8::1%3", "2001:db8::1%eth0", "[2001:db8::1]", "[2001:db8::1]:161",
                             "[2001:db8::1%2]:162"}) {
        Ipv6Bytes bytes{};
        ASSERT_TRUE(parseIPv6Address(QString::fromLatin1(text), &bytes)) << text;
        EXPECT_EQ(bytes, expected) << text;
    }
    Ipv6Bytes a{}, b{};
    ASSERT_TRUE(parseIPv6Address(QStringLiteral("::1"), &a));
    ASSERT_TRUE(parseIPv6Address(QStringLiteral("0:0:0:0:0:0:0:1"), &b));
    EXPECT_EQ(a, b) << "a leading double colon";
}

TEST(AddressText, OtherTextsAreNoIPv6Address)
{
    // Refused inputs include IPv4 text, two "::" runs, a missing "]", an empty or too-large port
    // (70000 is over 65535), an empty zone or one holding a space, and outer spaces.
    for (const char *text : {"", "10.0.0.1", "10.0.0.01", "2001:db8::1::2", "2001:db8::g", "[2001:db8::1",
                             "[2001:db8::1]:", "[2001:db8::1]:70000", "[2001:db8::1]x", "2001:db8::1%",
                             "2001:db8::1%a b", " 2001:db8::1", "2001:db8::1 "}) {
        Ipv6Bytes bytes{};
        // The 0xAB fill makes any write by a failing parse show up in byte 0.
        bytes.fill(0xAB);
        EXPECT_FALSE(parseIPv6Address(QString::fromLatin1(text), &bytes)) << text;
        EXPECT_EQ(bytes[0], 0xAB) << "left untouched: " << text;
    }
}
