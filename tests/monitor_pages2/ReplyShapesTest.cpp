// Replies of every type and length to every OID the two Tervalon pages ask
// for: nothing but a short INTEGER is ever shown, and only in the asking
// page's own cells.
#include "fuzz/TervalonPagesFuzzEntries.h"
#include "monitor/pages/Tervalon2Readings.h"
#include "monitor/pages/TervalonProSensorReadings.h"

#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Mixes the tags the pages read with ones they must refuse, among them 0x80 and 0x81, the
// noSuchObject and noSuchInstance tags, and 0xFF.
const uint8_t kTags[] = {SNMP_TAG_INTEGER, SNMP_TAG_OCTET_STRING, SNMP_TAG_NULL, SNMP_TAG_COUNTER32, SNMP_TAG_GAUGE32,
                         SNMP_TAG_TIMETICKS, 0x06, 0x40, 0x46, 0x80, 0x81, 0x82, 0xFF};

// Contents of 0 to 9 bytes, and a few far longer.
QList<QByteArray> contents()
{
    // Each length from 0 to 9 comes in three fillers: 0xFF and 0x80 set the sign bit and 0x01 does
    // not, so negative, positive and overlong INTEGERs all occur; 31, 99, 100 and 400 bytes sit
    // around the text and value limits.
    QList<QByteArray> all;
    for (int n = 0; n <= 9; ++n) {
        all.append(QByteArray(n, '\xFF'));
        all.append(QByteArray(n, '\x80'));
        all.append(QByteArray(n, '\x01'));
    }
    all.append(QByteArray(31, 'A'));
    all.append(QByteArray(99, '\x7F'));
    all.append(QByteArray(100, '\x7F'));
    all.append(QByteArray(400, '\x00'));
    return all;
}

// The OID itself cut short, as asked, with arcs more, and too long.
QList<QByteArray> oidShapes(const QByteArray &asked)
{
    // n runs up to asked.size(), so the list holds every prefix from empty up to the asked OID
    // itself, then one more single-byte arc, a two-byte arc, and 60 extra bytes that pass the OID
    // length limit.
    QList<QByteArray> all;
    for (int n = 0; n <= asked.size(); ++n)
        all.append(asked.left(n));
    all.append(asked + '\x01');
    all.append(asked + QByteArray::fromHex("8101"));
    all.append(asked + QByteArray(60, '\x05'));
    return all;
}

CInfoSnmp reply(const QByteArray &oid, uint8_t tag, const QByteArray &value)
{
    CInfoSnmp info;
    info.address = QStringLiteral("127.0.0.2");
    info.oid = oid;
    info.tag = tag;
    info.value = value;
    return info;
}

} // namespace

TEST(ReplyShapes, TervalonIIShowsOnlyShortIntegersInItsCells)
{
    // One readings object takes every reply, so state left by an earlier one, such as the unit or
    // which object the output cell shows, stays in play for the next.
    Tervalon2Readings readings;
    for (const Tervalon2Readings::Entry &entry : Tervalon2Readings::Entries()) {
        for (const QByteArray &oid : oidShapes(entry.oid)) {
            for (uint8_t tag : kTags) {
                for (const QByteArray &value : contents()) {
                    const std::optional<PageCell> cell = readings.Apply(reply(oid, tag, value));
                    if (!cell)
                        continue;
                    EXPECT_EQ(SNMP_TAG_INTEGER, tag);
                    EXPECT_LE(value.size(), 4);
                    EXPECT_LT(oid.size(), 60);
                    EXPECT_FALSE(cell->text.isEmpty());
                }
            }
        }
    }
}

TEST(ReplyShapes, TervalonProShowsOnlyShortIntegersOfTheShownUnit)
{
    using Readings = TervalonProSensorReadings;
    const auto &cells = Readings::Cells();
    // Each unit is fed the poll of the next one, (unit + 1) % 3, so unit 2 gets unit 0's requests
    // and every index but the unit flag's belongs to another unit.
    for (int unit = 0; unit < 3; ++unit) {
        Readings readings;
        readings.SetUnit(unit);
        for (const auto &burst : Readings::PollBursts((unit + 1) % 3)) {
            for (const Readings::Request &request : burst) {
                const bool otherUnitsIndex = request.oid != Readings::StoredOid(Readings::Entry::Unit);
                for (const QByteArray &oid : oidShapes(request.oid + char(request.index))) {
                    for (uint8_t tag : kTags) {
                        for (const QByteArray &value : contents()) {
                            const QList<Readings::Cell> shown = readings.Apply(reply(oid, tag, value), {});
                            for (const Readings::Cell &cell : shown) {
                                EXPECT_EQ(SNMP_TAG_INTEGER, tag);
                                EXPECT_LE(value.size(), 4);
                                EXPECT_NE(cells.end(), std::find(cells.begin(), cells.end(), cell.id));
                            }
                            // Another unit's index never reaches this unit's cells.
                            if (otherUnitsIndex && oid.size() == request.oid.size() + 1) {
                                EXPECT_TRUE(shown.isEmpty()) << unit << " " << oid.toHex().constData();
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(ReplyShapes, FuzzReplay)
{
    const std::vector<QByteArray> corpus = fuzzreplay::seeds(QStringLiteral("tervalon_page_reply"));
    // An empty corpus would let the replay pass without running a single input.
    ASSERT_FALSE(corpus.empty());
    fuzzreplay::replay(corpus, FuzzTervalonPageReply,
                       {.noiseMaxSize = 120, .alphabet = QByteArray("\x00\x01\x02\x04\x05\x43\x41\x7F\x80\xFF", 10)});
}
