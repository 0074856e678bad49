/*
 * Tests GetLatestTrapSeverity, which derives one address's status from the unacknowledged lines of
 * the current trap-log period. Also tests StatusForEvent, which maps an event kind straight to a
 * status. The cases write event lines through TrapLogWorld, each in a new period. They cover alarm
 * raises and clears per source, one-shot events, link and trap-table losses, and lines skipped for
 * their values. Further tests cover period boundaries, acknowledgement, a log removed and written
 * again, and how addresses match.
 */
#include "TrapLogWorld.h"

#include "engine/StatusDerivation.h"
#include "engine/TrapTables.h"

#include <QFile>
#include <vector>

namespace {

const QString kUps = QStringLiteral("127.0.0.2");

struct Line {
    // Fields are initialised in this order, so {2, 3, 3, 4} is source 2, kind 3, code 3, severity
    // 4, with trap type 6 unless given.
    int source, kind, code, severity, trapType = 6;
    QString message = QStringLiteral("event");
};

// A fault of a table family and a recovery that shares its pair number.
std::pair<int, int> faultAndRecovery(int source)
{
    // Scans codes 1 to 97 for a fault entry with a nonzero pair, then for a non-fault entry of
    // another code with the same pair. It returns {-1, -1} when the table has none, which the
    // ASSERT_GT checks below catch.
    for (int fault = 1; fault < 98; ++fault) {
        const TrapTableEntry *f = FindTrapTableEntry(source, fault);
        if (!f || !f->bFault || f->nPair == 0)
            continue;
        for (int recovery = 1; recovery < 98; ++recovery) {
            const TrapTableEntry *r = FindTrapTableEntry(source, recovery);
            if (r && !r->bFault && r->nPair == f->nPair && recovery != fault)
                return {fault, recovery};
        }
    }
    return {-1, -1};
}

struct Case {
    const char *name;
    std::vector<Line> lines;
    uint8_t expected;
};

class StatusDerivationTest : public TrapLogWorld
{
protected:
    void write(const std::vector<Line> &lines, const QString &address = kUps)
    {
        for (const Line &l : lines)
            append(record(address, l.source, l.kind, l.code, l.severity, l.trapType, l.message));
    }
};

TEST_F(StatusDerivationTest, RulesOfTheCurrentPeriod)
{
    // The table codes are looked up rather than written in, so the cases name no particular table
    // entry.
    const auto [fault4, recovery4] = faultAndRecovery(kTrapSourceTervalon);
    const auto [fault7, recovery7] = faultAndRecovery(kTrapSourceTervalonIo);
    ASSERT_GT(fault4, 0);
    ASSERT_GT(fault7, 0);
    // A generic (source 3) recovery below 13 ends the fault of code + 1: recovery 4 ends fault 5
    // and leaves 3, while recovery 6 would end 7 and leaves 5. From 13 to 18 a recovery ends code
    // - 1, so 14 ends 13. A link loss (code 98) sets 2 over the Information 3 left by a cleared
    // alarm, but an alarm still raised at 5 outranks it.
    const std::vector<Case> cases = {
        {"nothing logged", {}, 0},
        {"UPS alarm raised", {{2, 3, 3, 4}}, 4},
        {"UPS alarm cleared leaves Information", {{2, 3, 3, 4}, {2, 4, 3, 3}}, 3},
        {"UPS on battery lifts the result", {{2, 1, 0, 5}}, 5},
        {"UPS selftest", {{2, 2, 0, 3}}, 3},
        {"recovery of alarm 2 sets Information after a Critical one-shot", {{2, 1, 0, 5}, {2, 4, 2, 3}}, 3},
        {"an alarm still raised lifts it again", {{2, 1, 0, 5}, {2, 3, 5, 5}, {2, 4, 6, 3}}, 5},
        {"link lost", {{2, 3, 98, 2}}, 2},
        {"link regained leaves no Information", {{2, 3, 98, 2}, {2, 4, 98, 0}}, 0},
        {"trap table lost then restored", {{2, 3, 99, 1}, {2, 4, 99, 0}}, 0},
        {"link lost after a cleared alarm shows Disconnect", {{2, 3, 3, 4}, {2, 4, 3, 3}, {2, 3, 98, 2}}, 2},
        {"link lost after the recovery of alarm 2", {{2, 3, 2, 4}, {2, 4, 2, 3}, {2, 3, 98, 2}}, 2},
        {"link lost after a cleared table-family alarm",
         {{4, 3, fault4, 5}, {4, 4, recovery4, 3}, {2, 3, 98, 2}}, 2},
        {"link lost after a one-shot event", {{2, 1, 0, 5}, {2, 3, 98, 2}}, 2},
        {"an alarm still raised above Disconnect outranks the lost link",
         {{2, 3, 3, 4}, {2, 4, 3, 3}, {3, 3, 5, 5}, {2, 3, 98, 2}}, 5},
        {"link regained after a cleared alarm leaves Information",
         {{2, 3, 3, 4}, {2, 4, 3, 3}, {2, 3, 98, 2}, {2, 4, 98, 0}}, 3},
        {"poller event of another trap type is not used", {{2, 3, 98, 2, 10}}, 0},
        {"generic fault", {{3, 3, 5, 5}}, 5},
        {"generic recovery below 13 ends code + 1", {{3, 3, 5, 5}, {3, 4, 4, 3}}, 3},
        {"generic recovery 13 to 18 ends code - 1", {{3, 3, 13, 4}, {3, 4, 14, 3}}, 3},
        {"generic recovery of another fault", {{3, 3, 5, 5}, {3, 4, 6, 3}}, 5},
        {"table family fault", {{4, 3, fault4, 5}}, 5},
        {"table family recovery shares the pair", {{4, 3, fault4, 5}, {4, 4, recovery4, 3}}, 3},
        {"source 4: another kind leaves the state", {{4, 10, fault4, 5}}, 0},
        {"source 7: any other kind clears", {{7, 3, fault7, 5}, {7, 255, recovery7, 2}}, 3},
        {"code above 200 is skipped", {{4, 3, 201, 5}}, 0},
        {"message 0 is skipped", {{2, 3, 3, 5, 6, QStringLiteral("0")}}, 0},
        {"source of three digits is skipped", {{100, 3, 3, 5}}, 0},
        {"code of four digits is skipped", {{2, 3, 1000, 5}}, 0},
        {"source 9 is not used", {{9, 255, 0, 5}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a new period, so earlier cases' lines no longer count.
        newPeriod();
        write(c.lines);
        // An event at severity 5 for another address follows each case and must not change the
        // UPS's result.
        write({{2, 1, 0, 5}}, QStringLiteral("127.0.0.9")); // another device's event
        EXPECT_EQ(GetLatestTrapSeverity(kUps), c.expected);
    }
}

TEST_F(StatusDerivationTest, OnlyTheCurrentPeriodAndUnacknowledgedLinesCount)
{
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 0) << "no log";
    write({{2, 3, 3, 5}});
    // These lines precede any start-up record, so they belong to no period.
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 0) << "before the first start-up record";
    newPeriod();
    write({{2, 3, 3, 4}});
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 4);
    write({{2, 3, 7, 5}});
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 5) << "a line appended after the last query";

    const TrapSet critical = record(kUps, 2, 3, 7, 5);
    ASSERT_EQ(AcknowledgeTrapLog(critical), TrapLogAck::Acknowledged);
    // The acknowledged line is the severity-5 alarm with code 7; the code-3 line at 4 still
    // counts.
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 4) << "acknowledged line no longer counts";

    newPeriod();
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 0) << "earlier periods never count";
    write({{2, 3, 3, 3}});
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 3);

    // Removing the file takes the period's lines with it.
    ASSERT_TRUE(QFile::remove(TrapLogPath()));
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 0) << "log gone";
    // A start-up record with the same date and time opens the same period in the new file, and its
    // new lines are read rather than any earlier result.
    const TrapSet start = MakeStartUpRecord(g_strPeriodDate, g_strPeriodTime);
    AppendTrapLog(&start);
    write({{2, 3, 3, 4}});
    EXPECT_EQ(GetLatestTrapSeverity(kUps), 4) << "a new log of the same period is read afresh";
}

