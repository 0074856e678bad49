/*
 * Checks the poll plan, which maps column types to what is asked of a device. OidBody turns dotted
 * OID text into BER content bytes, and the per-family functions give each column type its request,
 * its OID list or its single OID. Expected values are built either by OidBody itself or from hex
 * written by hand. Comparing the two catches an encoding slip separately from a table slip. The
 * stored body lengths are pinned as well.
 */
#include "monitor/grid/PollPlan.h"

#include <gtest/gtest.h>

namespace {

// Removes the spaces before QByteArray::fromHex, so expected bytes can be written grouped like a
// dump.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Bytes worked out by hand from the OIDs (base-128 arcs after "1.3").
TEST(PollPlan, OidBodiesAreTheBerOfTheArcsAfterOneThree)
{
    // After the first two arcs are folded into one byte, each arc is written base-128, with the
    // high bit set on every byte except its last. Any arc above 127 therefore takes more than one
    // byte.
    EXPECT_EQ(OidBody("1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3"), hex("06 01 04 01 82 A6 1E 01 02 01 01 03 03 01 03"));
    EXPECT_EQ(OidBody("1.3.6.1.2.1.33.1.4.4.1.5"), hex("06 01 02 01 21 01 04 04 01 05"));
    EXPECT_EQ(OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.3"), hex("06 01 04 01 93 24 01 03 01 01 03 02 01 03"));
    EXPECT_EQ(OidBody("1.3.6.1.4.1.4555.1.1.2.1.4.2"), hex("06 01 04 01 A3 4B 01 01 02 01 04 02"));
    // An OID that does not start with 1.3, or has a non-numeric arc, gives an empty body rather
    // than partial bytes.
    EXPECT_TRUE(OidBody("2.5.4").isEmpty());
    EXPECT_TRUE(OidBody("1.3.x").isEmpty());
}

TEST(PollPlan, OrbaAndTervalonColumnsAskTheirOidWithTheirArc)
{
    const QByteArray input = hex("06 01 04 01 82 A6 1E 01 02 01 01 03 03 01 03");
    // output and the two alarm bodies are shared by several types, so those types ask the same OID
    // and differ only in the arc.
    const QByteArray output = OidBody("1.3.6.1.4.1.37662.1.2.1.1.4.4.1.2");
    const QByteArray alarmA = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.7");
    const QByteArray alarmB = OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.8");
    const struct
    {
        int type;
        // A request holds the body, a flag and an arc. Where the OID is asked as it stands, the
        // flag is false and the arc is 0.
        PollRequest request;
    } cases[] = {
        {31, {input, true, 1}},  {32, {input, true, 1}},  {33, {input, true, 2}},  {34, {input, true, 3}},
        {35, {output, true, 1}}, {36, {output, true, 1}}, {37, {output, true, 2}}, {38, {output, true, 3}},
        {39, {OidBody("1.3.6.1.2.1.33.1.4.4.1.5"), false, 0}},
        {40, {OidBody("1.3.6.1.2.1.33.1.2.4"), false, 0}},
        {41, {OidBody("1.3.6.1.2.1.33.1.2.7"), false, 0}},
        {42, {OidBody("1.3.6.1.2.1.33.1.3.3.1.2"), false, 0}},
        {51, {OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.3"), true, 1}},
        {52, {OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.3"), true, 2}},
        {61, {OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.5"), true, 1}},
        {62, {OidBody("1.3.6.1.4.1.2468.1.3.1.1.3.2.1.5"), true, 2}},
        {200, {alarmA, true, 1}}, {201, {alarmB, true, 1}}, {202, {alarmA, true, 2}}, {203, {alarmB, true, 2}},
        {68, {OidBody("1.3.6.1.4.1.4555.1.1.2.1.3.2.1.2"), true, 3}},
        {71, {OidBody("1.3.6.1.4.1.4555.1.1.2.1.4.2"), true, 2}},
        {73, {OidBody("1.3.6.1.4.1.4555.1.1.2.1.2.4"), false, 0}},
    };
    // Each listed type yields exactly one request, and the type is printed when it fails.
    for (const auto &c : cases)
        EXPECT_EQ(UpsColumnRequests(c.type), QList<PollRequest> {c.request}) << c.type;
    // Types with no poll entry yield an empty list, not a default request.
    for (int type : {1, 2, 3, 4, 30, 43, 100, 105})
        EXPECT_TRUE(UpsColumnRequests(type).isEmpty()) << type;
}

TEST(PollPlan, OidLengthsAreTheStoredOnes)
{
    const struct
    {
        int type;
        int length;
    } lengths[] = {{31, 15}, {35, 15}, {39, 10}, {40, 8}, {41, 8}, {42, 10}, {51, 14},
                   {61, 14}, {200, 14}, {65, 14}, {69, 12}, {73, 12}};
    // The lengths are of the body alone and never include the arc a request adds. Types 65 and 69
    // are checked only here.
    for (const auto &l : lengths)
        EXPECT_EQ(UpsColumnRequests(l.type).front().oid.size(), l.length) << l.type;
}

TEST(PollPlan, TervalonIo2400ColumnsAskTheirPointsInOrder)
{
    // Builds a body under the shared IO2400 prefix from the arcs that follow it.
    const auto p = [](const char *suffix) {
        return OidBody((QByteArray("1.3.6.1.4.1.2468.1.3.4.1.") + suffix).constData());
    };
    // The order of the list is part of the contract. Type 251 asks two points, 264 asks four and
    // 267 asks one.
    EXPECT_EQ(Io2400ColumnOids(251), (QList<QByteArray> {p("3.1.1.1.0"), p("4.1.2.1.0")}));
    EXPECT_EQ(Io2400ColumnOids(251).front(), hex("06 01 04 01 93 24 01 03 04 01 03 01 01 01 00"));
    EXPECT_EQ(Io2400ColumnOids(258), (QList<QByteArray> {p("3.1.1.8.0"), p("4.1.2.8.0")}));
    EXPECT_EQ(Io2400ColumnOids(261), (QList<QByteArray> {p("4.2.2.3.0"), p("4.2.3.3.0")}));
    EXPECT_EQ(Io2400ColumnOids(264),
              (QList<QByteArray> {p("3.3.1.2.0"), p("4.3.2.2.0"), p("4.3.3.3.0"), p("4.3.3.4.0")}));
    EXPECT_EQ(Io2400ColumnOids(267), QList<QByteArray> {p("3.4.1.0")});
    // Suffixes differ in arc count, so type 268's body is 14 bytes and type 263's is 15.
    EXPECT_EQ(Io2400ColumnOids(268).front().size(), 14);
    EXPECT_EQ(Io2400ColumnOids(263).front().size(), 15);
    EXPECT_TRUE(Io2400ColumnOids(9).isEmpty());
}

TEST(PollPlan, AtsColumnsAskOneOidEach)
{
    EXPECT_EQ(AtsColumnOid(303), hex("06 01 04 01 82 A6 1E 01 02 02 01 01 02 03 00"));
    EXPECT_EQ(AtsColumnOid(311), OidBody("1.3.6.1.4.1.37662.1.2.2.1.1.5.1.0"));
    EXPECT_EQ(AtsColumnOid(312), OidBody("1.3.6.1.4.1.37662.1.2.2.1.1.2.2.0"));
    EXPECT_EQ(AtsColumnOid(313), OidBody("1.3.6.1.4.1.37662.1.2.2.1.1.2.5.0"));
    // AtsColumnOid returns an empty result for type 302 and for type 4, which is not an ATS type.
    EXPECT_FALSE(AtsColumnOid(302));
    EXPECT_FALSE(AtsColumnOid(4));
}

} // namespace
