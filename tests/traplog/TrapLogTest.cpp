/*
 * Tests the trap log against a file in LogFixture's folder, with the fixture's clock fixing every
 * timestamp. BeginTrapLogPeriod writes a start-up record and sets g_strPeriodDate and
 * g_strPeriodTime. AppendTrapLog adds one caret-separated UTF-16 line per TrapSet, and the readers
 * take the first start-up record matching those globals as the start of the current period. The
 * state queries and acknowledgements read only that period, so each test begins a period before
 * the lines meant to count. Lines appended before it belong to an older period. Acknowledgement
 * rewrites the last field of one line in place.
 */
#include "LogFixture.h"
#include "TrapEvent.h"

#include "engine/TrapEventIndex.h"
#include "engine/TrapHistory.h"
#include "engine/TrapLog.h"

namespace {

// The exact line BeginTrapLogPeriod writes at the fixture's starting time, 05/03/2026 07:08:09.
// The byte comparisons below expect it as the file's first line, so it must change with the
// fixture's clock.
const QString kStartUp = QStringLiteral("05/03/2026^07:08:09^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0");

QStringList periodLines()
{
    QStringList lines;
    // Collects the raw text of each current-period line, the period's own start-up record
    // included, so a fresh period yields one line.
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) { lines << line.text; });
    return lines;
}

using TrapLogTest = LogFixture;

TEST_F(TrapLogTest, DateTimeTextHasTwoDigitFieldsAndTheFullYear)
{
    EXPECT_EQ(GetDateTimeText(), "05/03/2026 07:08:09");
    // A three-digit year checks that the year is zero-padded to four digits.
    clock.now = QDateTime(QDate(987, 12, 31), QTime(23, 59, 0));
    EXPECT_EQ(GetDateTimeText(), "31/12/0987 23:59:00");
}

TEST_F(TrapLogTest, NewFileStartsWithTheMarkAndStartUpRecordOpensThePeriod)
{
    // On an absent file this call creates it; the expected bytes come from utf16File, which per
    // the test name opens with the mark before kStartUp.
    BeginTrapLogPeriod();
    EXPECT_EQ(g_strPeriodDate, "05/03/2026");
    EXPECT_EQ(g_strPeriodTime, "07:08:09");
    TrapSet r = event("10.0.0.5", 98, 3);
    r.m_strMessage = QStringLiteral("100% \u00e9vt %1");
    AppendTrapLog(&r);
    // The fields are written in this order: date, time, name, IP, message, severity, source, trap
    // type, kind, code, acknowledgement flag. event() gives severity 2, source 2, type 6 and kind
    // 3, and this call gives code 98, hence "^2^2^6^3^98^0". The % and é show the message is
    // stored as given, with no %1 substitution.
    EXPECT_EQ(bytesOf("kttrap.log"),
              utf16File({kStartUp, "05/03/2026^07:09:00^ups-1^10.0.0.5^100% \u00e9vt %1^2^2^6^3^98^0"}));
}

TEST_F(TrapLogTest, SeparatorsAndLineEndsInsideAFieldForgeNoFieldOrLine)
{
    BeginTrapLogPeriod();
    TrapSet r = event("10.0.0.5", 98, 3);
    r.m_strName = QStringLiteral("FAKE^10.9.9.9^Forged alarm");
    r.m_strMessage = QStringLiteral("lost\r\n05/03/2026^07:09:00^FAKE-DEV^10.9.9.9^x^0^2^6^3^98^0\n");
    AppendTrapLog(&r);
    // Each caret, CR and LF inside a field is written as a space, so the forged name stays one
    // field and "\r\n" becomes two spaces. The line keeps its eleven fields and no second line
    // appears.
    EXPECT_EQ(bytesOf("kttrap.log"),
              utf16File({kStartUp, "05/03/2026^07:09:00^FAKE 10.9.9.9 Forged alarm^10.0.0.5^lost  05/03/2026 07:09:00 "
                                   "FAKE-DEV 10.9.9.9 x 0 2 6 3 98 0 ^2^2^6^3^98^0"}));
}

