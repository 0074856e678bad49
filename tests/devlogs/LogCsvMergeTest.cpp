// Merging downloaded log pages into kept files: the kept columns and
// headers, newer rows only, and kept files that never lose a row.
#include "MergeFixture.h"

#include "engine/LangString.h"
#include "tests/harness/OtherUser.h"

#include <QDateTime>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using devlogstest::crlf;

namespace {

// Every test uses this fixture's helpers. merge writes a page for a device variant and page kind
// and merges it into the kept file Page.csv. setKept seeds that file, and keptBytes reads it back.
class LogCsvMerge : public devlogstest::MergeFixture {};

// The header a kept adapter LogData file always gets, whatever names the page's header uses.
// Temperatures are in Celsius, which is why Fahrenheit values arrive converted.
const std::string kAdapterDataHeader =
    "Date,Time,Input Voltage R(volts),Input Voltage S(volts),Input Voltage T(volts),Output Voltage R(volts),"
    "Output Voltage S(volts),Output Voltage T(volts),Output Load (%),Battery Capacity (%),UPS Temperature (\xB0"
    "C),Input Frequency (Hz),Battery Runtime (Minutes),EMD Temperature (\xB0"
    "C),EMD Humidity (%)";

// An adapter with three phases, EMD and a Fahrenheit thermometer.
const std::string kThreePhaseHeader =
    "Date,Time,Input Voltage PHASE R,Input Voltage PHASE S,Input Voltage PHASE T,Output Voltage PHASE R,"
    "Output Voltage PHASE S,Output Voltage PHASE T,Output Load,Battery Capacity,UPS Temperature (\xB0"
    "F),Input Frequency,Battery Runtime,EMD Temperature,EMD Humidity";

// Builds a three-phase adapter page with a title line, the Fahrenheit header and a units line,
// followed by the given rows. All lines are joined with CRLF line ends by crlf.
std::string threePhasePage(const std::vector<std::string> &rows)
{
    std::vector<std::string> lines{"UPS Data Log,Orba 10.0.0.5", kThreePhaseHeader,
                                   "dd/mm/yyyy,hh:mm:ss,V,V,V,V,V,V,%,%,F,Hz,min,F,%"};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return crlf(lines);
}

} // namespace