TEST_F(StatusDerivationTest, IpV6AddressesMatchInAnyForm)
{
    newPeriod();
    write({{2, 3, 3, 5}}, QStringLiteral("FD00::2"));
    // IPv6 addresses match by value, so case, leading zeros and where :: falls do not matter;
    // FD00::3 is another address and gets 0.
    EXPECT_EQ(GetLatestTrapSeverity(QStringLiteral("fd00:0:0::0002")), 5);
    EXPECT_EQ(GetLatestTrapSeverity(QStringLiteral("FD00::3")), 0);
    newPeriod();
    write({{2, 3, 3, 5}}, QStringLiteral("127.0.0.2"));
    // Neither a padded octet nor the IPv4-mapped IPv6 form finds the line.
    EXPECT_EQ(GetLatestTrapSeverity(QStringLiteral("127.0.0.02")), 0) << "IPv4 texts compare exactly";
    EXPECT_EQ(GetLatestTrapSeverity(QStringLiteral("::ffff:127.0.0.2")), 0);
}

TEST(StatusForEventTest, KindsThreeToSevenCarryTheStatus)
{
    const QString nowhere = QStringLiteral("127.0.0.250");
    // The address has no lines, so each status comes from the kind alone.
    const std::vector<std::pair<int, uint8_t>> kinds = {{3, 2}, {4, 0}, {5, 3}, {6, 4}, {7, 5}};
    for (const auto &[kind, status] : kinds)
        EXPECT_EQ(StatusForEvent(nowhere, kind), status) << kind;
}

} // namespace