TEST_F(TrapLogTest, ReadersSeeOnlyTheCurrentPeriod)
{
    // Nothing belongs to a period before this run wrote its start-up record.
    writeBytes("kttrap.log", utf16File({kStartUp, "05/03/2026^07:08:10^a^10.0.0.5^lost^2^2^6^3^98^0"}));
    // No period has been begun in this run, so the current period is empty. The link state is 3
    // (nothing known) even though the file holds a loss for 10.0.0.5.
    EXPECT_TRUE(periodLines().isEmpty());
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5"), 3);

    BeginTrapLogPeriod(); // same second: the first matching start-up record opens the period
    // The period runs from the file's existing kStartUp line, so it counts that record, the loss
    // line and the record just written.
    EXPECT_EQ(periodLines().size(), 3);
    clock.now = clock.now.addSecs(60);
    BeginTrapLogPeriod();
    // A minute later the new record at 07:09:09 matches only itself.
    EXPECT_EQ(periodLines(), QStringList{"05/03/2026^07:09:09^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0"});
    // The loss now lies in an earlier period and no longer sets the link state.
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5"), 3);

    int all = 0;
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &) { ++all; });
    // The whole log ignores periods: two original lines plus two start-up records.
    EXPECT_EQ(all, 4);
}

TEST_F(TrapLogTest, LinkAndTrapTableStatesFollowTheLastMatchingLine)
{
    // The link state comes from code 98 and the trap-table state from code 99. Each is 1 after a
    // kind-3 line, 2 after a kind-4 line, and 3 when no line of the period matches. The IPv6 case
    // shows these queries do not match FE80::1 to its expanded lower-case form.
    struct Case { const char *what; QList<TrapSet> lines; const char *address; int link; int table; };
    const QList<Case> cases = {
        {"nothing", {}, "10.0.0.5", 3, 3},
        {"lost", {event("10.0.0.5", 98, 3)}, "10.0.0.5", 1, 3},
        {"lost then regained", {event("10.0.0.5", 98, 3), event("10.0.0.5", 98, 4)}, "10.0.0.5", 2, 3},
        {"table lost", {event("10.0.0.5", 99, 3)}, "10.0.0.5", 3, 1},
        {"other device", {event("10.0.0.6", 98, 3)}, "10.0.0.5", 3, 3},
        {"IPv6 written otherwise", {event("FE80::1", 98, 3)}, "fe80:0:0:0:0:0:0:1", 3, 3},
    };
    for (const Case &c : cases) {
        // Each case starts with the file removed, so one case's lines cannot set the next case's
        // states.
        QFile::remove(path("kttrap.log"));
        BeginTrapLogPeriod();
        for (const TrapSet &line : c.lines)
            AppendTrapLog(&line);
        EXPECT_EQ(GetLinkStateFromTrapLog(c.address), c.link) << c.what;
        EXPECT_EQ(GetTrapTableStateFromTrapLog(c.address), c.table) << c.what;
    }
}

TEST_F(TrapLogTest, OneCyclesQuestionsSeeThisProgramsChangesAtOnceAndAnotherProgramsNextCycle)
{
    BeginTrapLogPeriod();
    // One TrapLogLook keeps what it has read for the checks of one cycle. This program's
    // AppendTrapLog and ClearTrapLog calls update it at once.
    TrapLogLook cycle;
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5", cycle), 3);
    // What this program writes (the trap receiver, the poller) or clears.
    const TrapSet lost = event("10.0.0.5", 98, 3);
    const TrapSet tableLost = event("10.0.0.5", 99, 3);
    AppendTrapLog(&lost);
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5", cycle), 1);
    AppendTrapLog(&tableLost);
    EXPECT_EQ(GetTrapTableStateFromTrapLog("10.0.0.5", cycle), 1);
    ClearTrapLog();
    const TrapSet regained = event("10.0.0.5", 98, 4);
    AppendTrapLog(&regained);
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5", cycle), 2);
    // The table loss survives the clearing because no later line restored it.
    EXPECT_EQ(GetTrapTableStateFromTrapLog("10.0.0.5", cycle), 1);

    // Another program's line shows to the next cycle.
    writeBytes("kttrap.log", bytesOf("kttrap.log") + utf16File({"05/03/2026^07:09:30^a^10.0.0.5^x^2^2^6^3^98^0"}, false));
    // A new look reads the file again and sees the loss appended directly to the file, as another
    // program would write it, so the link reads 1 again.
    TrapLogLook next;
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5", next), 1);
}

