// View > Trap Log > Clear History on the running console: the history goes,
// the statuses shown stay, in the list and at the device monitor, and the
// poller goes on from the links it reported lost.
#include "MapViewsFixture.h"
#include "engine/PollingThread.h"
#include "engine/TrapLog.h"
#include "tests/harness/TftpServer.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/StatusFile.h"
#include "tests/support/UpsAlarmTrap.h"

namespace {

// The status number an UPDATE_STATUS record carries for a device that answers; the poll below
// expects it for UPS-C once that device replies.
constexpr uint8_t kNormal = 0;

// The poller that the test runs on its own thread takes no pause; the
// console's workers stay held by the clock they have.
class UnpausedOnThisThread final : public platform::Clock
{
public:
    // Wraps the clock that was in place before and forwards the time and tick calls to it
    // unchanged.
    explicit UnpausedOnThisThread(platform::Clock &others) : m_others(others) {}
    QDateTime localNow() override { return m_others.localNow(); }
    uint64_t tickCount() override { return m_others.tickCount(); }
    void sleep(uint32_t milliseconds) override
    {
        // m_thread is the thread that built this wrapper, the test thread inside pollOnce. Only
        // that thread's sleeps are skipped, so RunCycle finishes at once while the console's
        // worker threads still sleep on the held clock and stay held.
        if (QThread::currentThread() != m_thread)
            m_others.sleep(milliseconds);
    }

private:
    platform::Clock &m_others;
    QThread *const m_thread = QThread::currentThread();
};

class ClearHistory : public MapViews
{
protected:
    // A polled device under group 8100 at level 2, so each one is a member of "Hall" in the map
    // the test opens.
    static Node device(uint32_t id, const char *name, const char *address)
    {
        Node n = mapnodes::polledDevice(QString::fromLatin1(address), QString::fromLatin1(name));
        n.m_nId = id;
        n.m_nParentId = 8100;
        n.m_cLevel = 2;
        return n;
    }

    // One poller cycle over the console's map; its events reach the frame.
    void pollOnce(Poller &poller)
    {
        // The wrapper lives only for this cycle, so the held clock must be installed again before
        // it goes out of scope; otherwise the global clock would point at a destroyed object.
        UnpausedOnThisThread unpaused(*heldClock());
        platform::setClock(&unpaused);
        poller.RunCycle();
        platform::setClock(heldClock());
    }

    bool shows(const char *name, const QString &status)
    {
        // Pumps events until the named row's fourth column (index 3) shows `status`, and returns
        // false if pumpUntil gives up first.
        return harness::pumpUntil([&] { return list().GetItemText(listRow(QString::fromLatin1(name)), 3) == status; });
    }

    QStringList statusColumn() { return listColumn(3); }

    // Reads the whole trap log and keeps field 4, the message, of each line whose field 3 is
    // `address`, in log order.
    static QStringList messagesOf(const QString &address)
    {
        QStringList messages;
        ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) {
            if (line.field(3) == address)
                messages << line.field(4);
        });
        return messages;
    }

    void clearHistoryThroughTheMenu()
    {
        // Answers Yes to every message box, so Clear History's confirmation goes through without a
        // person.
        class Yes final : public platform::MessageBoxService
        {
        public:
            int show(HWND, const QString &, const QString &, UINT) override { return IDYES; }
        } yes;
        platform::setMessageBoxService(&yes);
        // Runs on the next modal dialog, the trap log that the menu command opens. The Clear
        // History button is enabled only after a wait, so it is clicked once it is enabled, and
        // Close then ends the dialog so SendMessage returns.
        dialogdriver::NextModal clear([](dialogdriver::DialogDriver &d) {
            harness::pumpUntil([&] { return d.control(trap_list::IDC_CLEAR_HISTORY)->isEnabled(); });
            d.click(trap_list::IDC_CLEAR_HISTORY);
            d.click(trap_list::IDC_CLOSE);
        });
        m_frame->SendMessage(WM_COMMAND, ID_VIEW_TRAP_LOG, 0);
        // Puts back the fixture's service before `yes`, a local, goes out of scope.
        platform::setMessageBoxService(&m_boxes);
    }
};

} // namespace

TEST_F(ClearHistory, ChangesNoStatusAndADeviceLostBeforeIsWrittenRegainedOnceItAnswers)
{
    harness::TftpServer onBattery("127.0.0.2");
    onBattery.putFile("sysinfo", statusfile::sysinfo("127.0.0.2"));
    openMapFile({node(NodeKind::Group, 8100, 0, 1, "Hall"), device(8101, "UPS-A", "127.0.0.2"),
                 device(8102, "UPS-B", "127.0.0.3"), device(8103, "UPS-C", "127.0.0.4")});
    clickTree(idOf("Hall"));
    useReportView();
    harness::RunOptions options;
    options.env = {"SNMP_PERSISTENT_DIR=" + m_folder.path()};
    ASSERT_EQ(harness::runCommand(upsalarm::onBatteryTrap("127.0.0.2"), options).exitCode, 0);
    ASSERT_TRUE(shows("UPS-A", "Warning"));
    Poller poller(m_document);
    pollOnce(poller);
    ASSERT_TRUE(shows("UPS-C", "Disconnect"));
    // Rows in map order: UPS-A keeps the trap's Warning, and the other two are lost.
    const QStringList before = {"Warning", "Disconnect", "Disconnect"};
    ASSERT_EQ(statusColumn(), before);
    // Empties the pipe so the later counts of monitor messages start from nothing.
    drainMonitor();

    clearHistoryThroughTheMenu();
    EXPECT_EQ(statusColumn(), before);
    // Hall's rolled-up status stays 4, the value for Warning, as its members' statuses are not
    // touched.
    EXPECT_EQ(nodeNamed("Hall").m_cStatus, 4);
    // A count of zero still collects anything that comes, so this fails if clearing sends the
    // monitor even one message.
    EXPECT_EQ(monitorMessages(0), std::vector<std::string>{});
    QStringList history;
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) { history << line.field(2); });
    EXPECT_EQ(history, QStringList{"Velmora"}) << "only the start-up record is left";

    // UPS-B stays silent; UPS-C answers.
    harness::TftpServer answering("127.0.0.4");
    answering.putFile("sysinfo", statusfile::sysinfo("127.0.0.4"));
    // Second cycle: UPS-C now answers and UPS-B stays silent.
    pollOnce(poller);
    EXPECT_TRUE(shows("UPS-C", "Normal"));
    EXPECT_EQ(statusColumn(), QStringList({"Warning", "Disconnect", "Normal"}));
    // Exactly one message: UPS-C back at status 0. A second message, for example one for UPS-B,
    // would show up in the list and fail the check.
    EXPECT_EQ(monitorMessages(1),
              std::vector<std::string>{pipetest::message("UPDATE_STATUS", pipetest::statusRecord("127.0.0.4", kNormal))});
    EXPECT_EQ(messagesOf(QStringLiteral("127.0.0.4")),
              QStringList{QStringLiteral("Communication to the device has been established.")});
    // UPS-B was lost before the clear. The poller still knows it is lost, so it writes no new loss
    // line even though the log is now empty.
    EXPECT_TRUE(messagesOf(QStringLiteral("127.0.0.3")).isEmpty()) << "known lost, not written again";
    screenshot("clear-history-after-the-next-poll");
}
