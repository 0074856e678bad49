// The trap history dialog on a trap log written by the program's writer,
// with broken lines among the good ones: what each opener lists, the
// filters, sorting, detail, acknowledgement with the frame's status
// derivation, saving and clearing.
#include "TrapHistoryFixture.h"

#include "engine/PelwickIds.h"
#include "engine/StatusDerivation.h"
#include "tests/harness/EventWait.h"

#include <QFile>
#include <QHeaderView>
#include <QTest>

using namespace traphistory;
using namespace trap_list;
using dialogdriver::DialogDriver;
using dialogdriver::ScriptedMessageBoxes;

namespace {

// writeHistory opens an older period and then the current one. Each period starts with its own
// start-up record, which shows up as a row.
const QString kOldPeriodDate = QStringLiteral("01/03/2026");
const QString kDate = QStringLiteral("05/03/2026");

// Rows as rows(d, IDC_LIST) joins them: date, time, name, address, message, then severity text.
// Records written with severity 4 show Warning, 5 Critical, 2 Disconnect and 3 Information.
const QString kOldBattery = QStringLiteral("01/03/2026|09:00:00|UPS-4|127.0.0.2|Old battery|Warning");
const QString kOnBattery = QStringLiteral("05/03/2026|10:00:00|UPS-4|127.0.0.2|On battery|Warning");
const QString kOverload = QStringLiteral("05/03/2026|10:00:01|UPS-6|FD00::2|Overload|Critical");
const QString kLinkLost = QStringLiteral("05/03/2026|10:00:02|UPS-4|127.0.0.2|Link lost|Disconnect");
const QString kLowBattery = QStringLiteral("05/03/2026|10:00:03|UPS-4|127.0.0.2|Low battery|Critical");
const QString kSelfTest = QStringLiteral("05/03/2026|10:00:04|UPS-4|127.0.0.2|Self test, done|Information");
// The start-up records that startPeriod writes show severity Normal, and the program's name in
// both the name and address columns.
const QString kOldStartUp = QStringLiteral("01/03/2026|08:00:00|Velmora|Velmora|Velmora Start Up !!|Normal");
const QString kStartUp = QStringLiteral("05/03/2026|07:00:00|Velmora|Velmora|Velmora Start Up !!|Normal");

// Finds the list's visible horizontal header and clicks the middle of the given section, as a user
// sorts. sectionViewportPosition allows for horizontal scrolling. The test is failed if no such
// header is found.
void clickHeader(DialogDriver &d, int column)
{
    for (QHeaderView *header : d.control(IDC_LIST)->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !header->isVisible())
            continue;
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        return;
    }
    ADD_FAILURE() << "no header";
}

// The IDC_LIST control is a CListCtrl, cast so tests can read items, column widths and the
// selection.
CListCtrl *listOf(DialogDriver &d)
{
    return static_cast<CListCtrl *>(d.control(IDC_LIST));
}

class TrapDlgTest : public TrapHistoryTest
{
protected:
    // Two periods of events and, at the end, lines that are no records.
    void writeHistory()
    {
        // Opening the old period first puts its start-up record and "Old battery" line ahead of
        // the current period's lines in file order, which the date sort and the acknowledge mode
        // rely on.
        startPeriod(kOldPeriodDate, QStringLiteral("08:00:00"));
        append(event(kOldPeriodDate, "09:00:00", "UPS-4", "127.0.0.2", "Old battery", 4));
        startPeriod(kDate, QStringLiteral("07:00:00"));
        append(event(kDate, "10:00:00", "UPS-4", "127.0.0.2", "On battery", 4));
        append(event(kDate, "10:00:01", "UPS-6", "FD00::2", "Overload", 5));
        append(event(kDate, "10:00:02", "UPS-4", "127.0.0.2", "Link lost", 2));
        append(event(kDate, "10:00:03", "UPS-4", "127.0.0.2", "Low battery", 5));
        // The flag is set before writing, so in acknowledge mode this row shows ACK while the
        // other rows of the device show NACK.
        TrapSet acknowledged = event(kDate, "10:00:04", "UPS-4", "127.0.0.2", "Self test, done", 3);
        acknowledged.m_nAcknowledged = 1;
        append(acknowledged);
        // The raw lines share this head, with the seconds digit filled in by arg. Each of the
        // following lines breaks one rule that IsValidLogLine checks, and none of them appears in
        // any expected row list.
        const QString head = QStringLiteral("05/03/2026^10:00:0%1^UPS-4^127.0.0.2^");
        appendRaw(head.arg(5) + QStringLiteral("^5^2^6^3^7^0\r\n"));                    // an empty message
        appendRaw(head.arg(6) + QStringLiteral("Short^5^2^6^3^0\r\n"));                 // ten fields
        // With 390 characters of message, the line end falls beyond the reader's limit; the check
        // test shows a 400-character message failing for the same reason.
        appendRaw(head.arg(7) + QString(390, u'x') + QStringLiteral("^5^2^6^3^7^0\r\n")); // over-long
        appendRaw(u'^' + head.arg(8) + QStringLiteral("Lead^5^2^6^3^7^0\r\n"));
        // The last field has two digits where exactly one is accepted.
        appendRaw(head.arg(9) + QStringLiteral("Wide^5^2^6^3^7^01\r\n"));
        // A line in 8-bit text, and a last line without its line end.
        appendRawBytes(QByteArray("05/03/2026^10:00:09^UPS-4^127.0.0.2^Ansi^5^2^6^3^7^0\r\n"));
        // Without its line end, this last line fails the check and is not listed.
        appendRaw(QStringLiteral("05/03/2026^10:00:10^UPS-4^127.0.0.2^No end^5^2^6^3^7^0"));
    }
};

} // namespace