// The poller goes on from what it reported, and the statuses from what it
// left lost, whatever the history still holds; a new period starts afresh.
TEST_F(TrapLogTest, WhatTheHistoryLeftLostStaysLostThroughItsClearingsUntilALineSaysOtherwise)
{
    BeginTrapLogPeriod();
    for (const TrapSet &line : {event("10.0.0.5", 98, 3), event("10.0.0.6", 99, 3, 1), event("10.0.0.7", 98, 3),
                                event("10.0.0.7", 98, 4, 0), event("10.0.0.8", 3, 3, 4)})
        AppendTrapLog(&line);
    TrapEventIndex &index = TrapEventIndex::instance();
    struct State { const char *address; int link; int table; uint8_t status; };
    const auto expectStates = [&](const char *when, std::initializer_list<State> states) {
        for (const State &s : states) {
            EXPECT_EQ(GetLinkStateFromTrapLog(s.address), s.link) << when << " " << s.address;
            EXPECT_EQ(GetTrapTableStateFromTrapLog(s.address), s.table) << when << " " << s.address;
            EXPECT_EQ(index.latestSeverity(s.address), s.status) << when << " " << s.address;
        }
    };

    ASSERT_TRUE(ClearTrapLog());
    EXPECT_EQ(periodLines(), QStringList{kStartUp}) << "the history holds no line of its own making";
    expectStates("cleared", {{"10.0.0.5", 1, 3, 2}, {"10.0.0.6", 3, 1, 1}, {"10.0.0.7", 3, 3, 0}, {"10.0.0.8", 3, 3, 0}});

    // A cleared alarm leaves the lost link on top; its acknowledgement reads
    // the period again, and the losses with it.
    const TrapSet raised = event("10.0.0.5", 3, 3, 4, "07:10:00");
    const TrapSet alarmCleared = event("10.0.0.5", 3, 4, 3, "07:10:01");
    const TrapSet tableAlarm = event("10.0.0.6", 3, 3, 5, "07:10:02");
    for (const TrapSet *line : {&raised, &alarmCleared, &tableAlarm})
        AppendTrapLog(line);
    expectStates("alarms", {{"10.0.0.5", 1, 3, 2}, {"10.0.0.6", 3, 1, 5}});
    ASSERT_EQ(AcknowledgeTrapLog(tableAlarm), TrapLogAck::Acknowledged);
    // The acknowledged alarm stops counting, and the status falls back to 1 from the kept table
    // loss.
    expectStates("acknowledged", {{"10.0.0.5", 1, 3, 2}, {"10.0.0.6", 3, 1, 1}});

    const TrapSet regained = event("10.0.0.5", 98, 4, 0, "07:11:00");
    AppendTrapLog(&regained);
    ASSERT_TRUE(ClearTrapLog());
    expectStates("regained and cleared again", {{"10.0.0.5", 3, 3, 0}, {"10.0.0.6", 3, 1, 1}});

    clock.now = clock.now.addSecs(60);
    BeginTrapLogPeriod();
    // A new period drops every kept loss.
    expectStates("new period", {{"10.0.0.5", 3, 3, 0}, {"10.0.0.6", 3, 3, 0}});
}

TEST_F(TrapLogTest, NoFileMeansNothingKnown)
{
    // The period is set by hand with no file on disk. Reading returns false, the link state is 3,
    // and acknowledgement reports NotOpened rather than NoMatch.
    g_strPeriodDate = "05/03/2026";
    g_strPeriodTime = "07:08:09";
    EXPECT_FALSE(ReadTrapLog(TrapLogScope::WholeLog, [](const TrapLogLine &) {}));
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5"), 3);
    EXPECT_EQ(AcknowledgeTrapLog(event("10.0.0.5", 1, 3)), TrapLogAck::NotOpened);
}

