// Reading replies by their BER structure, and the numbers their values hold.
#include "monitor/net/SnmpReply.h"
#include "monitor/net/SnmpResponse.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Feeds the reader a raw pointer and byte count taken from the QByteArray.
std::optional<SnmpResponse> read(const QByteArray &bytes)
{
    return ReadSnmpResponse(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

// A GetResponse, v2c, community "public", request id 7, 1.3.6.1.2.1.1.3.0 =
// TimeTicks 0x80000000.
const QByteArray kReply = hex("302b020101" "0406" "7075626c6963" "a21e" "020107" "020100" "020100" "3013" "3011"
                              "0608" "2b06010201010300" "4305" "0080000000");

TEST(SnmpResponse, AWellFormedReplyIsReadByItsElements)
{
    const std::optional<SnmpResponse> r = read(kReply);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->version, 1);
    EXPECT_EQ(r->community, "public");
    EXPECT_EQ(r->pduTag, SNMP_PDU_GET_RESPONSE);
    EXPECT_EQ(r->requestId, 7);
    EXPECT_EQ(r->errorStatus, 0);
    EXPECT_EQ(r->oid.toHex(), "06010201010300");
    EXPECT_EQ(r->tag, SNMP_TAG_TIMETICKS);
    // The value keeps its raw content bytes, including the leading 00 sign byte.
    EXPECT_EQ(r->value.toHex(), "0080000000");

    // Long-form lengths are BER too, and a longer community than ours is
    // still read by its own length.
    const QByteArray longForm = hex("30812d020101" "0407" "70726976617465" "a2811e" "020107" "020100" "020100"
                                    "3013" "3011" "0608" "2b06010201010300" "4305" "0080000000");
    const std::optional<SnmpResponse> l = read(longForm);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->community, "private");
    EXPECT_EQ(l->value.toHex(), "0080000000");
}

TEST(SnmpResponse, ATruncatedReplyIsNeverRead)
{
    // Every strict prefix, from empty up to one byte short, must be refused.
    for (qsizetype cut = 0; cut < kReply.size(); ++cut)
        EXPECT_FALSE(read(kReply.left(cut))) << cut;
}

TEST(SnmpResponse, MalformedRepliesAreRefused)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Byte offsets into kReply: 5 is the community tag, 13 the PDU tag and 15 the request-id tag.
    // The tag 5f has all five low bits set, which is the high tag number form. The OID's first
    // byte must be 2b (1.3), so 2c is refused.
    const Case cases[] = {
        {"trailing byte after the message", kReply + char(0)},
        {"outer length past the end", hex("30ff") + kReply.mid(2)},
        {"long form length of five bytes", hex("3085000000002b") + kReply.mid(2)},
        {"not a sequence", hex("31") + kReply.mid(1)},
        {"community not a string", QByteArray(kReply).replace(5, 1, "\x02")},
        {"request id not an integer", QByteArray(kReply).replace(15, 1, "\x04")},
        {"request id of nine bytes", hex("3033020101" "0406" "7075626c6963" "a226" "0209010203040506070809" "020100"
                                         "020100" "3013" "3011" "0608" "2b06010201010300" "4305" "0080000000")},
        {"no varbind", hex("3018020101" "0406" "7075626c6963" "a20b" "020107" "020100" "020100" "3000")},
        {"OID not starting 1.3", hex("302b020101" "0406" "7075626c6963" "a21e" "020107" "020100" "020100" "3013"
                                     "3011" "0608" "2c06010201010300" "4305" "0080000000")},
        {"empty OID", hex("3023020101" "0406" "7075626c6963" "a216" "020107" "020100" "020100" "300b" "3009" "0600"
                          "4305" "0080000000")},
        {"value missing", hex("3024020101" "0406" "7075626c6963" "a217" "020107" "020100" "020100" "300c" "300a"
                              "0608" "2b06010201010300")},
        {"value length past its varbind", hex("302b020101" "0406" "7075626c6963" "a21e" "020107" "020100" "020100"
                                              "3013" "3011" "0608" "2b06010201010300" "4306" "0080000000")},
        {"high tag number form", hex("302b020101" "0406" "7075626c6963" "a21e" "020107" "020100" "020100" "3013"
                                     "3011" "0608" "2b06010201010300" "5f05" "0080000000")},
        {"PDU of universal class", QByteArray(kReply).replace(13, 1, "\x30")},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(read(c.bytes)) << c.name;
}

TEST(SnmpResponse, NumbersFollowEachTypesSign)
{
    struct Case
    {
        uint8_t tag;
        const char *content;
        std::optional<int64_t> number;
    };
    // INTEGER is read as signed two's complement of up to 8 bytes, so the 9-byte
    // "000000000000000001" and the empty content are refused. TimeTicks, Counter32 and Gauge32 are
    // read unsigned, so 80000000 gives 2147483648 and fffe gives 65534. An unsigned content above
    // int64 is refused, while leading zeros before 7fff... are accepted. NULL, strings and the
    // exception tags 80 to 82 have no number.
    const Case cases[] = {
        {SNMP_TAG_INTEGER, "fffe", -2},
        {SNMP_TAG_INTEGER, "ff", -1},
        {SNMP_TAG_INTEGER, "00ff", 255},
        {SNMP_TAG_INTEGER, "7f", 127},
        {SNMP_TAG_INTEGER, "80", -128},
        {SNMP_TAG_INTEGER, "ff7fffffff", -2147483649LL},
        {SNMP_TAG_INTEGER, "8000000000000000", std::numeric_limits<int64_t>::min()},
        {SNMP_TAG_INTEGER, "000000000000000001", std::nullopt},
        {SNMP_TAG_INTEGER, "", std::nullopt},
        {SNMP_TAG_TIMETICKS, "0080000000", 2147483648LL},
        {SNMP_TAG_TIMETICKS, "80000000", 2147483648LL},
        {SNMP_TAG_COUNTER32, "00ffffffff", 4294967295LL},
        {SNMP_TAG_GAUGE32, "fffe", 65534},
        {SNMP_TAG_GAUGE32, "00", 0},
        {SNMP_TAG_GAUGE32, "", std::nullopt},
        {SNMP_TAG_COUNTER32, "ffffffffffffffff", std::nullopt},
        {SNMP_TAG_COUNTER32, "00007fffffffffffffff", std::numeric_limits<int64_t>::max()},
        {SNMP_TAG_NULL, "", std::nullopt},
        {SNMP_TAG_OCTET_STRING, "31", std::nullopt},
        {0x80, "", std::nullopt}, // noSuchObject
        {0x81, "", std::nullopt}, // noSuchInstance
        {0x82, "", std::nullopt}, // endOfMibView
    };
    for (const Case &c : cases) {
        CInfoSnmp info;
        info.tag = c.tag;
        info.value = hex(c.content);
        EXPECT_EQ(info.Number(), c.number) << int(c.tag) << " " << c.content;
    }
}

TEST(SnmpResponse, TextIsAStringsBytesWithinTheLimit)
{
    // `Text` returns a string's bytes cut to the limit. A limit of 0 or below gives an empty text,
    // and so does any tag other than OCTET STRING.
    CInfoSnmp info;
    info.tag = SNMP_TAG_OCTET_STRING;
    info.value = "Tervalon";
    EXPECT_EQ(info.Text(4), "Terv");
    EXPECT_EQ(info.Text(100), "Tervalon");
    EXPECT_EQ(info.Text(0), "");
    EXPECT_EQ(info.Text(-1), "");
    info.tag = SNMP_TAG_INTEGER;
    EXPECT_EQ(info.Text(100), "");
}

} // namespace
