// What a device page takes of one SNMP reply.
#include "monitor/pages/PageReply.h"

#include <gtest/gtest.h>

namespace {

// Only the tag, the value and the OID's length vary between these tests; the OID is that many 0x01
// bytes, and the default 17 sits well inside the OID length the decoder takes.
CInfoSnmp reply(uint8_t tag, const QByteArray &value, int oidLength = 17)
{
    CInfoSnmp info;
    info.address = QStringLiteral("192.0.2.1");
    info.oid = QByteArray(oidLength, '\x01');
    info.tag = tag;
    info.value = value;
    return info;
}

} // namespace

TEST(PageReply, IntegersAsBerDefinesThem)
{
    // INTEGER values are two's complement, so the high bit decides the sign: "ff" is -1, "00ff"
    // needs its leading zero to read as 255, and the five bytes "00ffffffff" still fit the int64_t
    // number.
    struct Case
    {
        uint8_t tag;
        const char *hex;
        int64_t number;
    } const cases[] = {
        {SNMP_TAG_INTEGER, "ff", -1},
        {SNMP_TAG_INTEGER, "00ff", 255},
        {SNMP_TAG_INTEGER, "ffffffff", -1},
        {SNMP_TAG_INTEGER, "80000000", -2147483648LL},
        {SNMP_TAG_INTEGER, "00ffffffff", 4294967295LL},
        // TimeTicks are unsigned: 2^31 hundredths and more stay positive.
        {SNMP_TAG_TIMETICKS, "80000000", 2147483648LL},
        {SNMP_TAG_TIMETICKS, "ffffffff", 4294967295LL},
        {SNMP_TAG_TIMETICKS, "075bcd15", 123456789},
    };
    for (const Case &c : cases) {
        const auto r = DecodePageReply(reply(c.tag, QByteArray::fromHex(c.hex)));
        ASSERT_TRUE(r) << c.hex;
        EXPECT_EQ(r->kind, PageReply::Kind::Integer);
        EXPECT_EQ(r->number, c.number) << c.hex;
    }
}

TEST(PageReply, TextsBoundedToTheTextBuffer)
{
    auto r = DecodePageReply(reply(SNMP_TAG_OCTET_STRING, "37 %"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, PageReply::Kind::Text);
    EXPECT_EQ(r->text, "37 %");
    // A 99-byte text is still taken, but cut to its first 31 bytes.
    r = DecodePageReply(reply(SNMP_TAG_OCTET_STRING, QByteArray(99, 'a')));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QByteArray(31, 'a'));
    // A text ends at its first NUL, as the page's text buffer ends it.
    r = DecodePageReply(reply(SNMP_TAG_OCTET_STRING, QByteArray("ab\0cd", 5)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "ab");
    // An empty OCTET STRING is taken too, as an empty text.
    r = DecodePageReply(reply(SNMP_TAG_OCTET_STRING, {}));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->text.isEmpty());
}

TEST(PageReply, WhatThePagesDoNotTake)
{
    struct Case
    {
        uint8_t tag;
        QByteArray value;
        int oidLength;
    } const cases[] = {
        {SNMP_TAG_NULL, {}, 17},
        {SNMP_TAG_COUNTER32, QByteArray::fromHex("01"), 17},
        {SNMP_TAG_GAUGE32, QByteArray::fromHex("01"), 17},
        {0x80, {}, 17}, // noSuchObject
        {0x81, {}, 17}, // noSuchInstance
        {0x40, QByteArray::fromHex("c0000201"), 17}, // IpAddress
        {SNMP_TAG_INTEGER, {}, 17},
        {SNMP_TAG_INTEGER, QByteArray(9, '\x01'), 17},
        // Longer than any OID or value the pages ask for.
        {SNMP_TAG_INTEGER, QByteArray::fromHex("01"), 60},
        {SNMP_TAG_OCTET_STRING, QByteArray(100, 'a'), 17},
    };
    // The lengths bracket the decoder's limits: a 9-byte INTEGER and a 100-byte text are refused,
    // against the 5-byte INTEGER and the 99-byte text taken in the tests above.
    for (const Case &c : cases)
        EXPECT_FALSE(DecodePageReply(reply(c.tag, c.value, c.oidLength))) << int(c.tag) << " " << c.value.size();
    // An OID of 59 bytes is still taken, so 60 is the first length refused; the options argument
    // then shows a page that turns TimeTicks off refusing a TimeTicks reply the default takes.
    EXPECT_TRUE(DecodePageReply(reply(SNMP_TAG_INTEGER, QByteArray::fromHex("01"), 59)));
    // Pages that take no TimeTicks.
    EXPECT_FALSE(DecodePageReply(reply(SNMP_TAG_TIMETICKS, QByteArray::fromHex("01")), {.takeTimeTicks = false}));
}