TEST_F(TrapLogTest, EmptyFieldShiftsTheFieldsAfterIt)
{
    BeginTrapLogPeriod();
    TrapSet r = event("10.0.0.5", 98, 3);
    r.m_strMessage.clear();
    AppendTrapLog(&r);
    QStringList fields;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) { fields = line.fields; });
    // The empty message leaves ten fields, not eleven, so field positions on such a line are off
    // by one from the message onward.
    ASSERT_EQ(fields.size(), 10);
    EXPECT_EQ(fields.at(4), "2"); // the severity moved into the message's place
}

TEST_F(TrapLogTest, BrokenLinesAreReadAround)
{
    BeginTrapLogPeriod();
    QByteArray bytes = bytesOf("kttrap.log");
    // An over-long line, lines of no format, and a torn last character.
    bytes += utf16File({QString(5000, u'x'), "^^^", "garbage", ""}, false);
    // A single byte is half a UTF-16 code unit, so the read must stop before it.
    bytes += QByteArray("\x41", 1);
    writeBytes("kttrap.log", bytes);
    // The 5000-character line is left out of the listing, while the lines of no format and the
    // empty one come through as text.
    EXPECT_EQ(periodLines(), (QStringList{kStartUp, "^^^", "garbage", ""}));
    // None of these lines parses as an event for 10.0.0.5.
    EXPECT_EQ(GetLinkStateFromTrapLog("10.0.0.5"), 3);
}

TEST_F(TrapLogTest, AcknowledgementChangesOneCharacterOfTheFirstMatch)
{
    const TrapSet old = event("10.0.0.5", 1, 3, 5, "07:00:00");
    // An identical alarm from before the period must not be the one acknowledged.
    AppendTrapLog(&old); // before the period
    BeginTrapLogPeriod();
    const TrapSet alarm = event("10.0.0.5", 1, 3, 5, "07:00:00");
    AppendTrapLog(&alarm);
    AppendTrapLog(&alarm);
    const QByteArray before = bytesOf("kttrap.log");

    EXPECT_EQ(AcknowledgeTrapLog(alarm), TrapLogAck::Acknowledged);
    const QByteArray after = bytesOf("kttrap.log");
    // Turning the flag from 0 to 1 keeps the file size, and only one byte differs, so the line is
    // rewritten in place.
    ASSERT_EQ(after.size(), before.size());
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed << i;
    ASSERT_EQ(changed.size(), 1);
    QStringList acknowledged;
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) { acknowledged << line.fields.last(); });
    // The flags in order: old line, start-up record, first copy (now 1), second copy.
    EXPECT_EQ(acknowledged, (QStringList{"0", "0", "1", "0"}));

    EXPECT_EQ(AcknowledgeTrapLog(alarm), TrapLogAck::Acknowledged); // the second copy
    EXPECT_EQ(AcknowledgeTrapLog(alarm), TrapLogAck::NoMatch);      // the old period's line stays
    TrapSet other = alarm;
    other.m_cSeverity = 4;
    // A line that differs only in severity is not a match.
    EXPECT_EQ(AcknowledgeTrapLog(other), TrapLogAck::NoMatch);
}

TEST_F(TrapLogTest, AcknowledgementNeedsAOneCharacterLastField)
{
    BeginTrapLogPeriod();
    QByteArray bytes = bytesOf("kttrap.log");
    bytes += utf16File({"05/03/2026^07:09:00^ups-1^10.0.0.5^Communication lost^5^2^6^3^1^00"}, false);
    writeBytes("kttrap.log", bytes);
    // The last field "00" has two characters, so there is no single character to change. The call
    // reports PositionNotFound and leaves the bytes as they were.
    EXPECT_EQ(AcknowledgeTrapLog(event("10.0.0.5", 1, 3, 5)), TrapLogAck::PositionNotFound);
    EXPECT_EQ(bytesOf("kttrap.log"), bytes);
}

} // namespace