// Runs one dialog per opener and checks its rows and buttons. No address lists the whole log, and
// an address lists only that device's lines. Acknowledge mode, by its expected rows, lists the
// device's current-period records except the Disconnect one, and adds an ACK/NACK column.
TEST_F(TrapDlgTest, EachOpenerListsTheLinesItsModeSelects)
{
    writeHistory();
    const QString ups4 = QStringLiteral("127.0.0.2");
    // The address is compared as an address rather than as text, so this other spelling of the
    // IPv6 address matches the log's.
    const QString ups6 = QStringLiteral("fd00:0::2"); // the same address as the log's FD00::2
    // A text too short to name a device lists every record, as the trap log does, but with Clear
    // History hidden.
    const QString shortText = QStringLiteral("1.2.3"); // too short to name a device
    struct Case
    {
        const char *opener;
        const QString *address;
        int mode;
        QStringList rows;
        bool clearHistoryShown;
        bool clearHistoryEnabled;
    } cases[] = {
        {"Trap Log", nullptr, 0,
         {kOldStartUp, kOldBattery, kStartUp, kOnBattery, kOverload, kLinkLost, kLowBattery, kSelfTest}, true, true},
        {"Trap History of UPS-4", &ups4, 0, {kOldBattery, kOnBattery, kLinkLost, kLowBattery, kSelfTest}, false, false},
        {"Trap History of UPS-6", &ups6, 0, {kOverload}, false, false},
        {"Trap History, short address", &shortText, 0,
         {kOldStartUp, kOldBattery, kStartUp, kOnBattery, kOverload, kLinkLost, kLowBattery, kSelfTest}, false, false},
        {"Acknowledge UPS-4", &ups4, 1, {kOnBattery + "|NACK", kLowBattery + "|NACK", kSelfTest + "|ACK"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        TrapDlg dialog(nullptr, c.address, c.mode);
        dialogdriver::runModal(dialog, [&](DialogDriver &d) {
            // The log is read in the background; waitLoaded returns once the reader is done, so
            // the rows are complete before they are compared.
            ASSERT_TRUE(waitLoaded(dialog));
            EXPECT_EQ(rows(d, IDC_LIST), c.rows);
            EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Trap List"));
            EXPECT_EQ(d.comboItems(IDC_SEVERITY), (QStringList{"Critical", "Warning", "Information", "ALL"}));
            EXPECT_EQ(d.text(IDC_SEVERITY), QStringLiteral("ALL"));
            EXPECT_EQ(d.isVisible(IDC_ACKNOWLEDGE), c.mode == 1);
            EXPECT_FALSE(d.isEnabled(IDC_DETAIL));
            EXPECT_EQ(d.isVisible(IDC_CLEAR_HISTORY), c.clearHistoryShown);
            EXPECT_EQ(d.isEnabled(IDC_CLEAR_HISTORY), c.clearHistoryEnabled);
            CListCtrl *list = listOf(d);
            // The table's widths at least; headings and free width may widen them.
            const QList<int> least = c.mode ? QList<int>({80, 70, 90, 110, 230, 78, 70}) : QList<int>({80, 70, 90, 110, 300, 78});
            ASSERT_EQ(list->GetColumnCount(), least.size());
            for (int column = 0; column < list->GetColumnCount(); ++column)
                EXPECT_GE(list->GetColumnWidth(column), least[column]) << column;
            EXPECT_EQ(list->GetColumnText(c.mode ? 6 : 5), c.mode ? "Acknowledge" : "Severity");
            if (QString(c.opener) == "Acknowledge UPS-4")
                d.screenshot(QStringLiteral("w16-trap-acknowledge"));
            if (QString(c.opener) == "Trap Log")
                d.screenshot(QStringLiteral("w16-trap-list"));
            d.click(IDC_CLOSE);
        });
    }
}

TEST_F(TrapDlgTest, EveryHeadingIsReadWholeAndTheEventTextTakesTheFreeWidth)
{
    writeHistory();
    for (const int acknowledge : {0, 1}) {
        SCOPED_TRACE(acknowledge);
        const QString address = QStringLiteral("127.0.0.2");
        TrapDlg dialog(nullptr, &address, acknowledge);
        dialogdriver::runModal(dialog, [&](DialogDriver &d) {
            ASSERT_TRUE(waitLoaded(dialog));
            QHeaderView *header = nullptr;
            for (QHeaderView *h : d.control(IDC_LIST)->findChildren<QHeaderView *>())
                if (h->orientation() == Qt::Horizontal && h->isVisible())
                    header = h;
            ASSERT_NE(header, nullptr);
            // used sums the section widths. Each section must fit its heading's size hint, the
            // event column must widen past its least width, and the sections must fill the
            // viewport to within 30 pixels without passing its edge.
            int used = 0;
            for (int i = 0; i < header->count(); ++i) {
                EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << header->model()->headerData(i, Qt::Horizontal).toString().toStdString();
                used += header->sectionSize(i);
            }
            EXPECT_GT(header->sectionSize(4), acknowledge ? 230 : 300);
            EXPECT_LE(header->viewport()->width() - used, 30) << "no empty width beside cut texts";
            EXPECT_GE(header->viewport()->width(), used) << "no column pushed out of sight";
            d.screenshot(acknowledge ? "trap-history-acknowledge" : "trap-history");
            d.click(IDC_CLOSE);
        });
    }
}

TEST_F(TrapDlgTest, AnEmptyOrMissingLogListsNothing)
{
    // First with no log at all, then with a log that holds only two leading bytes and no records.
    // Both list nothing and show Clear History disabled.
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty log" : "no log");
        if (exists)
            filebytes::write(logPath(), QByteArray("\xFF\xFE", 2));
        TrapDlg dialog(nullptr, nullptr, 0);
        dialogdriver::runModal(dialog, [&](DialogDriver &d) {
            ASSERT_TRUE(waitLoaded(dialog));
            EXPECT_EQ(listOf(d)->GetItemCount(), 0);
            EXPECT_TRUE(d.isVisible(IDC_CLEAR_HISTORY));
            EXPECT_FALSE(d.isEnabled(IDC_CLEAR_HISTORY));
            d.click(IDC_CLOSE);
        });
        // In the missing-log case the file is still missing after the dialog, so opening and
        // reading create no log.
        EXPECT_EQ(QFile::exists(logPath()), exists) << "reading makes no log";
    }
}

TEST_F(TrapDlgTest, SeveritySearchAndSortNarrowAndOrderTheRows)
{
    writeHistory();
    TrapDlg dialog(nullptr, nullptr, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        // The severity combo filters the loaded rows: Critical keeps the two severity-5 events.
        d.selectCombo(IDC_SEVERITY, QStringLiteral("Critical"));
        EXPECT_EQ(rows(d, IDC_LIST), (QStringList{kOverload, kLowBattery}));
        d.selectCombo(IDC_SEVERITY, QStringLiteral("Information"));
        EXPECT_EQ(rows(d, IDC_LIST), (QStringList{kSelfTest}));

        d.setText(IDC_KEYWORD, QStringLiteral("battery"));
        // Search All reads the whole log again, puts the severity back to ALL, and keeps the three
        // lines whose text holds "battery".
        d.click(IDC_SEARCH_ALL);
        EXPECT_EQ(d.text(IDC_SEVERITY), QStringLiteral("ALL"));
        EXPECT_EQ(rows(d, IDC_LIST), (QStringList{kOldBattery, kOnBattery, kLowBattery}));
        // Search narrows the current rows only. The old-period battery row's time is 09:00:00, so
        // "10:00" drops it.
        d.setText(IDC_KEYWORD, QStringLiteral("10:00"));
        d.click(IDC_SEARCH);
        EXPECT_EQ(rows(d, IDC_LIST), (QStringList{kOnBattery, kLowBattery})) << "a search narrows what is shown";
        d.setText(IDC_KEYWORD, QStringLiteral("Battery"));
        d.click(IDC_SEARCH);
        EXPECT_EQ(rows(d, IDC_LIST), QStringList()) << "case-sensitive";
        // "Critical" occurs only as severity text, which Search All does not look at.
        d.setText(IDC_KEYWORD, QStringLiteral("Critical"));
        d.click(IDC_SEARCH_ALL);
        EXPECT_EQ(rows(d, IDC_LIST), QStringList()) << "the severity column is not searched";
        d.setText(IDC_KEYWORD, QString());
        d.click(IDC_SEARCH_ALL);
        // Eight rows: two start-up records and six listed events.
        EXPECT_EQ(listOf(d)->GetItemCount(), 8) << "an empty keyword keeps every row";

        d.setText(IDC_KEYWORD, QStringLiteral("UPS-4"));
        // The search has narrowed the list to UPS-4 rows, yet sorting by Time reads the whole log
        // again: the expected list holds all eight records.
        d.click(IDC_SEARCH);
        // Time: every record again, descending at the first click, ascending at the next.
        clickHeader(d, 1);
        ASSERT_TRUE(waitLoaded(dialog));
        // Time compares the time text alone, not the date, so the old period's 09:00:00 record
        // precedes the current start-up at 07:00:00 in descending order.
        EXPECT_EQ(rows(d, IDC_LIST), (QStringList{kSelfTest, kLowBattery, kLinkLost, kOverload, kOnBattery, kOldBattery,
                                                  kOldStartUp, kStartUp}));
        clickHeader(d, 1);
        ASSERT_TRUE(waitLoaded(dialog));
        // The second click on the same header sorts ascending, so the earliest time, the current
        // start-up at 07:00:00, comes first.
        EXPECT_EQ(rows(d, IDC_LIST).first(), kStartUp);
        // Date sorts only the rows shown, by their place in the log.
        d.selectCombo(IDC_SEVERITY, QStringLiteral("Warning"));
        clickHeader(d, 0);
        // Only the two Warning rows are reordered. The first click puts the later line of the file
        // first, and the next click reverses that.
        EXPECT_EQ(rows(d, IDC_LIST), (QStringList{kOnBattery, kOldBattery}));
        clickHeader(d, 0);
        EXPECT_EQ(rows(d, IDC_LIST), (QStringList{kOldBattery, kOnBattery}));
        d.click(IDC_CLOSE);
    });
}