// There is no kept file yet, so the merge starts one. The epoch row is taken into the fresh file.
// Fahrenheit temperatures become Celsius with one decimal: 32 gives 0.0, 77 gives 25.0, 68 gives
// 20.0, 78.8 gives 26.0 and 69.8 gives 21.0. The empty S phase and the trailing extra field are
// copied as they stand.
TEST_F(LogCsvMerge, StartsANewAdapterDataFileInTheKeptColumns)
{
    const LogMergeResult result = merge(LogVariant::Adapter, "LogData", threePhasePage({
        "01/01/1970,00:00:00,0,0,0,0,0,0,0,0,32,0,0,32,0",
        "01/02/2010,10:20:30,220,221,222,230,231,232,45,100,77,50.0,120,68,40",
        "01/02/2010,10:25:30,219,,222,230,231,232,46,99,78.8,49.9,118,69.8,41,extra",
    }));
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_TRUE(result.startedOver);
    EXPECT_EQ(keptBytes(), crlf({
        "UPS Data Log,Orba 10.0.0.5",
        kAdapterDataHeader,
        "01/01/1970,00:00:00,0,0,0,0,0,0,0,0,0.0,0,0,0.0,0",
        "01/02/2010,10:20:30,220,221,222,230,231,232,45,100,25.0,50.0,120,20.0,40",
        "01/02/2010,10:25:30,219,,222,230,231,232,46,99,26.0,49.9,118,21.0,41,extra",
    }));
    // The newly made kept file must be readable and writable by its owner only, mode 0600.
    struct stat info{};
    ASSERT_EQ(::stat(dir.file("Page.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The page carries only R phases and no EMD columns. Each value lands under its kept column, and
// the S and T phases and both EMD fields stay empty. The header "UPS Temperature" has no
// Fahrenheit mark, so its 25 is copied unconverted.
TEST_F(LogCsvMerge, LeavesThePhasesAnAdapterLacksEmpty)
{
    const std::string page = crlf({
        "UPS Data Log",
        "Date,Time,Input Voltage PHASE R,Output Voltage PHASE R,Output Load,Battery Capacity,UPS Temperature,"
        "Input Frequency,Battery Runtime",
        "units",
        "01/02/2010,10:20:30,220,230,45,100,25,50.0,120",
    });
    ASSERT_TRUE(merge(LogVariant::Adapter, "LogData", page).ok());
    EXPECT_EQ(keptBytes(), crlf({"UPS Data Log", kAdapterDataHeader, "01/02/2010,10:20:30,220,,,230,,,45,100,25,50.0,120,,"}));
}

// The extended page names each quantity once, over a min/avg/max units line. The kept header
// spreads each quantity over three columns. The extra ",,,,,," line does not reach the kept file.
TEST_F(LogCsvMerge, ReLaysAdapterExtendedRows)
{
    const std::string page = crlf({
        "UPS Extended Log",
        "Start Date,Start Time,End Date,End Time,Input Voltage,Output Voltage,Output Load,Battery Capacity,"
        "UPS Temperature (\xB0" "F),Input Frequency,Battery Runtime,EMD Temperature",
        ",,,,min,avg,max",
        ",,,,,,",
        "01/02/2010,10:00:00,01/02/2010,11:00:00,1,2,3,4,5,6,7,8,9,10,11,12,50,59,68,49.9,50.0,50.1,100,110,120,32,41,50",
    });
    ASSERT_TRUE(merge(LogVariant::Adapter, "LogExtData", page).ok());
    // UPS temperature 50, 59, 68 °F becomes 10.0, 15.0, 20.0, and EMD temperature 32, 41, 50
    // becomes 0.0, 5.0, 10.0. Humidity is absent from the page, so it ends the row as three empty
    // fields.
    EXPECT_EQ(keptBytes(),
              crlf({"UPS Extended Log",
                    "Start Date,Start Time,End Date,End Time,Input Voltage (volts),,,Output Voltage(volts),,,"
                    "Output Load (%),,,Battery Capacity (%),,,UPS Temperature (\xB0" "C),,,Input Frequency (Hz), , ,"
                    "Battery Runtime (Minutes) , , ,EMD Temperature (\xB0" "C), , ,EMD Humidity (%), , ,",
                    ",,,, min , avg , max , min , avg , max , min , avg , max , min , avg , max , min , avg , max , "
                    "min , avg , max , min , avg , max , min , avg , max , min , avg , max , min",
                    "01/02/2010,10:00:00,01/02/2010,11:00:00,1,2,3,4,5,6,7,8,9,10,11,12,10.0,15.0,20.0,49.9,50.0,"
                    "50.1,100,110,120,0.0,5.0,10.0,,,"}));
}

// ATS pages get the kept ATS column names. The Fahrenheit EMD temperature 77 is written as 25.0.
TEST_F(LogCsvMerge, ReLaysAtsDataAndExtendedRows)
{
    ASSERT_TRUE(merge(LogVariant::Ats, "LogData", crlf({
        "ATS Data Log", "Date,Time,A V,A Hz,B V,B Hz,Out V,Out Hz,Out A,Load,EMD Temperature (\xB0" "F),EMD Humidity",
        "units", "01/02/2010,10:20:30,230,50,229,50,230,50,5.5,40,77,45"})).ok());
    EXPECT_EQ(keptBytes(),
              crlf({"ATS Data Log",
                    "Date,Time,Source A Input voltage (V),Source A Input frequency (Hz),Source B Input voltage (V),"
                    "Source B Input frequency (Hz),Output voltage (V),Output fequency (Hz),Output current (A),"
                    "Load (%),EMD Temperature (Celsius),EMD Humidity (%)",
                    "01/02/2010,10:20:30,230,50,229,50,230,50,5.5,40,25.0,45"}));

    // Builds an extended ATS row with 30 numbered fields after the four date and time fields.
    // Columns 29 to 31 carry 77 °F, which must come out as 25.0. Every other field must pass
    // through unchanged.
    std::string row = "01/02/2010,10:00:00,01/02/2010,11:00:00";
    std::string expected = row;
    for (int column = 5; column <= 34; ++column) {
        const bool temperature = column >= 29 && column <= 31;
        row += temperature ? ",77" : "," + std::to_string(column);
        expected += temperature ? ",25.0" : "," + std::to_string(column);
    }
    // The page kind is read from the file name _tempPageLogExtData.csv, so this merge goes through
    // MergeAtsLogCsv directly rather than the fixture.
    harness::TempDir other;
    const std::string page = other.write("_tempPageLogExtData.csv", crlf({"ATS Extended", "Start Date (\xB0" "F)", ",,,,min", row}));
    const QString keptExt = QString::fromStdString(other.file("ext.csv"));
    ASSERT_TRUE(MergeAtsLogCsv(QString::fromStdString(page), keptExt).ok());
    const std::string bytes = harness::readFile(other.file("ext.csv"));
    // Only the tail from the data row on is compared, so the kept extended headers are left
    // unchecked here.
    EXPECT_EQ(bytes.substr(bytes.rfind("01/02/2010,10:00:00")), expected + "\r\n");
}

// A description containing a comma stays one field. A row with only date and time gets a trailing
// comma for its empty description.
TEST_F(LogCsvMerge, KeepsEventDescriptionsWhole)
{
    ASSERT_TRUE(merge(LogVariant::Adapter, "LogEvent", crlf({
        "UPS Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Battery low, replace soon", "12/03/2010,08:00:00"})).ok());
    EXPECT_EQ(keptBytes(), crlf({"UPS Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Battery low, replace soon",
                                 "12/03/2010,08:00:00,"}));
}

// The second pass finds the rows of the first again, plus newer ones: only
// the newer ones are appended, and what was there stays byte for byte.
TEST_F(LogCsvMerge, AppendsOnlyRowsLaterThanTheLastKeptRow)
{
    const std::vector<std::string> first{"01/02/2010,10:20:30,220,221,222,230,231,232,45,100,77,50.0,120,68,40"};
    ASSERT_TRUE(merge(LogVariant::Adapter, "LogData", threePhasePage(first)).ok());
    const std::string before = keptBytes();

    // Merging the same page again finds nothing later than the last kept row. No rows are written
    // and the bytes stay the same.
    LogMergeResult again = merge(LogVariant::Adapter, "LogData", threePhasePage(first));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.rowsWritten, 0);
    EXPECT_EQ(keptBytes(), before);

    // The last kept time is 10:20:30. Rows at 10:20:29, at 10:20:30 and on the epoch are not
    // later, so they are skipped. So is the row without a time. The 10:20:31 row and the one-digit
    // 1/2/2010 row are appended.
    const LogMergeResult later = merge(LogVariant::Adapter, "LogData", threePhasePage({
        "01/02/2010,10:20:29,1,1,1,1,1,1,1,1,32,1,1,32,1",
        first[0],
        "01/01/1970,00:00:01,0,0,0,0,0,0,0,0,32,0,0,32,0",
        "01/02/2010,10:20:31,221,221,222,230,231,232,45,100,77,50.0,120,68,40",
        "1/2/2010,10:20:35,,,,,,,,,,,,,",
        "02/02/2010,,1,1,1,1,1,1,1,1,32,1,1,32,1",
    }));
    ASSERT_TRUE(later.ok());
    EXPECT_FALSE(later.startedOver);
    EXPECT_EQ(later.rowsWritten, 2);
    // In the 1/2/2010 row, the empty temperature fields come out as -17.8, since (0 − 32) × 5 / 9
    // ≈ −17.78. The date keeps its one-digit form.
    EXPECT_EQ(keptBytes(), before + crlf({"01/02/2010,10:20:31,221,221,222,230,231,232,45,100,25.0,50.0,120,20.0,40",
                                          "1/2/2010,10:20:35,,,,,,,,,-17.8,,,-17.8,"}));
}

// A row about the Administrator (or any "min") ends the kept file: the next
// merge must append, not start the file over.
TEST_F(LogCsvMerge, NeverStartsOverAFileThatEndsWithARow)
{
    const std::string head = crlf({"Agent Log", "Date,Time,Description"});
    ASSERT_TRUE(merge(LogVariant::Adapter, "LogAgent", head + crlf({"02/02/2010,09:00:00,Administrator login"})).ok());
    const std::string before = keptBytes();
    const LogMergeResult result = merge(LogVariant::Adapter, "LogAgent",
                                        head + crlf({"02/02/2010,09:00:00,Administrator login", "02/02/2010,09:05:00,Min. runtime set"}));
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.startedOver);
    EXPECT_EQ(keptBytes(), before + crlf({"02/02/2010,09:05:00,Min. runtime set"}));
}

// Four kept files are started over: an empty file, a header with no rows, a title alone, and a
// file whose last row is on the epoch. The fresh file is the page itself, so the old title is
// dropped.
TEST_F(LogCsvMerge, StartsOverFilesWithoutRowsOrEndingOnTheEpoch)
{
    const std::string page = crlf({"Event Log", "Date,Time,Description", "03/03/2011,01:02:03,Fresh"});
    const std::string fresh = crlf({"Event Log", "Date,Time,Description", "03/03/2011,01:02:03,Fresh"});
    const std::string keptFiles[] = {
        "",
        crlf({"Old Event Log", "Date,Time,Description"}),
        crlf({"Old Event Log"}),
        crlf({"Old Event Log", "Date,Time,Description", "01/01/1970,00:00:00,clock not set"}),
    };
    for (const std::string &old : keptFiles) {
        setKept(old);
        // What a start-over killed before its rename left: a whole copy.
        const std::string stale = dir.write(".Page.csv.Ab12Cd", old);
        const LogMergeResult result = merge(LogVariant::Ats, "LogEvent", page);
        ASSERT_TRUE(result.ok()) << old;
        EXPECT_TRUE(result.startedOver) << old;
        EXPECT_EQ(keptBytes(), fresh) << old;
        // The leftover temporary copy beside Page.csv must be gone after the start-over.
        EXPECT_NE(::access(stale.c_str(), F_OK), 0) << old;
    }
}

// Pages a device or something in its place may serve: nothing of them may
// damage the kept file.
TEST_F(LogCsvMerge, RefusesPagesThatAreNoLogPages)
{
    const std::string kept = crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Kept"});
    // For each malformed page the kept file must keep every byte and no row may be written. The
    // HTML page whose body holds "Date,Time" counts as Merged with nothing written. The other
    // pages count as NotALogPage.
    const struct { const char *what; std::string page; LogMergeOutcome outcome; } cases[] = {
        {"empty", "", LogMergeOutcome::NotALogPage},
        {"one line", "Event Log\r\n", LogMergeOutcome::NotALogPage},
        {"no header", crlf({"Event Log", "Time,Description", "01/03/2010,10:20:30,x"}), LogMergeOutcome::NotALogPage},
        {"HTML", "<html><head><title>404 Not Found</title></head>\n<body>Date,Time: none</body>\n</html>\n",
         LogMergeOutcome::Merged},
        {"binary", std::string("\0\x01\x02,\xff\r\r\n", 8), LogMergeOutcome::NotALogPage},
    };
    for (const auto &c : cases) {
        setKept(kept);
        const LogMergeResult result = merge(LogVariant::Adapter, "LogEvent", c.page);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.rowsWritten, 0) << c.what;
        EXPECT_EQ(keptBytes(), kept) << c.what;
    }
    const std::string dataKept = crlf({"UPS Data Log", kAdapterDataHeader});
    setKept(dataKept);
    // Against a kept data file, a page with only a title and header is no log page, nor is this
    // HTML page without such a line.
    EXPECT_EQ(merge(LogVariant::Adapter, "LogData", crlf({"UPS Data Log", kThreePhaseHeader})).outcome,
              LogMergeOutcome::NotALogPage);
    EXPECT_EQ(merge(LogVariant::Adapter, "LogData", "<html>\n<body>Server error</body>\n</html>\n<p>x</p>\n").outcome,
              LogMergeOutcome::NotALogPage);
    EXPECT_EQ(keptBytes(), dataKept);
}

// Whatever its line ends, a last line without one is no row: the page was
// cut there, in a row that comes whole with the next page.
TEST_F(LogCsvMerge, ReadsPagesWithAnyLineEnds)
{
    // Each of LF, CR and CRLF is tried. The kept file is always written with CRLF.
    for (const char *end : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const std::string page = std::string("Event Log") + end + "Date,Time,Description" + end
                                 + "01/02/2010,10:20:30,One" + end + "01/02/2010,10:20:31,Two";
        setKept("");
        // Cutting the last two bytes leaves "…,T" without a line end, so only the "One" row is
        // taken. Adding the line end later brings the "Two" row in whole.
        ASSERT_TRUE(merge(LogVariant::Adapter, "LogEvent", page.substr(0, page.size() - 2)).ok());
        EXPECT_EQ(keptBytes(), crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,One"}));
        ASSERT_TRUE(merge(LogVariant::Adapter, "LogEvent", page + end).ok());
        EXPECT_EQ(keptBytes(), crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,One", "01/02/2010,10:20:31,Two"}));
    }
}

// Dates are dd/mm/yyyy. 01/13 is month 13, 32/01 is day 32, and there is also an hour 24 and a
// year 1969: four rows refused. Good is still appended after Kept.
TEST_F(LogCsvMerge, PassesOverRowsWithImpossibleDatesAndKeepsTheRest)
{
    setKept(crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Kept"}));
    const LogMergeResult result = merge(LogVariant::Adapter, "LogEvent", crlf({
        "Event Log", "Date,Time,Description", "01/13/2010,10:20:31,Month 13", "32/01/2011,00:00:00,Day 32",
        "01/02/2010,24:00:00,Hour 24", "01/02/1969,10:00:00,Before 1970", "01/02/2010,10:20:32,Good"}));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.rowsWithBadDate, 4);
    EXPECT_EQ(keptBytes(), crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Kept", "01/02/2010,10:20:32,Good"}));
}

// A row dated after its download (a day allowed for clocks) is no row: kept,
// it would hold back every genuine row after it.
TEST_F(LogCsvMerge, RefusesRowsDatedAfterTheirDownload)
{
    // Formats the current local time plus the given seconds in the page's date and time layout,
    // then appends the description.
    const auto stamped = [](qint64 seconds, const char *text) {
        return QDateTime::currentDateTime().addSecs(seconds).toString(QStringLiteral("dd/MM/yyyy,HH:mm:ss,")).toStdString()
               + text;
    };
    const std::string head = crlf({"Event Log", "Date,Time,Description"});
    setKept(head + crlf({"01/02/2010,10:20:30,Kept"}));
    // The 2030 row and the row two days ahead exceed the one-day allowance and count as bad dates.
    // Only Genuine is written.
    LogMergeResult result = merge(LogVariant::Adapter, "LogEvent", head + crlf({
        "31/12/2030,00:00:00,Clock far ahead", stamped(2 * 86400, "Two days ahead"), "01/02/2010,10:21:00,Genuine"}));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.rowsWithBadDate, 2);
    EXPECT_EQ(result.rowsWritten, 1);
    // Stamped once: the expected row must not fall into the next second.
    const std::string hourAhead = stamped(3600, "Clock an hour ahead");
    result = merge(LogVariant::Adapter, "LogEvent", head + crlf({"01/02/2010,10:22:00,Later", hourAhead}));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.rowsWithBadDate, 0);
    EXPECT_EQ(keptBytes(), head + crlf({"01/02/2010,10:20:30,Kept", "01/02/2010,10:21:00,Genuine", "01/02/2010,10:22:00,Later",
                                        hourAhead}));

    setKept("");
    // Into a fresh file: month 13, 2030 and a time without seconds are refused, three in all. Good
    // and the epoch row are kept.
    result = merge(LogVariant::Adapter, "LogEvent", head + crlf({
        "01/02/2010,10:00:00,Good", "13/13/2024,10:00:00,Month 13", "31/12/2030,00:00:00,Ahead", "01/02/2010,10:00,No second",
        "01/01/1970,00:00:00,Clock not set"}));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.startedOver);
    EXPECT_EQ(result.rowsWithBadDate, 3);
    EXPECT_EQ(keptBytes(), head + crlf({"01/02/2010,10:00:00,Good", "01/01/1970,00:00:00,Clock not set"}))
        << "a fresh file keeps only rows with valid dates";
}

// Files an older version left with a bad row at the end: the last row with
// a valid time is the last kept time, and nothing of the file is lost.
TEST_F(LogCsvMerge, AppendsAfterTheLastRowWithAValidTime)
{
    const std::string head = crlf({"Event Log", "Date,Time,Description"});
    const std::string page = head + crlf({"01/02/2010,10:20:30,Old", "01/02/2012,10:20:30,New"});
    // Each kept file ends in rows without a valid time. In the first two the walk back finds Old,
    // so only New is appended. In the last three no row has a valid time, so both page rows are
    // appended and the file is still not started over.
    const struct { std::string kept; std::string appended; } cases[] = {
        {head + crlf({"01/02/2010,10:20:30,Old", "13/13/2024,10:00:00,Month 13"}), crlf({"01/02/2012,10:20:30,New"})},
        {head + crlf({"01/02/2010,10:20:30,Old", "31/12/2030,00:00:00,Ahead"}), crlf({"01/02/2012,10:20:30,New"})},
        {head + crlf({"13/13/2024,10:00:00,Month 13"}), crlf({"01/02/2010,10:20:30,Old", "01/02/2012,10:20:30,New"})},
        {head + crlf({"01/02/2010,Broken"}), crlf({"01/02/2010,10:20:30,Old", "01/02/2012,10:20:30,New"})},
        {head + crlf({"some text without commas"}), crlf({"01/02/2010,10:20:30,Old", "01/02/2012,10:20:30,New"})},
    };
    for (const auto &c : cases) {
        setKept(c.kept);
        const LogMergeResult result = merge(LogVariant::Adapter, "LogEvent", page);
        ASSERT_TRUE(result.ok()) << c.kept << result.detail.toStdString();
        EXPECT_FALSE(result.startedOver) << c.kept;
        EXPECT_EQ(keptBytes(), c.kept + c.appended);
    }
    // A header after rows is a file mended by hand: left alone.
    const std::string mended = head + crlf({"01/02/2010,10:00:00,Row", "Date,Time,Description"});
    setKept(mended);
    EXPECT_EQ(merge(LogVariant::Adapter, "LogEvent", page).outcome, LogMergeOutcome::BadKeptLine);
    EXPECT_EQ(keptBytes(), mended);
}

// The reasons reach the system log, so they come from the string table: a
// language library gives them in its words.
TEST_F(LogCsvMerge, FailureReasonsAreTextsOfTheStringTable)
{
    // A language library of tab-separated entries, numbered strings with their texts. Once it is
    // loaded, failure details must come back in these texts.
    const std::string library = dir.write("lang/0404.Dll", "61310\tno kind\n61311\tundated end\n61312\theader after rows\n"
                                                           "61313\tshort page\n61314\tno header\n");
    ASSERT_TRUE(LoadLanguageLibrary(QString::fromStdString(dir.file("lang/"))));
    const std::string head = crlf({"Event Log", "Date,Time,Description"});
    const std::string page = head + crlf({"01/02/2012,10:20:30,New"});
    // More rows without a valid date than the walk back reads.
    std::string undatedEnd = head + crlf({"01/02/2010,10:00:00,Row"});
    for (int i = 0; i <= 100000; ++i)
        undatedEnd += "13/13/2024,10:00:00,x\r\n";
    const struct { std::string kept; std::string page; const char *kind; const char *reason; } cases[] = {
        {head + crlf({"01/02/2010,10:00:00,Row", "Date,Time,Description"}), page, "LogEvent", "header after rows"},
        {undatedEnd, page, "LogEvent", "undated end"},
        {"", "Event Log\r\n", "LogEvent", "short page"},
        {"", crlf({"Event Log", "Time,Description"}), "LogEvent", "no header"},
    };
    for (const auto &c : cases) {
        setKept(c.kept);
        EXPECT_EQ(merge(LogVariant::Adapter, c.kind, c.page).detail, QString::fromLatin1(c.reason)) << c.reason;
    }
    // page.csv names no page kind, so the "no kind" text is expected.
    const std::string unnamed = dir.write("page.csv", page);
    EXPECT_EQ(MergeOrbaLogCsv(QString::fromStdString(unnamed), kept()).detail, QStringLiteral("no kind"));
    // Points the loader at a directory that was never written.
    LoadLanguageLibrary(QString::fromStdString(dir.file("no-library/")));
}

// The kept file's last row has no CRLF. The merge supplies it before appending, so Kept and New
// stay separate lines.
TEST_F(LogCsvMerge, AppendsAfterAKeptFileThatLacksItsLastLineEnd)
{
    setKept("Event Log\r\nDate,Time,Description\r\n01/02/2010,10:20:30,Kept");
    ASSERT_TRUE(merge(LogVariant::Adapter, "LogEvent", crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:31,New"})).ok());
    EXPECT_EQ(keptBytes(), crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Kept", "01/02/2010,10:20:31,New"}));
}

TEST_F(LogCsvMerge, NamesNoPageKindAndMissingFilesAsFailures)
{
    // The file name carries no kind, which gives NoPageKind. A _tempPageLogEvent.csv that does not
    // exist yet gives PageUnreadable.
    const std::string page = dir.write("page.csv", crlf({"Event Log", "Date,Time,Description"}));
    EXPECT_EQ(MergeOrbaLogCsv(QString::fromStdString(page), kept()).outcome, LogMergeOutcome::NoPageKind);
    EXPECT_EQ(MergeOrbaLogCsv(QString::fromStdString(dir.file("_tempPageLogEvent.csv")), kept()).outcome,
              LogMergeOutcome::PageUnreadable);
    const std::string downloaded = dir.write("_tempPageLogEvent.csv", crlf({"Event Log", "Date,Time,Description"}));
    // A kept path whose directory does not exist gives KeptUnusable.
    EXPECT_EQ(MergeOrbaLogCsv(QString::fromStdString(downloaded), QString::fromStdString(dir.file("no/such/Page.csv"))).outcome,
              LogMergeOutcome::KeptUnusable);
}

// Kept files may lie where every user may write: another user's link in a
// kept file's place, or a file of theirs, takes no row, and the failure
// says why. What a link leads to is left as it was.
TEST_F(LogCsvMerge, RefusesAKeptFileThatIsNotTheUsersOwn)
{
    // A world-writable directory lets the other user create or replace Page.csv in it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string rows = crlf({"Event Log", "Date,Time,Description", "01/02/2024,10:00:00,kept"});
    const std::string victim = dir.write("victim.csv", rows);
    const std::string page = crlf({"Event Log", "Date,Time,Description", "02/02/2024,10:00:00,new"});
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "their file");
        ::unlink(dir.file("Page.csv").c_str());
        if (link) {
            // Page.csv becomes the other user's link to victim.csv. The link's target must stay as
            // it was.
            harness::linkAsOtherUser(victim, dir.file("Page.csv"));
        } else {
            harness::makeFileAsOtherUser(dir.file("Page.csv"));
            // The other user fills their own Page.csv with the rows. In the shell, $0 is the path
            // and $1 is the text, and printf '%s' adds no line end.
            harness::runChecked(harness::asOtherUser({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0\"", dir.file("Page.csv"), rows}));
        }
        const LogMergeResult result = merge(LogVariant::Adapter, "LogEvent", page);
        EXPECT_EQ(result.outcome, LogMergeOutcome::KeptUnusable);
        // The detail names the kept path and why it is refused, either a link or a file owned by
        // another user, here nobody.
        EXPECT_EQ(result.detail, link ? kept() + " is a link: the program does not use it, as it may lead to a file of "
                                                 "anyone's. Remove it, and the program makes a file of its own there."
                                      : kept() + " belongs to user nobody: the program does not use it, as that user may "
                                                 "read and change it. Remove it, and the program makes a file of its own there.");
        EXPECT_EQ(harness::readFile(victim), rows);
        if (!link) {
            EXPECT_EQ(keptBytes(), rows);
        }
    }
}

// A write that fails half-way (a full disk) leaves the kept file as it was.
TEST_F(LogCsvMerge, CutsAFailedAppendBackToTheKeptBytes)
{
    std::string kept = crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Kept"});
    setKept(kept);
    std::vector<std::string> lines{"Event Log", "Date,Time,Description"};
    // 5000 rows of about 70 bytes each, well past the 70000 bytes allowed. Minutes are 10 or 11
    // and seconds run 10 to 59; for example, i = 3600 gives 10:11:10.
    for (int i = 0; i < 5000; ++i)
        lines.push_back("02/02/2010,10:" + std::to_string(10 + i / 3600 % 50) + ":" + std::to_string(10 + i % 50)
                        + ",a row long enough to fill the space that is left " + std::to_string(i));
    const std::string downloaded = dir.write("_tempPageLogEvent.csv", crlf(lines));

    // RLIMIT_FSIZE is lowered so writing past the kept size plus 70000 bytes fails. SIGXFSZ is
    // ignored so the process is not ended by the signal, and the write fails with EFBIG instead.
    // Both are restored right after the merge.
    struct rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = kept.size() + 70000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const LogMergeResult result = MergeOrbaLogCsv(QString::fromStdString(downloaded), this->kept());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.outcome, LogMergeOutcome::WriteFailed);
    EXPECT_EQ(result.error, EFBIG);
    // After the failed write the kept file is cut back to exactly its earlier bytes.
    EXPECT_EQ(keptBytes(), kept);
}

// A device whose clock was unset logged rows of 1 January 1970 that a fresh
// file took; the next merge keeps them and everything before them, and
// takes the rows after the last dated one.
TEST_F(LogCsvMerge, KeepsRowsBeforeRowsOfAnUnsetClock)
{
    // The kept file ends in two epoch rows after a dated row. The page repeats the dated row and
    // one epoch row. Only the row after them, dated again, is appended, and the kept rows stay
    // untouched.
    const std::string kept = crlf({"Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Old row",
                                   "01/01/1970,00:00:05,clock lost", "01/01/1970,00:00:09,still lost"});
    setKept(kept);
    const LogMergeResult result = merge(LogVariant::Adapter, "LogEvent", crlf({
        "Event Log", "Date,Time,Description", "01/02/2010,10:20:30,Old row", "01/01/1970,00:00:05,clock lost",
        "01/02/2010,10:25:00,clock set again"}));
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.startedOver);
    EXPECT_EQ(keptBytes(), kept + crlf({"01/02/2010,10:25:00,clock set again"}));
}