namespace {

TEST_F(TrapLogTest, ReadingInPartsEndsWhereTheLogEnds)
{
    BeginTrapLogPeriod();
    for (int i = 0; i < 4; ++i) {
        const TrapSet e = event("10.0.0.5", i, 3);
        AppendTrapLog(&e);
    }
    QByteArray bytes = bytesOf("kttrap.log");
    // mid(2) drops the two-byte mark and chopped(4) drops the line end, leaving a last line with
    // no end.
    bytes += utf16File({"no line end"}).mid(2).chopped(4);
    writeBytes("kttrap.log", bytes);
    QStringList codes;
    QList<bool> ended;
    int64_t offset = 0;
    bool atEnd = false;
    int parts = 0;
    while (!atEnd) {
        // Each call reads at most two lines from offset, reports each one, and returns the offset
        // to continue from, setting atEnd after the last.
        offset = ReadTrapLogChunk(offset, 2, [&](const TrapLogLine &line, int64_t) {
            codes << line.field(9);
            ended << line.ended;
        }, &atEnd);
        ASSERT_GE(offset, 0);
        ++parts;
    }
    // Six lines (the start-up record, four events and the unended line) at two per call make three
    // parts.
    EXPECT_EQ(parts, 3);
    // Field 9 is the code: "0" for the start-up record, 0 to 3 for the events, and empty for the
    // unended line, which has too few fields.
    EXPECT_EQ(codes, (QStringList{"0", "0", "1", "2", "3", ""}));
    EXPECT_EQ(ended, (QList<bool>{true, true, true, true, true, false}));
    EXPECT_EQ(offset, bytes.size());
    // One line from the start ends after the 2-byte mark, kStartUp's UTF-16 characters and a
    // 4-byte line end.
    EXPECT_EQ(ReadTrapLogChunk(0, 1, [](const TrapLogLine &, int64_t) {}, &atEnd), 2 + kStartUp.size() * 2 + 4);
    EXPECT_FALSE(atEnd);
    QFile::remove(path("kttrap.log"));
    // A missing file returns -1 and sets atEnd, so a loop on atEnd still ends.
    EXPECT_EQ(ReadTrapLogChunk(0, 1, [](const TrapLogLine &, int64_t) {}, &atEnd), -1);
    EXPECT_TRUE(atEnd);
}

TEST_F(TrapLogTest, AcknowledgementFromAKnownLineReadsNoMoreThanItNeeds)
{
    BeginTrapLogPeriod();
    // The period in force while the lines are written is kept for the calls below.
    const TrapLogPeriod period = CurrentTrapLogPeriod();
    const TrapSet alarm = event("10.0.0.5", 1, 3, 5);
    AppendTrapLog(&alarm);
    // The file size before the second append is the offset where the second copy starts.
    const int64_t second = bytesOf("kttrap.log").size();
    AppendTrapLog(&alarm);
    // From the second line on, the second line is marked.
    EXPECT_EQ(AcknowledgeTrapLogFrom(alarm, second, period), TrapLogAck::Acknowledged);
    QStringList flags;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) { flags << line.fields.last(); });
    EXPECT_EQ(flags, (QStringList{"0", "0", "1"}));
    EXPECT_EQ(AcknowledgeTrapLogFrom(alarm, second, period), TrapLogAck::NoMatch) << "the first is before the start";
    // Another period since: the whole period is searched, and its lines are new.
    clock.now = clock.now.addSecs(60);
    BeginTrapLogPeriod();
    // The saved period is no longer current, so the search covers the new period, which holds no
    // alarm line.
    EXPECT_EQ(AcknowledgeTrapLogFrom(alarm, second, period), TrapLogAck::NoMatch);
    const QByteArray before = bytesOf("kttrap.log");
    // An offset of 0 with an empty period also finds nothing and leaves the file untouched.
    EXPECT_EQ(AcknowledgeTrapLogFrom(alarm, 0, {}), TrapLogAck::NoMatch);
    EXPECT_EQ(bytesOf("kttrap.log"), before);
}

} // namespace