// Texts that tie, and texts that differ only in case or beyond the first
// code unit, with lines of equal texts far apart: each column's order is
// that of its texts' UTF-16 code units, ties in file order both ways.
TEST_F(TrapDlgTest, EachColumnSortsByItsTextWithTiesInFileOrder)
{
    startPeriod(kDate, QStringLiteral("07:00:00"));
    const char *lines[] = {
        "05/03/2026^10:00:02^ups-b^10.0.0.2^on battery^5^2^6^3^7^0",
        "04/03/2026^10:00:01^UPS-a^10.0.0.10^On battery^8^2^6^3^7^0",
        "05/03/2026^10:00:01^UPS-b^10.0.0.2^Overload^4^2^6^3^7^0",
        "04/03/2026^10:00:02^UPS-a^10.0.0.10^on battery^9^2^6^3^7^0",
        "05/03/2026^10:00:01^ups-b^10.0.0.2^Overload^5^2^6^3^7^0",
        "05/03/2026^10:00:02^UPS-é^10.0.0.2^On battery^8^2^6^3^7^0",
    };
    QStringList fileOrder;
    for (const char *line : lines) {
        const QString text = QString::fromUtf8(line);
        appendRaw(text + QStringLiteral("\r\n"));
        fileOrder << text;
    }
    const QString start = QStringLiteral("05/03/2026|07:00:00|Velmora|Velmora|Velmora Start Up !!|Normal");
    const auto shown = [](const QString &line) {
        QStringList fields = line.split(u'^').first(6);
        const int severity = fields[5].toInt();
        fields[5] = severity == 5 ? QStringLiteral("Critical") : severity == 4 ? QStringLiteral("Warning")
                                                                                 : QStringLiteral("????");
        return fields.join(u'|');
    };
    TrapDlg dialog(nullptr, nullptr, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        // The start-up record written by startPeriod comes first, then the lines in file order.
        // stable_sort keeps ties in that order in both directions, so descending is not the
        // reverse of ascending wherever texts tie.
        QStringList all{start};
        for (const QString &line : fileOrder)
            all << shown(line);
        // Columns 1 to 5 are checked. Each is clicked twice; the first click gives descending
        // order and the second ascending, matching the order of the inner loop.
        for (int column = 1; column <= 5; ++column) {
            for (const bool descending : {true, false}) {
                QStringList expected = all;
                std::stable_sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
                    const QString x = a.split(u'|')[column], y = b.split(u'|')[column];
                    // QString::compare orders by UTF-16 code units. For example, ascending gives
                    // "UPS-a" < "UPS-b" < "UPS-é" < "ups-b": upper-case letters come before
                    // lower-case ones, and é sorts after the ASCII letters.
                    return descending ? x.compare(y) > 0 : x.compare(y) < 0;
                });
                clickHeader(d, column);
                ASSERT_TRUE(waitLoaded(dialog));
                EXPECT_EQ(rows(d, IDC_LIST), expected) << "column " << column << (descending ? " descending" : "");
            }
        }
        d.click(IDC_CLOSE);
    });
}

