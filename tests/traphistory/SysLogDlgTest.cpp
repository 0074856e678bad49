// The system log viewer on a log written by the program's writer: whole
// event texts, Search on the rows, Search All on the file, Clear All.
#include "console/SysLogDlg.h"
#include "engine/AppGlobals.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"
#include "engine/SystemLogView.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/framework/ListCtrl.h"
#include "tests/harness/OtherUser.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace system_log;
using dialogdriver::DialogDriver;

namespace {

// The local time is a public field, so a test sets each log entry's timestamp by moving it.
// tickCount stays at zero and sleep returns at once, so nothing in these tests waits on this
// clock.
class FixedClock : public platform::Clock
{
public:
    // writeLog moves this time on by one second between its writes, so the three entries carry
    // consecutive seconds starting here.
    QDateTime now{QDate(2026, 3, 5), QTime(7, 8, 9)};
    QDateTime localNow() override { return now; }
    uint64_t tickCount() override { return 0; }
    void sleep(uint32_t) override {}
};

// Joins the date, time and event columns of each list row with '|', so that a whole row compares
// against one expected string such as kStartUp.
QStringList rows(DialogDriver &d)
{
    auto *list = static_cast<CListCtrl *>(d.control(IDC_LIST));
    QStringList out;
    for (int row = 0; row < list->GetItemCount(); ++row)
        out << list->GetItemText(row, 0) + u'|' + list->GetItemText(row, 1) + u'|' + list->GetItemText(row, 2);
    return out;
}

// Each expected row is what rows() yields for one entry that writeLog writes. kMail keeps the
// commas inside its event text, so the viewer splits a line only at its first two commas.
const QString kStartUp = QStringLiteral("05/03/2026|07:08:09|Velmora Start Up !!");
// The second argument passed for this entry never appears in the row. For kSysLogDownloadFailed,
// the event text is the source, a colon and a text the writer takes from the kind.
const QString kDownload = QStringLiteral("05/03/2026|07:08:10|UPS 1, hall:Download UPS History Log Failed");
const QString kMail = QStringLiteral("05/03/2026|07:08:11|Mail:Sending to ops@example.com, desk@example.com failed");

class SysLogDlgTest : public ::testing::Test
{
protected:
    // Points the program folder at a fresh temporary directory and installs the fixed clock, so
    // the log is written and read there with known timestamps. TearDown clears both, so later
    // tests get the default folder and clock again.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::overrideProgramFolder(folder.path());
        platform::setClock(&clock);
    }
    void TearDown() override
    {
        platform::setClock(nullptr);
        platform::overrideProgramFolder(QString());
    }
    // Three entries one second apart go through the program's writer. Then a line with no comma is
    // appended straight to the file. The tests expect exactly three rows, so the reader must skip
    // that line.
    void writeLog()
    {
        WriteSystemLog(QStringLiteral("Velmora Start Up !!"), QString(), kSysLogSourceOnly, 0);
        clock.now = clock.now.addSecs(1);
        WriteSystemLog(QStringLiteral("UPS 1, hall"), QStringLiteral("PageLogData"), kSysLogDownloadFailed, -1);
        clock.now = clock.now.addSecs(1);
        WriteSystemLog(QStringLiteral("Mail:"), QStringLiteral("Sending to ops@example.com, desk@example.com failed"),
                       kSysLogPageText, 0);
        // A line without a comma is no entry.
        const QString stray = QStringLiteral("no comma here\r\n");
        QFile file(logPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The stray text is written as its in-memory UTF-16 code units, stray.size() * 2 bytes,
        // instead of through a text codec.
        file.write(reinterpret_cast<const char *>(stray.utf16()), stray.size() * 2);
    }
    // The log sits in the overridden program folder, so each test's file lives only in its own
    // temporary directory.
    QString logPath() const { return folder.filePath(QStringLiteral("system.log")); }

    QTemporaryDir folder;
    FixedClock clock;
};

} // namespace

