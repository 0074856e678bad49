// The request builders against the message layout the devices expect,
// byte for byte; the expected bytes are written out by hand.
#include "monitor/net/SnmpRequest.h"

#include <gtest/gtest.h>

namespace {

// Turns a hex text into bytes, so that expected messages can be written out field by field.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// 1.3.6.1.4.1.2468.1.3.4.1.3.1.1.1.0 without its leading 1.3 (0x2B).
const QByteArray kOid = hex("060104019324010304010301010100");

TEST(SnmpRequest, GetMatchesTheLayout)
{
    // Mode 1 yields version byte 0 (v1) and mode 2 yields version byte 1 (v2c), as the "020100"
    // and "020101" prefixes show.
    struct Case
    {
        const char *name;
        int mode;
        QByteArray community;
        QByteArray oid;
        uint8_t requestId;
        QByteArray expected;
    };
    // The layout is: SEQUENCE, version, community, PDU, a two-byte request id, error status, error
    // index, varbind list, varbind, OID with the leading 2b added (length k+1), then NULL. For
    // community 6 and OID 15 the total is 28+6+15=49 bytes, and the outer content is 47=0x2f.
    const Case cases[] = {
        {"v2c plain GET, 49 bytes", 2, "public", kOid, 0,
         hex("302f020101" "0406" "7075626c6963" "a022" "02020000" "020100" "020100" "3016" "3014" "0610" "2b"
             "060104019324010304010301010100" "0500")},
        {"v1 GET with arc 7 appended", 1, "public", kOid + char(7), 7,
         hex("3030020100" "0406" "7075626c6963" "a023" "02020007" "020100" "020100" "3017" "3015" "0611" "2b"
             "06010401932401030401030101010007" "0500")},
        {"empty community", 2, "", hex("0601020100"), 0,
         hex("301f020101" "0400" "a018" "02020000" "020100" "020100" "300c" "300a" "0606" "2b" "0601020100" "0500")},
        {"request id above 127 stays positive", 2, "public", kOid + char(0x81) + char(0x00), 200,
         hex("3031020101" "0406" "7075626c6963" "a024" "020200c8" "020100" "020100" "3018" "3016" "0612" "2b"
             "0601040193240103040103010101008100" "0500")},
    };
    for (const Case &c : cases) {
        const std::optional<QByteArray> got = BuildSnmpGet(c.mode, c.community, c.oid, c.requestId);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->toHex(), c.expected.toHex()) << c.name;
        // The fixed overhead of a GET is 28 bytes, to which the community and OID lengths are
        // added.
        EXPECT_EQ(got->size(), 28 + c.community.size() + c.oid.size()) << c.name;
    }
    EXPECT_EQ(BuildSnmpGet(2, "public", kOid, 0)->size(), 49);
}

TEST(SnmpRequest, SetMatchesTheLayout)
{
    // Four varbinds with 15-byte OIDs. Each is 23 bytes (30 15, 06 10 2b, 15 OID bytes, 02 01
    // value), so the list content is 92=0x5c.
    const std::array<SnmpSetVarbind, 4> varbinds{{{kOid, 1}, {kOid, 0}, {kOid, 1}, {kOid, 0}}};
    const std::optional<QByteArray> got = BuildSnmpSet(2, "private", varbinds, 5);
    ASSERT_TRUE(got);
    // The total is 53 fixed bytes plus the community plus four OIDs: 53+7+4*15=120, which gives an
    // outer content of 118=0x76.
    ASSERT_EQ(got->size(), 53 + 7 + 60);
    const QByteArray varbind = hex("3015" "0610" "2b" "060104019324010304010301010100" "0201");
    const QByteArray expected = hex("3076020101" "0407" "70726976617465" "a368" "02020005" "020100" "020100" "305c")
                                + varbind + char(1) + varbind + char(0) + varbind + char(1) + varbind + char(0);
    EXPECT_EQ(got->toHex(), expected.toHex());
}

TEST(SnmpRequest, SetValuesOutsideOneByteKeepTheirSign)
{
    const QByteArray oid = hex("0601");
    struct Case
    {
        int value;
        const char *content;
    };
    // Values use minimal two's complement. For example, 128 needs a leading 00 to stay positive,
    // -129 is ff7f, and 70000 is 0x011170.
    for (const Case &c : {Case{127, "7f"}, Case{128, "0080"}, Case{200, "00c8"}, Case{-1, "ff"}, Case{-129, "ff7f"},
                          Case{70000, "011170"}}) {
        const std::optional<QByteArray> got = BuildSnmpSet(1, "p", {{{oid, c.value}, {oid, 0}, {oid, 0}, {oid, 0}}}, 1);
        ASSERT_TRUE(got);
        const QByteArray content = hex(c.content);
        // The first varbind is found by its OID followed by the INTEGER tag and the content
        // length.
        const QByteArray first = hex("0603" "2b0601") + char(0x02) + char(content.size()) + content;
        EXPECT_TRUE(got->contains(first)) << c.value << " " << got->toHex().constData();
    }
}

TEST(SnmpRequest, WhatOneByteLengthsCannotCarryIsRefused)
{
    // A GET's outer content is 26 + c + k bytes and must stay within 127.
    const QByteArray community101(101 - kOid.size(), 'c');
    // 101-15=86 community bytes give an outer content of 26+86+15=127, the most a one-byte length
    // holds. One more byte makes it 128, which is refused.
    EXPECT_TRUE(BuildSnmpGet(2, community101, kOid, 0));
    EXPECT_EQ(BuildSnmpGet(2, community101, kOid, 0)->size(), 129);
    EXPECT_FALSE(BuildSnmpGet(2, community101 + 'c', kOid, 0));
    EXPECT_FALSE(BuildSnmpGet(2, "public", QByteArray(200, 0x01), 0));
    EXPECT_FALSE(BuildSnmpGet(2, QByteArray(300, 'c'), kOid, 0));
    // An empty OID is refused, as are OIDs and communities too long for one-byte lengths.
    EXPECT_FALSE(BuildSnmpGet(2, "public", QByteArray(), 0));

    const QByteArray longOid(25, 0x01);
    // With 25-byte OIDs a SET's outer content is 51+7+4*25=158, which is above 127.
    EXPECT_FALSE(BuildSnmpSet(2, "private", {{{longOid, 1}, {longOid, 1}, {longOid, 1}, {longOid, 1}}}, 1));

    // Only modes 1 and 2 are accepted.
    for (const int mode : {0, 3, 4, -1})
        EXPECT_FALSE(BuildSnmpGet(mode, "public", kOid, 0)) << mode;
}

} // namespace