TEST_F(TrapDlgTest, DetailShowsEachSelectedRow)
{
    writeHistory();
    ScriptedMessageBoxes boxes;
    const QString address = QStringLiteral("127.0.0.2");
    TrapDlg dialog(nullptr, &address, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        // Rows 3 and 4 of this device's list are Low battery and Self test. Adding row 4 to the
        // selection makes Detail show one box per selected row, in row order.
        d.selectListItem(IDC_LIST, 3);
        EXPECT_TRUE(d.isEnabled(IDC_DETAIL));
        d.selectListItem(IDC_LIST, 4, true);
        d.click(IDC_DETAIL);
        // A double click on a row shows it too.
        CListCtrl *list = listOf(d);
        QRect rect;
        // The double click goes to the child widget under row 0's centre, in that widget's own
        // coordinates, because that widget, not the list control itself, receives mouse input.
        list->GetItemRect(0, &rect, LVIR_BOUNDS);
        QWidget *target = list->childAt(rect.center());
        ASSERT_NE(target, nullptr);
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(list, rect.center()));
        d.click(IDC_CLOSE);
    });
    // Three boxes: two from Detail, then one for row 0, Old battery, from the double click.
    ASSERT_EQ(boxes.boxes().size(), 3);
    EXPECT_TRUE(boxes.texts().at(2).contains(QStringLiteral("Trap: Old battery\n")));
    // The detail text gives one field per line, then a blank line before the severity.
    EXPECT_EQ(boxes.texts().at(0), QStringLiteral("Date: 05/03/2026\nTime: 10:00:03\nUPS Name: UPS-4\n"
                                                  "IP Address: 127.0.0.2\nTrap: Low battery\n\nSeverity: Critical"));
    EXPECT_EQ(boxes.boxes().at(0).caption, QStringLiteral("Trap Properties"));
    EXPECT_EQ(boxes.boxes().at(0).style, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(boxes.texts().at(1).contains(QStringLiteral("Trap: Self test, done\n")));
}

