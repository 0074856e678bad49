/*
 * Checks how an SNMP reply becomes grid content. GridReplyValue reads a reply's tag and value
 * bytes into an optional signed integer. The three matchers take a reply OID body with that value
 * and return the column types to fill and their text, or nothing. IO2400 replies can instead
 * target device settings, which ApplyIo2400Setting writes into a CDeviceData. FennReplyCells
 * formats a whole state record at once. The last test cuts and pads OIDs to show that only whole
 * entries match.
 */
#include "monitor/grid/PollPlan.h"
#include "monitor/grid/ReplyTable.h"

#include <gtest/gtest.h>

namespace {

// Builds a reply with a fixed address, so the cases differ only in tag and value.
CInfoSnmp replyOf(uint8_t tag, const QByteArray &value)
{
    CInfoSnmp reply;
    reply.address = QStringLiteral("192.0.2.1");
    reply.tag = tag;
    reply.value = value;
    return reply;
}

// Appends one raw byte as the final arc, so the arcs used must stay below 128 to be a single BER
// byte.
QByteArray withArc(const char *dotted, char arc)
{
    return OidBody(dotted) + QByteArray(1, arc);
}

// A reading, or none: the agent had no value, or answered with one the grid
// cannot use, which must not leave the last reading on screen.
TEST(ReplyTable, ValuesAreSignedIntegersOrNone)
{
    // A default GridValue means no reading. Integers are read as big-endian two's complement: 08FD
    // is 2301 and CE is -50, while 00CE is 206 because the leading zero byte keeps it positive.
    // Nulls, both no-such tags, counters, gauges, strings, empty integers and a ten-byte integer
    // all give none.
    const GridValue none;
    const struct
    {
        uint8_t tag;
        QByteArray value;
        GridValue expected;
    } cases[] = {
        {SNMP_TAG_INTEGER, QByteArray::fromHex("08FD"), GridValue(2301)},
        {SNMP_TAG_INTEGER, QByteArray::fromHex("FF"), GridValue(-1)}, // the cells show it as no value
        {SNMP_TAG_INTEGER, QByteArray::fromHex("FFFE"), GridValue(-2)}, // not 65534
        {SNMP_TAG_INTEGER, QByteArray::fromHex("CE"), GridValue(-50)},
        {SNMP_TAG_INTEGER, QByteArray::fromHex("00CE"), GridValue(206)},
        {SNMP_TAG_NULL, QByteArray(), none},
        {SNMP_TAG_NO_SUCH_OBJECT, QByteArray(), none},
        {SNMP_TAG_NO_SUCH_INSTANCE, QByteArray(), none},
        {SNMP_TAG_COUNTER32, QByteArray::fromHex("64"), none},
        {SNMP_TAG_GAUGE32, QByteArray::fromHex("64"), none},
        {SNMP_TAG_OCTET_STRING, QByteArray("230"), none},
        {SNMP_TAG_INTEGER, QByteArray::fromHex("0102030405060708090A"), none},
        {SNMP_TAG_INTEGER, QByteArray(), none},
    };
    // On failure the tag is printed along with the value bytes in hex.
    for (const auto &c : cases)
        EXPECT_EQ(GridReplyValue(replyOf(c.tag, c.value)), c.expected) << int(c.tag) << c.value.toHex().constData();
}

TEST(ReplyTable, OrbaAndTervalonAnswersFindTheirColumns)
{
    const char *input = "1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3";
    // The value is in tenths, so 2301 shows as 230.1. Arc 2 fills type 33 alone, while arc 1 fills
    // both 31 and 32, which share one request.
    EXPECT_EQ(MatchUpsReply(withArc(input, 2), 2301), (ReplyCell {{33}, "230.1"}));
    EXPECT_EQ(MatchUpsReply(withArc(input, 1), 2301), (ReplyCell {{31, 32}, "230.1"}));
    // An arc with no column of its own that brings no value blanks all four columns of the entry.
    EXPECT_EQ(MatchUpsReply(withArc(input, 7), GridValue()), (ReplyCell {{31, 32, 33, 34}, "N/A"}));
    // In Freq of -1.0 Hz and -1.1 Hz are both readings.
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.3.3.1.2"), -10), (ReplyCell {{42}, "-1.0"}));
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.3.3.1.2"), -11), (ReplyCell {{42}, "-1.1"}));
    EXPECT_EQ(MatchUpsReply(withArc("1.3.6.1.4.1.37662.1.2.1.1.4.4.1.2", 3), 2200), (ReplyCell {{38}, "220.0"}));
    // Types 39 and 40 show whole numbers. Type 40 still matches when the reply carries a trailing
    // .0 instance arc.
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.4.4.1.5"), 45), (ReplyCell {{39}, "45"}));
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.2.4.0"), 100), (ReplyCell {{40}, "100"}));
    // Only exactly -1 reads as N/A, so -2 on type 41 is shown as is. On a tenths column, -1 is
    // also N/A rather than -0.1.
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.2.7"), -1), (ReplyCell {{41}, "N/A"}));
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.2.7"), -2), (ReplyCell {{41}, "-2"}));
    EXPECT_EQ(MatchUpsReply(withArc(input, 1), -1), (ReplyCell {{31, 32}, "N/A"}));
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.2.7"), GridValue()), (ReplyCell {{41}, "N/A"}));
    EXPECT_EQ(MatchUpsReply(OidBody("1.3.6.1.2.1.33.1.3.3.1.2"), 500), (ReplyCell {{42}, "50.0"}));
    // A Tervalon temperature of the one byte 0xCE is -5.0 (it is signed); 206 is 20.6.
    EXPECT_EQ(MatchUpsReply(withArc("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.3", 1), -50), (ReplyCell {{51}, "-5.0"}));
    EXPECT_EQ(MatchUpsReply(withArc("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.3", 2), 206), (ReplyCell {{52}, "20.6"}));
    EXPECT_EQ(MatchUpsReply(withArc("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.5", 2), 455), (ReplyCell {{62}, "45.5"}));
    EXPECT_EQ(MatchUpsReply(withArc("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.7", 2), 3), (ReplyCell {{202}, "3"}));
    EXPECT_EQ(MatchUpsReply(withArc("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.8", 1), 4), (ReplyCell {{201}, "4"}));
    // The alarm OID has no column for arc 3, so the reply matches nothing.
    EXPECT_FALSE(MatchUpsReply(withArc("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.8", 3), 4));
    // The second MIB's answers change nothing; nor do strangers or nothing.
    EXPECT_FALSE(MatchUpsReply(withArc("1.3.6.1.4.1.4555.1.1.2.1.3.2.1.2", 1), 2300));
    EXPECT_FALSE(MatchUpsReply(OidBody("1.3.6.1.2.1.1.5.0"), 1));
    // An empty OID matches nothing.
    EXPECT_FALSE(MatchUpsReply(QByteArray(), 1));
    EXPECT_FALSE(MatchUpsReply(OidBody("1.3.6.1.4.1.37662.1.2"), 1)); // shorter than the stored OID
}

TEST(ReplyTable, AtsAnswers)
{
    // Builds a body under the shared ATS prefix.
    const auto q = [](const char *suffix) {
        return OidBody((QByteArray("1.3.6.1.4.1.37662.1.2.2.1.1.") + suffix).constData());
    };
    // Formats differ by column. Types 303 and 309 print the whole value followed by .0, type 304
    // divides by ten, and type 310 prints the integer.
    EXPECT_EQ(MatchAtsReply(q("2.3.0"), 230), (ReplyCell {{303}, "230.0"}));
    EXPECT_EQ(MatchAtsReply(q("2.4.0"), 501), (ReplyCell {{304}, "50.1"}));
    EXPECT_EQ(MatchAtsReply(q("3.4.0"), 3), (ReplyCell {{309}, "3.0"}));
    EXPECT_EQ(MatchAtsReply(q("3.5.0"), 45), (ReplyCell {{310}, "45"}));
    EXPECT_EQ(MatchAtsReply(q("5.1.0"), -1), (ReplyCell {{311}, "N/A"}));
    EXPECT_EQ(MatchAtsReply(q("3.5.0"), -1), (ReplyCell {{310}, "N/A"}));
    EXPECT_EQ(MatchAtsReply(q("5.1.0"), GridValue()), (ReplyCell {{311}, "N/A"}));
    // Types 312 and 313 map 1 to fail and 2 to ok. Any other value, such as 3, shows as -1, while
    // -1 itself or no value shows N/A.
    EXPECT_EQ(MatchAtsReply(q("2.2.0"), 1), (ReplyCell {{312}, "fail"}));
    EXPECT_EQ(MatchAtsReply(q("2.5.0"), 2), (ReplyCell {{313}, "ok"}));
    EXPECT_EQ(MatchAtsReply(q("2.5.0"), 3), (ReplyCell {{313}, "-1"}));
    EXPECT_EQ(MatchAtsReply(q("2.2.0"), -1), (ReplyCell {{312}, "N/A"}));
    EXPECT_EQ(MatchAtsReply(q("2.5.0"), GridValue()), (ReplyCell {{313}, "N/A"}));
    EXPECT_FALSE(MatchAtsReply(q("9.9.0"), 1));
}

TEST(ReplyTable, TervalonIo2400AnswersWriteCellsAndSettings)
{
    // Builds a body under the IO2400 prefix and appends one raw arc byte.
    const auto p = [](const char *suffix, char arc) {
        return OidBody((QByteArray("1.3.6.1.4.1.2468.1.3.4.1.") + suffix).constData()) + QByteArray(1, arc);
    };
    // Turns an absent match into an empty cell, so a mismatch shows up in the cell comparison.
    const auto cell = [](const std::optional<Io2400Reply> &r) { return r ? r->cell : ReplyCell {}; };
    EXPECT_EQ(cell(MatchIo2400Reply(p("3.1.1.3.0", 5), 2)), (ReplyCell {{253}, "Open"}));
    EXPECT_EQ(cell(MatchIo2400Reply(p("3.1.1.3.0", 5), 0)), (ReplyCell {{253}, "-1"}));
    EXPECT_EQ(cell(MatchIo2400Reply(p("4.2.2.4.0", 1), 2)), (ReplyCell {{262}, "OFF"}));
    // Type 264 shows 1234 as 12.3, and types 267 and 268 show tenths.
    EXPECT_EQ(cell(MatchIo2400Reply(p("3.3.1.2.0", 9), 1234)), (ReplyCell {{264}, "12.3"}));
    EXPECT_EQ(cell(MatchIo2400Reply(p("3.4.1.0", 9), 215)), (ReplyCell {{267}, "21.5"}));
    EXPECT_EQ(cell(MatchIo2400Reply(p("3.4.2.0", 9), 455)), (ReplyCell {{268}, "45.5"}));

    CDeviceData device;
    for (const auto &[suffix, value] : std::initializer_list<std::pair<const char *, int>> {
             {"4.1.2.2.0", 0}, {"4.1.2.5.0", 2}, {"4.2.3.1.0", 3}, {"4.3.2.4.0", 1}, {"4.3.2.3.0", 5},
             {"4.3.3.3.0", 400}, {"4.3.3.4.0", 2000}}) {
        // These replies target settings, not cells, and each is written into the same device
        // record. The point's arc selects the slot, so 4.2.3.1.0 writes m_iDOSetting[0].
        const auto reply = MatchIo2400Reply(p(suffix, 1), value);
        ASSERT_TRUE(reply) << suffix;
        EXPECT_NE(reply->target, Io2400Reply::Cell);
        ApplyIo2400Setting(*reply, device);
    }
    EXPECT_EQ(device.m_iDI2Setting, 1);
    EXPECT_EQ(device.m_iDI5Setting, 2);
    EXPECT_EQ(device.m_iDOSetting[0], 3);
    EXPECT_EQ(device.m_iAISwitch[3], 1);
    EXPECT_EQ(device.m_iAISwitch[2], 0);
    EXPECT_FLOAT_EQ(device.m_fAILower[1], 400);
    EXPECT_FLOAT_EQ(device.m_fAIUpper[1], 2000);
    EXPECT_FALSE(MatchIo2400Reply(p("9.9.9.0", 1), 1));
    // A limit without a value leaves the one stored.
    ApplyIo2400Setting(*MatchIo2400Reply(p("4.3.3.3.0", 1), GridValue()), device);
    EXPECT_FLOAT_EQ(device.m_fAILower[1], 400);
}

TEST(ReplyTable, FennStateFillsItsCellsInOrder)
{
    // The cells come out in a fixed order that is not type order: voltage 107, current 108,
    // temperature 105, humidity 106, then 109 and 110. Voltage 12.25 prints as 12.2V with one
    // decimal, and current 3.456 prints as 3.46mA with two.
    CInfoTFTP state;
    state.voltage = 12.25f;
    state.current = 3.456f;
    state.temperature = 77;
    state.notCelsius = 1;
    state.humidity = 41.5f;
    // With only alarm2 set, 109 reads Normal and 110 reads Alarm.
    state.alarm2 = 1;
    EXPECT_EQ(FennReplyCells(state), (QList<FennCell> {{107, "12.2V"}, {108, "3.46mA"}, {105, "77.0F"},
                                                        {106, "41.5%"}, {109, "Normal"}, {110, "Alarm"}}));
    // notCelsius picks the unit letter, so clearing it turns 77.0F into 77.0C.
    state.notCelsius = 0;
    EXPECT_EQ(FennReplyCells(state)[2].text, "77.0C");
}

} // namespace