// ParseSystemLogLine on its own. A line with no comma, or an empty line, gives no row. Otherwise
// the first two commas split date, time and event, later commas stay in the event, and a missing
// third field gives an empty event.
TEST(SystemLogLine, SplitsAtTheFirstTwoCommasOnly)
{
    const struct
    {
        const char *line;
        std::optional<QStringList> row;
    } cases[] = {
        {"05/03/2026,07:08:09,Velmora Start Up !!", QStringList{"05/03/2026", "07:08:09", "Velmora Start Up !!"}},
        {"05/03/2026,07:08:09,a, b, c", QStringList{"05/03/2026", "07:08:09", "a, b, c"}},
        {"05/03/2026,07:08:09,", QStringList{"05/03/2026", "07:08:09", ""}},
        {"05/03/2026,07:08:09", QStringList{"05/03/2026", "07:08:09", ""}},
        {"no comma", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<SystemLogRow> row = ParseSystemLogLine(QString::fromLatin1(c.line));
        // Presence is asserted first, so a case that parses when it should not never dereferences
        // an empty expected optional.
        ASSERT_EQ(row.has_value(), c.row.has_value());
        if (row) {
            EXPECT_EQ((QStringList{row->date, row->time, row->event}), *c.row);
        }
    }
}

TEST_F(SysLogDlgTest, ShowsTheWholeEventTextAndSearches)
{
    writeLog();
    CSysLog dialog(&g_csSystemLog);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("System Log"));
        EXPECT_EQ(d.text(IDCANCEL), QStringLiteral("Close"));
        const auto groups = d.window()->findChildren<QGroupBox *>();
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups[0]->title(), QStringLiteral("Search By Keywords"));
        EXPECT_EQ(rows(d), (QStringList{kStartUp, kDownload, kMail})) << "commas in the event text are kept";
        auto *list = static_cast<CListCtrl *>(d.control(IDC_LIST));
        EXPECT_EQ(list->GetColumnText(2), QStringLiteral("Event"));
        EXPECT_EQ(list->GetColumnWidth(2), 470);
        d.screenshot(QStringLiteral("w16-system-log"));

        // Search All reads the file again and keeps the lines that contain the keyword anywhere,
        // so an address that only the mail text holds finds only that row.
        d.setText(IDC_KEYWORD, QStringLiteral("desk@example.com"));
        d.click(IDC_SEARCH_ALL);
        EXPECT_EQ(rows(d), QStringList{kMail}) << "the whole line is searched";
        // "07:08" occurs in every entry's time, so all three rows come back.
        d.setText(IDC_KEYWORD, QStringLiteral("07:08"));
        d.click(IDC_SEARCH_ALL);
        EXPECT_EQ(rows(d).size(), 3);
        // Search filters only the rows already shown. The mail row's text has "failed" in lower
        // case and is dropped, so matching is case-sensitive.
        d.setText(IDC_KEYWORD, QStringLiteral("Failed"));
        d.click(IDC_SEARCH);
        EXPECT_EQ(rows(d), QStringList{kDownload}) << "Search narrows the rows, case-sensitive";
        d.setText(IDC_KEYWORD, QString());
        d.click(IDC_SEARCH);
        EXPECT_EQ(rows(d), QStringList{kDownload}) << "an empty keyword removes nothing";
        d.click(IDC_SEARCH_ALL);
        EXPECT_EQ(rows(d).size(), 3) << "an empty keyword reads the whole file again";
        // Thirty characters are typed and twenty-five are kept, so the keyword box holds at most
        // 25 characters.
        d.setText(IDC_KEYWORD, QString(30, u'k'));
        EXPECT_EQ(d.text(IDC_KEYWORD).size(), 25);
        d.click(IDCANCEL);
    });
}

// The scripted boxes answer the first question No and the second Yes. The first click must leave
// both list and file as they were; the second must empty them.
TEST_F(SysLogDlgTest, ClearAllAsksThenEmptiesFileAndList)
{
    writeLog();
    // Taken before the dialog opens, so the No answer can be shown to leave the file unchanged
    // byte for byte.
    const QByteArray before = filebytes::read(logPath());
    dialogdriver::ScriptedMessageBoxes boxes;
    boxes.answerNext(IDNO);
    boxes.answerNext(IDYES);
    CSysLog dialog(&g_csSystemLog);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        d.click(IDC_CLEAR_ALL);
        EXPECT_EQ(rows(d).size(), 3);
        EXPECT_EQ(filebytes::read(logPath()), before) << "answered No";
        d.click(IDC_CLEAR_ALL);
        EXPECT_EQ(rows(d), QStringList());
        // After Yes, the file is removed rather than emptied. Search All on the missing file then
        // lists nothing.
        EXPECT_FALSE(QFile::exists(logPath()));
        d.click(IDC_SEARCH_ALL);
        EXPECT_EQ(rows(d), QStringList());
        d.click(IDCANCEL);
    });
    EXPECT_EQ(boxes.texts(), QStringList(2, "WARNING: Are you sure to clear all System Log History ?"));
    EXPECT_EQ(boxes.boxes().value(0).style, UINT(MB_YESNO | MB_ICONSTOP));
    // The Search All after clearing made the file again, empty. A later write through
    // WriteSystemLog still succeeds.
    EXPECT_TRUE(QFile::exists(logPath())) << "reading again made the log, empty, as the writer would";
    EXPECT_TRUE(WriteSystemLog(QStringLiteral("after"), QString(), kSysLogSourceOnly, 0));
}

// In a program folder every user may write, another user's link in the
// log's place is neither read nor written: the viewer says why, at its
// opening and at each Search All, and shows nothing of the file it leads to.
TEST_F(SysLogDlgTest, TellsWhyALogAnotherUserPutInItsPlaceIsNotShown)
{
    // Mode 0777 lets every user write in the program folder, the case in which a link placed by
    // another user is refused.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString profile = home.filePath(QStringLiteral(".profile"));
    filebytes::write(profile, "05/03/2026,07:00:00,not a log line of ours\n");
    // In the log's place goes a link, made as another user, to a file that holds a line in the
    // log's own format. WriteSystemLog returning false shows that the writer refuses the link too.
    harness::linkAsOtherUser(profile.toStdString(), logPath().toStdString());
    EXPECT_FALSE(WriteSystemLog(QStringLiteral("Velmora Start Up !!"), QString(), kSysLogSourceOnly, 0));

    dialogdriver::ScriptedMessageBoxes boxes;
    CSysLog dialog(&g_csSystemLog);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        // The viewer lists nothing, even though the linked file holds a line the parser would
        // accept.
        EXPECT_EQ(rows(d), QStringList());
        d.screenshot(QStringLiteral("system-log-refused"));
        d.click(IDC_SEARCH_ALL);
        EXPECT_EQ(rows(d), QStringList());
        d.click(IDCANCEL);
    });
    const QString why = logPath() + " is a link: the program does not use it, as it may lead to a file of anyone's. "
                                    "Remove it, and the program makes a file of its own there.";
    // The same explanation is shown twice: once when the dialog opens and once for the Search All
    // click.
    EXPECT_EQ(boxes.texts(), QStringList(2, why));
    EXPECT_EQ(boxes.boxes().value(0).style, UINT(MB_OK | MB_ICONEXCLAMATION));
    // The linked file keeps its exact bytes, so no write went through the link.
    EXPECT_EQ(filebytes::read(profile), "05/03/2026,07:00:00,not a log line of ours\n");
}