TEST_F(TrapDlgTest, AcknowledgingChangesOneCharacterAndTheStatusesSettle)
{
    // UPS-MIB alarms of their own codes, as the status derivation tells them apart.
    startPeriod(kDate, QStringLiteral("07:00:00"));
    // The last argument gives each alarm its own code, so acknowledging one leaves the others in
    // force.
    append(event(kDate, "10:00:00", "UPS-4", "127.0.0.2", "On battery", 4, 2));
    append(event(kDate, "10:00:03", "UPS-4", "127.0.0.2", "Low battery", 5, 3));
    TrapSet acknowledged = event(kDate, "10:00:04", "UPS-4", "127.0.0.2", "Self test, done", 3, 5);
    acknowledged.m_nAcknowledged = 1;
    append(acknowledged);
    // Statuses are derived once before the dialog opens. Both checked nodes, 11 and 10, start at 5
    // while Low battery is unacknowledged.
    OnDeviceStatusChanged(doc, QStringLiteral("127.0.0.2"), kEventKindFromTrapLog, *frame);
    ASSERT_EQ(doc.GetNodeStatus(11), 5);
    ASSERT_EQ(doc.GetNodeStatus(10), 5);
    const QString address = QStringLiteral("127.0.0.2");
    TrapDlg dialog(nullptr, &address, 1);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        EXPECT_FALSE(d.isEnabled(IDC_ACKNOWLEDGE));
        d.selectListItem(IDC_LIST, 1);
        EXPECT_TRUE(d.isEnabled(IDC_ACKNOWLEDGE));
        // The log bytes are compared before and after the click. The size is equal, and stepping
        // two bytes at a time finds exactly one UTF-16 unit changed, from '0' to '1'. So
        // acknowledging rewrites the flag in place rather than rewriting the line.
        const QByteArray before = logBytes();
        d.click(IDC_ACKNOWLEDGE);
        const QByteArray after = logBytes();
        ASSERT_EQ(after.size(), before.size());
        QList<int> changed;
        for (int i = 0; i < before.size(); i += 2)
            if (before.mid(i, 2) != after.mid(i, 2))
                changed << i;
        ASSERT_EQ(changed.size(), 1) << "one UTF-16 character";
        EXPECT_EQ(before.mid(changed[0], 2), QByteArray("0\0", 2));
        EXPECT_EQ(after.mid(changed[0], 2), QByteArray("1\0", 2));
        // Searching back from the changed unit to the previous newline unit gives the start of its
        // line. The text up to the flag must be the Low battery record, which proves the right
        // line was changed.
        const int lineStart = after.lastIndexOf(QByteArray("\n\0", 2), changed[0]) + 2;
        EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(after.constData() + lineStart),
                                       (changed[0] - lineStart) / 2)
                        .startsWith(QStringLiteral("05/03/2026^10:00:03^UPS-4^127.0.0.2^Low battery^5^")));
        EXPECT_EQ(listOf(d)->GetItemText(1, 6), QStringLiteral("ACK"));
        // seen records what the frame was sent, so the derivation runs while the modal dialog is
        // still open.
        EXPECT_TRUE(frame->seen.contains("34 127.0.0.2")) << "the status is derived while the dialog waits";
        // With Low battery acknowledged, On battery still holds both nodes at 4.
        EXPECT_EQ(doc.GetNodeStatus(11), 4) << "On battery is left";
        EXPECT_EQ(doc.GetNodeStatus(10), 4);

        // A row already acknowledged: no line changes, the frame is told again.
        d.selectListItem(IDC_LIST, 2);
        // Row 2, Self test, was acknowledged when written. The log stays byte-equal, yet the frame
        // is sent its messages again.
        d.click(IDC_ACKNOWLEDGE);
        EXPECT_EQ(logBytes(), after);
        d.selectListItem(IDC_LIST, 0);
        d.click(IDC_ACKNOWLEDGE);
        // Once On battery is acknowledged as well, both nodes fall to 0.
        EXPECT_EQ(doc.GetNodeStatus(11), 0);
        EXPECT_EQ(doc.GetNodeStatus(10), 0);
        d.screenshot(QStringLiteral("w16-trap-acknowledged"));
        d.click(IDC_CLOSE);
    });
    // Waits for the six queued messages, then sorts them so arrival order does not matter: three
    // "34" messages, one per click, and one "36" per event message.
    harness::pumpUntil([&] { return frame->seen.size() >= 6; });
    frame->seen.sort();
    EXPECT_EQ(frame->seen, (QStringList{"34 127.0.0.2", "34 127.0.0.2", "34 127.0.0.2", "36 Low battery",
                                        "36 On battery", "36 Self test, done"}));
}

TEST_F(TrapDlgTest, OfTwoSameLinesTheFirstIsAcknowledged)
{
    startPeriod(kDate, QStringLiteral("07:00:00"));
    const TrapSet twin = event(kDate, "10:00:00", "UPS-4", "127.0.0.2", "On battery", 4);
    append(twin);
    // Two identical lines, so the dialog cannot tell its two rows apart by text.
    append(twin);
    const QString address = QStringLiteral("127.0.0.2");
    TrapDlg dialog(nullptr, &address, 1);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        ASSERT_EQ(listOf(d)->GetItemCount(), 2);
        d.selectListItem(IDC_LIST, 1);
        // Both clicks act on row 1. The first sets the flag of the first matching line in the
        // file; the second finds that line already flagged and sets the next one's.
        d.click(IDC_ACKNOWLEDGE);
        d.selectListItem(IDC_LIST, 1);
        d.click(IDC_ACKNOWLEDGE);
        d.click(IDC_CLOSE);
    });
    QStringList flags;
    // field(10) is each line's acknowledgement flag; the start-up record's "0" comes first.
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) { flags << line.field(10); });
    EXPECT_EQ(flags, (QStringList{"0", "1", "1"})) << "the second click finds the second line";
}