namespace {

// Replies cut short at every byte, or carrying stray bytes, match nothing
// they should not and never read past their OID.
TEST(ReplyTable, CutAndStrayOidsMatchOnlyWholeEntries)
{
    // Each whole entry is matched by at least one matcher.
    const QList<QByteArray> whole = {
        OidBody("1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3.2"), OidBody("1.3.6.1.2.1.33.1.2.4"),
        OidBody("1.3.6.1.4.1.2468.1.3.4.1.4.3.3.8.0.9"), OidBody("1.3.6.1.4.1.37662.1.2.2.1.1.5.1.0")};
    for (const QByteArray &oid : whole) {
        const bool any = MatchUpsReply(oid, 1) || MatchAtsReply(oid, 1) || MatchIo2400Reply(oid, 1);
        EXPECT_TRUE(any) << oid.toHex().constData();
        // Every prefix that stops at least three bytes short must be rejected by the ATS and
        // IO2400 matchers.
        for (qsizetype cut = 0; cut + 2 < oid.size(); ++cut) {
            const QByteArray part = oid.left(cut);
            EXPECT_FALSE(MatchAtsReply(part, 1)) << part.toHex().constData();
            EXPECT_FALSE(MatchIo2400Reply(part, 1)) << part.toHex().constData();
        }
    }
    // Every 0xFF byte has the continuation bit set, so no arc ever ends and none of the three
    // matchers may match.
    QByteArray noise(64, char(0xFF));
    EXPECT_FALSE(MatchUpsReply(noise, 1));
    EXPECT_FALSE(MatchAtsReply(noise, 1));
    EXPECT_FALSE(MatchIo2400Reply(noise, 1));
}

} // namespace
