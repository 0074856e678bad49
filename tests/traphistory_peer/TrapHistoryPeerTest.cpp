// The trap history on a trap log that the trap receiver wrote from
// snmptrap's traps: the openers list the received events, an
// acknowledgement changes one character and settles the statuses, and the
// log that Clear History leaves is read on by the receiver and the dialog.
#include "console/TrapDlg.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "engine/TrapLog.h"
#include "engine/TrapReceiverThread.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Thread.h"
#include "platform/framework/ListCtrl.h"
#include "platform/snmplib/SnmpDll.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MapNodes.h"
#include "tests/support/TrapRoadFrame.h"

#include <QCoreApplication>
#include <memory>

using namespace trap_list;
using dialogdriver::DialogDriver;

namespace {

using namespace std::chrono_literals;

// Passed to snmptrap as the trap OID followed by OID, type, value triples: one integer value 7 and
// one object-identifier value.
const std::string kAlarmTrap = "1.3.6.1.2.1.33.2.0.3";
const std::vector<std::string> kAlarmBindings = {"1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7",
                                                 "1.3.6.1.2.1.33.1.6.2.1.2.7", "o", "1.3.6.1.2.1.33.1.6.3.2"};

class Frame : public TrapRoadFrame
{
public:
    using TrapRoadFrame::TrapRoadFrame;
    // Acknowledgements are answered here with 0, and the address of each acknowledged trap is kept
    // in arrival order.
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == WM_TRAP_ACKNOWLEDGED) {
            if (const std::unique_ptr<TrapSet> trap = platform::TakePayload<TrapSet>(w))
                acknowledged << trap->m_strIP;
            return 0;
        }
        return TrapRoadFrame::WindowProc(message, w, l);
    }
    QStringList acknowledged;
};

bool waitLoaded(const TrapDlg &dialog)
{
    // Returns false after 60 seconds, so the caller's ASSERT stops the modal script instead of
    // hanging.
    return harness::pumpUntil([&] { return !dialog.IsLoading(); }, std::chrono::seconds(60));
}

QStringList rows(DialogDriver &d)
{
    auto *list = static_cast<CListCtrl *>(d.control(IDC_LIST));
    QStringList out;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        QStringList cells;
        // Starts at column 2, so the first two columns never enter the compared text; the
        // remaining cells are joined with '|'.
        for (int column = 2; column < list->GetColumnCount(); ++column)
            cells << list->GetItemText(row, column);
        out << cells.join(u'|');
    }
    return out;
}

class TrapHistoryPeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        platform::overrideProgramFolder(QString::fromStdString(m_folder.path()));
        g_strPeriodDate.clear();
        // The period is begun before the map and receiver exist, so the log opens with this
        // period's start-up record, which the first dialog lists.
        BeginTrapLogPeriod();
        m_doc = new OrbaMap; // the receiver keeps it for the rest of the process
        {
            platform::CAutoCriticalSection lock(&g_csDocument);
            m_doc->m_nodeList = {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Room"),
                                 mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-4", "127.0.0.2")};
        }
        m_frame = std::make_unique<Frame>(*m_doc);
        g_hMainFrame = m_frame->GetSafeHwnd();
        g_nIpMode = 1;
        // The receiver thread is given the map and runs above normal priority; the trap thread
        // must report 1 or SetUp fails.
        platform::AfxBeginThread(TrapReceiverThread, m_doc, platform::THREAD_PRIORITY_ABOVE_NORMAL);
        ASSERT_EQ(DLL_StartTrapThread(), 1);
    }
    void TearDown() override
    {
        // The trap thread is stopped first, before the frame handle is cleared and the folder
        // override is undone.
        DLL_StopTrapThread();
        g_hMainFrame = 0;
        platform::overrideProgramFolder(QString());
    }

    // Sends the UPS alarm from the device and waits until the log holds `lines` events.
    void sendAlarm(int lines)
    {
        std::vector<std::string> argv = {"snmptrap", "-m", "", "-M", "", "-v", "2c", "-c", "public",
                                         "--clientaddr=127.0.0.2", "127.0.0.1", "", kAlarmTrap};
        argv.insert(argv.end(), kAlarmBindings.begin(), kAlarmBindings.end());
        harness::RunOptions options;
        // SNMP_PERSISTENT_DIR points snmptrap's persistent files into the test folder.
        options.env = {"SNMP_PERSISTENT_DIR=" + m_folder.path()};
        ASSERT_EQ(harness::runCommand(argv, options).exitCode, 0);
        // Waits up to 10 seconds for exactly `lines` UPS-4 lines; a count that goes past the
        // target also ends in failure.
        ASSERT_TRUE(harness::pumpUntil([&] { return eventLines() == lines; }, 10s));
        // The frame has derived the status once the line is there and its message handled.
        QCoreApplication::processEvents();
    }
    int eventLines()
    {
        int n = 0;
        // Counts only lines whose field 2 is UPS-4, so the start-up record is not counted.
        ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) { n += line.field(2) == "UPS-4"; });
        return n;
    }
    QByteArray logBytes() const { return filebytes::read(QString::fromStdString(m_folder.file("kttrap.log"))); }

    harness::TempDir m_folder;
    OrbaMap *m_doc = nullptr;
    std::unique_ptr<Frame> m_frame;
};

} // namespace