// Each case spoils the log after the dialog has loaded. The acknowledgement must then fail: the
// log stays as spoiled, the row stays NACK, an error box appears, and the frame is sent nothing.
TEST_F(TrapDlgTest, AFailedAcknowledgementIsShownAndChangesNothing)
{
    writeHistory();
    const QString address = QStringLiteral("127.0.0.2");
    const QByteArray original = logBytes();
    struct Case
    {
        const char *what;
        std::function<void()> spoil;
    } cases[] = {
        {"log deleted", [&] { QFile::remove(logPath()); }},
        {"line changed", [&] {
             // The case of one letter in the raw UTF-16 bytes is changed, keeping the length, so
             // the shown record no longer matches any line.
             QByteArray bytes = original;
             const QString from = QStringLiteral("Low battery"), to = QStringLiteral("Low Battery");
             bytes.replace(QByteArray(reinterpret_cast<const char *>(from.utf16()), from.size() * 2),
                           QByteArray(reinterpret_cast<const char *>(to.utf16()), to.size() * 2));
             filebytes::write(logPath(), bytes);
         }},
        {"new period", [&] { startPeriod(kDate, QStringLiteral("11:00:00")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the original bytes and period, because the previous case's spoil
        // changed the file and possibly the period globals.
        filebytes::write(logPath(), original);
        g_strPeriodDate = kDate;
        g_strPeriodTime = QStringLiteral("07:00:00");
        frame->seen.clear();
        ScriptedMessageBoxes boxes;
        TrapDlg dialog(nullptr, &address, 1);
        QByteArray spoiled;
        dialogdriver::runModal(dialog, [&](DialogDriver &d) {
            ASSERT_TRUE(waitLoaded(dialog));
            c.spoil();
            spoiled = logBytes();
            d.selectListItem(IDC_LIST, 1);
            d.click(IDC_ACKNOWLEDGE);
            EXPECT_EQ(listOf(d)->GetItemText(1, 6), QStringLiteral("NACK"));
            d.click(IDC_CLOSE);
        });
        // Lets anything posted to the frame arrive before checking that nothing was sent.
        QCoreApplication::processEvents();
        EXPECT_EQ(logBytes(), spoiled);
        EXPECT_EQ(boxes.texts(), QStringList{"Acknowledge(r) Operation is Fail !!  "});
        EXPECT_EQ(boxes.boxes().value(0).caption, QStringLiteral("Error"));
        EXPECT_EQ(boxes.boxes().value(0).style, UINT(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(frame->seen, QStringList()) << "the frame is told nothing";
    }
}

TEST_F(TrapDlgTest, SaveToFileWritesTheShownRowsToTheFileItAsksAbout)
{
    writeHistory();
    ChosenFile chosen;
    ScriptedMessageBoxes boxes;
    const QString address = QStringLiteral("127.0.0.2");
    const QByteArray expected = QByteArray("Date: 05/03/2026  Time: 10:00:03  Device Name: UPS-4  IP Address: 127.0.0.2"
                                           "  Trap: Low battery   Severity: Critical\r\n");
    const QString saved = folder.filePath(QStringLiteral("history.txt"));
    TrapDlg dialog(nullptr, &address, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        d.selectCombo(IDC_SEVERITY, QStringLiteral("Critical"));
        // ChosenFile supplies the path the save dialog returns. The name has no ".txt", so the
        // file is written as history.txt; only the one Critical row of this address is saved.
        chosen.path = folder.filePath(QStringLiteral("history"));
        d.click(IDC_SAVE_TO_FILE);
        EXPECT_EQ(filebytes::read(saved), expected) << "\".txt\" added to a name without it";
        EXPECT_TRUE(boxes.boxes().isEmpty()) << "a new file is not asked about";

        chosen.path = saved;
        d.selectCombo(IDC_SEVERITY, QStringLiteral("ALL"));
        // Enter on the question keeps the file.
        d.click(IDC_SAVE_TO_FILE);
        EXPECT_EQ(filebytes::read(saved), expected) << "the default answer";
        boxes.answerNext(IDYES);
        d.click(IDC_SAVE_TO_FILE);
        EXPECT_EQ(filebytes::read(saved).count("\r\n"), 5);
        // A chosen name already ending in ".txt" gets no second extension.
        EXPECT_FALSE(QFile::exists(saved + QStringLiteral(".txt")));
        // An empty path stands for a cancelled file dialog: nothing is asked or written.
        chosen.path.clear();
        d.click(IDC_SAVE_TO_FILE); // cancelled
        // A folder that is not there: the failure and its reason are told,
        // and the dialog stays with its rows.
        chosen.path = folder.filePath(QStringLiteral("no-such-folder/history"));
        d.click(IDC_SAVE_TO_FILE);
        EXPECT_TRUE(d.window()->isVisible());
        EXPECT_EQ(listOf(d)->GetItemCount(), 5);
        d.click(IDC_CLOSE);
    });
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_EQ(boxes.texts().mid(0, 2), QStringList(2, saved + QStringLiteral(" already exists.\nDo you want to replace it?")));
    EXPECT_EQ(boxes.texts().value(2), QStringLiteral("The trap history could not be saved to %1:\nNo such file or directory")
                                          .arg(folder.filePath(QStringLiteral("no-such-folder/history.txt"))));
    EXPECT_EQ(boxes.boxes().value(2).style, UINT(MB_OK | MB_ICONSTOP));
    // There are five requests, one per click including the cancelled one. The first is a save
    // dialog with an all-files filter.
    ASSERT_EQ(chosen.requests.size(), 5);
    EXPECT_FALSE(chosen.requests[0].open);
    EXPECT_EQ(chosen.requests[0].filter, QStringLiteral("All Files (*.*)|*.*||"));
}

TEST_F(TrapDlgTest, ClearHistoryLeavesTheStartUpRecordOfThisPeriod)
{
    writeHistory();
    ScriptedMessageBoxes boxes;
    boxes.answerNext(IDNO);
    boxes.answerNext(IDYES);
    TrapDlg dialog(nullptr, nullptr, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        d.click(IDC_CLEAR_HISTORY);
        // The first answer is No, so all eight rows remain.
        EXPECT_EQ(listOf(d)->GetItemCount(), 8) << "answered No";
        d.click(IDC_CLEAR_HISTORY);
        EXPECT_EQ(listOf(d)->GetItemCount(), 0);
        clickHeader(d, 1);
        // Clicking a header after clearing starts no read.
        EXPECT_FALSE(dialog.IsLoading()) << "no sorting after clearing";
        EXPECT_EQ(listOf(d)->GetItemCount(), 0);
        d.click(IDC_CLOSE);
    });
    EXPECT_EQ(boxes.texts(), QStringList(2, "WARNING: Are you sure to clear all Trap history ?"));
    EXPECT_EQ(boxes.boxes().value(1).style, UINT(MB_YESNO | MB_ICONSTOP));
    // Only the current period's start-up line remains after the file's two leading bytes. A
    // current-period read still finds this line as its start.
    const QString line = QStringLiteral("05/03/2026^07:00:00^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0\r\n");
    EXPECT_EQ(logBytes(), QByteArray("\xFF\xFE", 2)
                              + QByteArray(reinterpret_cast<const char *>(line.utf16()), line.size() * 2));
    QStringList period;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &l) { period << l.text; });
    EXPECT_EQ(period.size(), 1) << "the period's readers find their starting line";

    // A new dialog lists just that start-up record.
    TrapDlg again(nullptr, nullptr, 0);
    dialogdriver::runModal(again, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(again));
        EXPECT_EQ(rows(d, IDC_LIST), QStringList{kStartUp});
        d.click(IDC_CLOSE);
    });
}

TEST_F(TrapDlgTest, ALogCutOrReplacedWhileOpenIsReadAgainAsItIs)
{
    writeHistory();
    TrapDlg dialog(nullptr, nullptr, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        QByteArray bytes = logBytes();
        // Cutting the file before the first "Old" text leaves the old start-up record and part of
        // its next line. Sorting reads again, and the partial line is not listed.
        filebytes::write(logPath(), bytes.left(bytes.indexOf(QByteArray("O\0l\0d\0", 6))));
        clickHeader(d, 2);
        ASSERT_TRUE(waitLoaded(dialog));
        EXPECT_EQ(rows(d, IDC_LIST), QStringList{kOldStartUp});
        // 4097 bytes of one repeated value and no line end: the next read lists nothing.
        filebytes::write(logPath(), QByteArray(4097, '\x5e'));
        clickHeader(d, 2);
        ASSERT_TRUE(waitLoaded(dialog));
        EXPECT_EQ(listOf(d)->GetItemCount(), 0);
        QFile::remove(logPath());
        // A removed log read again also lists nothing.
        clickHeader(d, 3);
        ASSERT_TRUE(waitLoaded(dialog));
        EXPECT_EQ(listOf(d)->GetItemCount(), 0);
        d.click(IDC_CLOSE);
    });
}

TEST_F(TrapDlgTest, ALongLogFillsTheListInPartsWhileTheWindowAnswers)
{
    startPeriod(kDate, QStringLiteral("07:00:00"));
    QString text;
    const int count = 50000;
    // Times count up from i: minutes are i / 60 % 60 and seconds i % 60, each two digits, so the
    // lines are all distinct.
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("05/03/2026^10:%1:%2^UPS-4^127.0.0.2^Event %3^4^2^6^3^7^0\r\n")
                    .arg(i / 60 % 60, 2, 10, QChar(u'0'))
                    .arg(i % 60, 2, 10, QChar(u'0'))
                    .arg(i);
    appendRaw(text);
    TrapDlg dialog(nullptr, nullptr, 0);
    QStringList titles;
    // The log is held while the window opens, as a busy writer would hold it.
    g_csTrapLog.Enter();
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        QObject::connect(d.window(), &QWidget::windowTitleChanged, d.window(),
                         [&](const QString &title) { titles << title; });
        EXPECT_TRUE(dialog.IsLoading());
        EXPECT_FALSE(d.isEnabled(IDC_SEARCH)) << "searching waits for all the records";
        EXPECT_FALSE(d.isEnabled(IDC_SAVE_TO_FILE));
        g_csTrapLog.Leave();
        ASSERT_TRUE(waitLoaded(dialog));
        // count + 1 rows, counting the start-up record.
        EXPECT_EQ(listOf(d)->GetItemCount(), count + 1);
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Trap List"));
        EXPECT_TRUE(d.isEnabled(IDC_SEARCH));
        d.setText(IDC_KEYWORD, QStringLiteral("Event 4999"));
        d.click(IDC_SEARCH);
        // Eleven matches: "Event 4999" and "Event 49990" to "Event 49999".
        EXPECT_EQ(listOf(d)->GetItemCount(), 11);
        // Showing every row again fills the list in turns, the dialog loading meanwhile.
        d.selectCombo(IDC_SEVERITY, QStringLiteral("Warning"));
        EXPECT_TRUE(dialog.IsLoading());
        EXPECT_FALSE(d.isEnabled(IDC_SEARCH));
        ASSERT_TRUE(waitLoaded(dialog));
        EXPECT_EQ(listOf(d)->GetItemCount(), count);
        // Search All reads the log again with the keyword still set, giving the same 11 rows, and
        // puts the severity back to ALL.
        d.click(IDC_SEARCH_ALL);
        EXPECT_TRUE(dialog.IsLoading());
        EXPECT_FALSE(d.isEnabled(IDC_SAVE_TO_FILE));
        ASSERT_TRUE(waitLoaded(dialog));
        EXPECT_EQ(listOf(d)->GetItemCount(), 11) << "the keyword still applies";
        EXPECT_EQ(d.text(IDC_SEVERITY), QStringLiteral("ALL"));
        EXPECT_TRUE(d.isEnabled(IDC_SEARCH));
        EXPECT_TRUE(d.isEnabled(IDC_CLEAR_HISTORY));
        d.click(IDC_CLOSE);
    });
    // While reading, the title carries progress after "Trap List - reading "; the
    // windowTitleChanged handler collects each title.
    EXPECT_FALSE(titles.filter(QStringLiteral("Trap List - reading ")).isEmpty()) << "progress is shown";
}