TEST_F(TrapHistoryPeer, ReceivedTrapsAreListedAcknowledgedAndClearedBack)
{
    // The alarm row ends with the alarm's language string and then the Warning severity column.
    const QString alarm = LoadLangString(60775) + QStringLiteral("|Warning");
    const QString address = QStringLiteral("127.0.0.2");
    ASSERT_NO_FATAL_FAILURE(sendAlarm(1));
    // Waits for the device to reach status 4 and then expects its group to show the same.
    ASSERT_TRUE(harness::pumpUntil([&] { return m_doc->GetNodeStatus(11) == 4; }));
    EXPECT_EQ(m_doc->GetNodeStatus(10), 4);

    TrapDlg all(nullptr, nullptr, 0);
    dialogdriver::runModal(all, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(all));
        // With no address and mode 0, the dialog lists the whole log: the start-up record and then
        // the alarm.
        EXPECT_EQ(rows(d), (QStringList{"Velmora|Velmora|Velmora Start Up !!|Normal", "UPS-4|127.0.0.2|" + alarm}));
        d.click(IDC_CLOSE);
    });

    // Given the address and mode 1, the dialog lists only that device's events, with an
    // acknowledgement column that reads NACK before the click.
    TrapDlg acknowledge(nullptr, &address, 1);
    const QByteArray before = logBytes();
    dialogdriver::runModal(acknowledge, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(acknowledge));
        ASSERT_EQ(rows(d), QStringList{"UPS-4|127.0.0.2|" + alarm + "|NACK"});
        d.selectListItem(IDC_LIST, 0);
        d.click(IDC_ACKNOWLEDGE);
        EXPECT_EQ(rows(d), QStringList{"UPS-4|127.0.0.2|" + alarm + "|ACK"});
        d.screenshot(QStringLiteral("w16-trap-acknowledge-received"));
        d.click(IDC_CLOSE);
    });
    const QByteArray after = logBytes();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    // Compares two bytes at a time, one UTF-16 unit each, and expects exactly one unit to differ;
    // the line is then expected to end in "1" before CR LF.
    for (int i = 0; i < before.size(); i += 2)
        changed += before.mid(i, 2) != after.mid(i, 2);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(after.endsWith(QByteArray("1\0\r\0\n\0", 6)));
    // Acknowledging the only alarm returns both the device and its group to status 0.
    EXPECT_EQ(m_doc->GetNodeStatus(11), 0) << "no unacknowledged event is left";
    EXPECT_EQ(m_doc->GetNodeStatus(10), 0);
    // The frame's record can arrive after the dialog closes, so events are pumped until it holds
    // an entry.
    harness::pumpUntil([&] { return !m_frame->acknowledged.isEmpty(); });
    EXPECT_EQ(m_frame->acknowledged, QStringList{address});

    dialogdriver::ScriptedMessageBoxes boxes;
    // Yes answers the clear's message box, so the log is cleared when the button is clicked.
    boxes.answerNext(IDYES);
    TrapDlg clear(nullptr, nullptr, 0);
    dialogdriver::runModal(clear, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(clear));
        d.click(IDC_CLEAR_HISTORY);
        d.click(IDC_CLOSE);
    });
    // The receiver goes on with the cleared log, and this period's readers find the new event.
    ASSERT_NO_FATAL_FAILURE(sendAlarm(1));
    // sendAlarm(1) succeeding means the old alarm is gone; the address dialog then lists only the
    // new, unacknowledged event.
    ASSERT_TRUE(harness::pumpUntil([&] { return m_doc->GetNodeStatus(11) == 4; }));
    TrapDlg again(nullptr, &address, 1);
    dialogdriver::runModal(again, [&](DialogDriver &d) {
        ASSERT_TRUE(waitLoaded(again));
        EXPECT_EQ(rows(d), QStringList{"UPS-4|127.0.0.2|" + alarm + "|NACK"});
        d.click(IDC_CLOSE);
    });
}