TEST_F(TrapDlgTest, ARowSelectedWhileASortReadsKeepsItsEventWhenTheOrderIsPut)
{
    startPeriod(kDate, QStringLiteral("07:00:00"));
    QString text;
    const int count = 30000;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("05/03/2026^10:00:00^UPS-%1^127.0.0.2^Event %2^4^2^6^3^7^0\r\n").arg(count - i).arg(i);
    appendRaw(text);
    TrapDlg dialog(nullptr, nullptr, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(dialog));
        CListCtrl *list = listOf(d);
        clickHeader(d, 4); // descending by event text: the start-up record, then "Event 9999"
        // Waits only until the sorted list shows two rows. The assert that follows requires the
        // read to still be running when the row is selected.
        while (dialog.IsLoading() && list->GetItemCount() < 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(dialog.IsLoading()) << "the log was read before a row could be selected";
        // Row 1 is still in file order here, "Event 0". Once the sorted order is put in place, the
        // selection must follow that event rather than stay at index 1.
        list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); // in file order: "Event 0"
        ASSERT_TRUE(waitLoaded(dialog));
        EXPECT_EQ(list->GetItemText(1, 4), QStringLiteral("Event 9999"));
        const int row = list->GetNextItem(-1, LVNI_SELECTED);
        EXPECT_EQ(list->GetItemText(row, 4), QStringLiteral("Event 0"));
        EXPECT_EQ(list->GetItemText(row, 2), QStringLiteral("UPS-30000"));
        // The selection is a single row, not the new row 1 as well.
        EXPECT_EQ(list->GetNextItem(row, LVNI_SELECTED), -1);
        EXPECT_TRUE(d.isEnabled(IDC_DETAIL));
        d.click(IDC_CLOSE);
    });
}

TEST_F(TrapDlgTest, ClosingWhileReadingStopsTheReader)
{
    startPeriod(kDate, QStringLiteral("07:00:00"));
    // 100000 lines make the read long enough that the dialog is still loading when Close is
    // clicked.
    appendRaw(QStringLiteral("05/03/2026^10:00:00^UPS-4^127.0.0.2^Event^4^2^6^3^7^0\r\n").repeated(100000));
    TrapDlg dialog(nullptr, nullptr, 0);
    dialogdriver::runModal(dialog, [&](DialogDriver &d) {
        EXPECT_TRUE(dialog.IsLoading());
        d.click(IDC_CLOSE);
    });
    // The dialog's end waits for its reader; nothing is left to arrive.
    QCoreApplication::processEvents();
}

TEST(TrapLogLineCheck, AcceptsOnlyWholeRecords)
{
    // A whole record has eleven non-empty fields split by '^', no leading '^', a one-character
    // last field, and a line end within the limit. Text after the line end is ignored.
    const QString good = QStringLiteral("05/03/2026^10:00:00^UPS-4^127.0.0.2^On battery^4^2^6^3^7^0\n");
    const struct
    {
        QString line;
        bool valid;
    } cases[] = {
        {good, true},
        {QStringLiteral("05/03/2026^07:00:00^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0\n"), true},
        {QString(good).replace(QStringLiteral("^0\n"), QStringLiteral("^1\n")), true},
        {QString(good).remove(QStringLiteral("\n")), false},                                    // no line end
        {u'^' + good, false},                                                                  // leading "^"
        {QString(good).replace(QStringLiteral("On battery"), QString()), false},               // empty field
        {QString(good).replace(QStringLiteral("^2^6"), QStringLiteral("^6")), false},          // ten fields
        {QString(good).replace(QStringLiteral("^7^0"), QStringLiteral("^7^0^1")), false},      // twelve fields
        {QString(good).replace(QStringLiteral("^0\n"), QStringLiteral("^00\n")), false},       // wide last field
        {QString(good).replace(QStringLiteral("^0\n"), QStringLiteral("^\n")), false},         // empty last field
        {QString(good).replace(QStringLiteral("On battery"), QString(400, u'x')), false},      // no line end in 400
        {QString(good) + QStringLiteral("trailing"), true},                                   // what follows the line end
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidLogLine(c.line), c.valid) << qPrintable(c.line);
}
