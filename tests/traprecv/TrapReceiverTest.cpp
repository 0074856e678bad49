/*
 * Tests TrapReceiver::HandleForwarded from datagram to its three outputs: a line in the trap log,
 * messages to the main frame, and batches for the notification thread. Each test builds a
 * forwarded datagram: a 20-byte header with the sender's IPv4 address at byte 12, followed by the
 * trap text and a NUL. It then reads back the log's current period, a Frame that records what it
 * is posted, and a RecordingNotifier. Several fixture nodes share an address, so the tests can
 * check which node names an event. BeginBatch and EndBatch hold logging and posting until the
 * batch ends.
 */
#include "TrapLogWorld.h"

#include "engine/OrbaMap.h"
#include "engine/LangString.h"
#include "engine/TrapReceiverThread.h"
#include "engine/TrapEventQueue.h"
#include "engine/TrapTables.h"
#include "notify/SendEventThread.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/Utf16TextFile.h"
#include "tests/harness/EventWait.h"
#include "tests/sms/HiddenSerialPorts.h"

#include <QFile>

#include <QCoreApplication>
#include <arpa/inet.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const QString kUps = QStringLiteral("127.0.0.2");
// UPS-MIB "alarm entry added" for alarm 2, "The UPS is drawing power from the batteries."
const QByteArray kAlarmAdded = "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2";

QByteArray forwarded(const char *sender, const QByteArray &text)
{
    QByteArray datagram(20, '\0');
    // inet_pton writes the sender's four address bytes at offset 12 of the zeroed header.
    inet_pton(AF_INET, sender, datagram.data() + 12);
    return datagram + text + '\0';
}

// What the frame saw, read while each message was handled, as the frame reads it.
class Frame : public platform::MessageTarget
{
public:
    // The handle is created at once so SetUp can hand it to g_hMainFrame.
    Frame() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM) override
    {
        if (message == WM_DEVICE_STATUS) {
            // The payload is taken into a unique_ptr, so the QString is freed after each message;
            // a missing payload is recorded as "no address".
            const std::unique_ptr<QString> address = platform::TakePayload<QString>(w);
            seen << QStringLiteral("34 ") + (address ? *address : QStringLiteral("no address"));
        }
        else if (message == WM_TRAP_EVENTS) {
            // Each WM_TRAP_EVENTS drains the whole queue and records two entries per trap, one
            // with the address and one with name and time. The tests therefore expect twice as
            // many entries as traps.
            for (const TrapSet &trap : TrapEventQueue::instance().take(SIZE_MAX))
                seen << QStringLiteral("34 ") + trap.m_strIP << QStringLiteral("35 ") + trap.m_strName + u' ' + trap.m_strTime;
        }
        return 0;
    }
    QStringList seen;
};

class RecordingNotifier : public SendEventThread
{
public:
    RecordingNotifier() : SendEventThread(0) {}
    // The loop calls HandleEvents: it must end while this part still exists.
    ~RecordingNotifier() override { Stop(); }
    std::vector<TrapSet> events()
    {
        // Locked because HandleEvents runs on the notifier's thread while the test reads from its
        // own.
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // The size of each batch handled, in order.
    std::vector<size_t> batches()
    {
        std::lock_guard lock(m_mutex);
        return m_batches;
    }

protected:
    // Runs on the notifier's thread; each call appends its events and records its size as one
    // batch.
    void HandleEvents(std::span<const TrapSet> events) override
    {
        std::lock_guard lock(m_mutex);
        m_events.insert(m_events.end(), events.begin(), events.end());
        m_batches.push_back(events.size());
    }

private:
    std::mutex m_mutex;
    std::vector<TrapSet> m_events;
    std::vector<size_t> m_batches;
};

using harness::pumpUntil;

Node device(uint32_t id, const QString &name, const QString &address, uint8_t status = 0)
{
    Node n;
    n.m_cKind = NodeKind::Device;
    n.m_nId = id;
    n.m_strName = name;
    n.m_strIP = address;
    n.m_cStatus = status;
    return n;
}

class TrapReceiverTest : public TrapLogWorld
{
protected:
    void SetUp() override
    {
        TrapLogWorld::SetUp();
        // Settings found through XDG_CONFIG_HOME resolve inside the temporary folder for the
        // test's run.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path() + QStringLiteral("/config")));
        HideSerialPorts();
        g_hMainFrame = frame.GetSafeHwnd();
        // UPS-A, UPS-B and UPS-C share kUps and UPS-A is Ignored, so a trap from kUps must be
        // named after UPS-B.
        doc.m_nodeList = {device(21, "UPS-A", kUps, kStatusIgnore), device(22, "UPS-B", kUps),
                          device(23, "UPS-C", kUps), device(24, "UPS-6", "FD00::2"),
                          device(25, "UPS-3", "127.0.0.3")};
        // Opens a period at 09:00:01, one second after the clock's start, so the logged lines
        // count and carry that time.
        newPeriod();
    }
    void TearDown() override
    {
        g_hMainFrame = 0;
        // Clearing the shared queue and the notification thread keeps this test's events out of
        // the next test.
        TrapEventQueue::instance().clear();
        SetNotificationThread(0);
        qunsetenv("XDG_CONFIG_HOME");
        TrapLogWorld::TearDown();
    }
    QStringList logLines()
    {
        QStringList lines;
        ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) { lines << line.text; });
        // Drops the period's start-up record, leaving only the lines the receiver wrote.
        return lines.mid(1);
    }
    bool send(const char *sender, const QByteArray &text)
    {
        const QByteArray d = forwarded(sender, text);
        // Returns whether the datagram became an event.
        return receiver.HandleForwarded(reinterpret_cast<const uint8_t *>(d.constData()), size_t(d.size()));
    }

    OrbaMap doc;
    Frame frame;
    TrapReceiver receiver{&doc};
};

TEST_F(TrapReceiverTest, ForwardedTrapIsLoggedNotifiedAndReportedInOrder)
{
    RecordingNotifier notifier;
    ASSERT_TRUE(notifier.CreateThread());
    ASSERT_TRUE(send("127.0.0.2", kAlarmAdded));

    // The expected line: name UPS-B, message and severity from alarm 2's entry, source 2, trap
    // type 6, kind 3, code 2, unacknowledged.
    const QString line = QStringLiteral("14/03/2026^09:00:01^UPS-B^127.0.0.2^%1^%2^2^6^3^2^0")
                             .arg(LoadLangString(60775))
                             .arg(FindUpsAlarm(2)->nSeverity);
    EXPECT_EQ(logLines(), QStringList{line}) << "one line, named after the first node that is not ignored";
    ASSERT_TRUE(pumpUntil([&] { return frame.seen.size() == 2; }));
    // The frame gets the device update before the event.
    EXPECT_EQ(frame.seen, QStringList({"34 127.0.0.2", "35 UPS-B 09:00:01"}));
    ASSERT_TRUE(pumpUntil([&] { return notifier.events().size() == 1; }));
    const TrapSet event = notifier.events().front();
    EXPECT_EQ(event.m_strName, "UPS-B");
    EXPECT_EQ(event.m_strIP, kUps);
    EXPECT_EQ(event.m_strMessage, LoadLangString(60775));
    EXPECT_EQ(event.m_nEventCode, 2);
    // The thread is told to quit and is joined before the notifier leaves scope.
    notifier.PostThreadMessage(WM_QUIT, 0, 0);
    notifier.WaitForExit(5000);
}

TEST_F(TrapReceiverTest, TrapsThatCannotBeEventsLeaveNoTrace)
{
    // Each of these must return false and write nothing.
    const std::vector<std::pair<const char *, QByteArray>> dropped = {
        {"127.0.0.9", kAlarmAdded},                                   // no such device
        {"127.0.0.2", "1.3.6.1.4.1.99999.1.2.0.1^x"},                 // no family
        {"127.0.0.2", "1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2"},     // fragment at position 0
        {"127.0.0.2", ""},                                            // empty
        {"127.0.0.2", "^^^^"},                                        // empty fields
        {"127.0.0.2", "1.3.6.1.2.1.33.2.0.3"},                        // alarm trap without "^" and value
        {"127.0.0.2", "1.3.6.1.2.1.33.2.0.9^7"},                      // UPS kind out of range
        {"127.0.0.2", "1.3.6.1.2.1.33.2"},                            // OID too short for a kind
        {"127.0.0.2", "x.y.z.2468.1.3.1.2.0.999^a"},                  // trap number without entry
        {"127.0.0.2", QByteArray(400, '9')},                          // over-long, no family
    };
    for (const auto &[sender, text] : dropped)
        EXPECT_FALSE(send(sender, text)) << text.constData();
    const uint8_t runt[5] = {1, 2, 3, 4, 5};
    // Five bytes cannot hold the 20-byte header.
    EXPECT_FALSE(receiver.HandleForwarded(runt, sizeof runt));

    // Over-long texts are cut at the receive window, non-numeric arcs are
    // read as far as they go; neither may crash.
    EXPECT_TRUE(send("127.0.0.2", "1.3.6.1.4.1.2468.1.3.1.2.0.abc^" + QByteArray(400, 'v')));
    // The trap is still an event: one line is logged and the frame gets its two entries.
    EXPECT_EQ(logLines().size(), 1);
    ASSERT_TRUE(pumpUntil([&] { return frame.seen.size() == 2; }));
}

TEST_F(TrapReceiverTest, EveryEventReachesTheNotificationThreadAndTheFrameIntactInAStorm)
{
    // 600 events wait for a notification thread that has not started yet
    // and for a frame that is not pumping: each must arrive as it was sent.
    RecordingNotifier notifier;
    // No notifier thread runs and no messages are pumped during the sends, so all 600 events must
    // wait and still come out in order.
    for (int i = 0; i < 600; ++i) {
        // A second per trap gives each event its own time, so order can be checked from the times.
        m_clock.now = m_clock.now.addSecs(1);
        ASSERT_TRUE(send(i % 2 ? "127.0.0.2" : "127.0.0.3", kAlarmAdded));
    }
    ASSERT_TRUE(notifier.CreateThread());
    ASSERT_TRUE(pumpUntil([&] { return notifier.events().size() == 600 && frame.seen.size() == 1200; }));
    const std::vector<TrapSet> events = notifier.events();
    for (int i = 0; i < 600; ++i) {
        // Event i was sent at 09:00:01 plus i + 1 seconds, so the first is 09:00:02 and the last
        // is 09:10:01.
        const QString time = QTime(9, 0, 1).addSecs(i + 1).toString("HH:mm:ss");
        const QString address = i % 2 ? "127.0.0.2" : "127.0.0.3";
        ASSERT_EQ(events[i].m_strTime, time) << i;
        ASSERT_EQ(events[i].m_strIP, address) << i;
        ASSERT_EQ(frame.seen[2 * i], "34 " + address) << i;
        ASSERT_EQ(frame.seen[2 * i + 1], QStringLiteral("35 %1 %2").arg(i % 2 ? "UPS-B" : "UPS-3", time)) << i;
    }
    notifier.PostThreadMessage(WM_QUIT, 0, 0);
    notifier.WaitForExit(5000);
}

TEST_F(TrapReceiverTest, ABatchIsLoggedInOneWriteBeforeAnyOfItsEventsIsPosted)
{
    RecordingNotifier notifier;
    ASSERT_TRUE(notifier.CreateThread());
    receiver.BeginBatch();
    m_clock.now = m_clock.now.addSecs(5); // handled later, stamped with the batch's start
    ASSERT_TRUE(send("127.0.0.2", kAlarmAdded));
    // The unknown sender is dropped inside a batch just as it is alone.
    ASSERT_FALSE(send("127.0.0.9", kAlarmAdded));
    ASSERT_TRUE(send("127.0.0.3", kAlarmAdded));
    EXPECT_TRUE(logLines().isEmpty()) << "nothing before the batch ends";
    // Pending events are processed to show the frame got no message before EndBatch.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.seen.isEmpty());
    receiver.EndBatch();

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    // Both lines carry 09:00:01, the time the batch began, not the clock's 09:00:06.
    EXPECT_TRUE(lines[0].startsWith("14/03/2026^09:00:01^UPS-B^127.0.0.2^")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("14/03/2026^09:00:01^UPS-3^127.0.0.3^")) << lines[1].toStdString();
    ASSERT_TRUE(pumpUntil([&] { return frame.seen.size() == 4; }));
    EXPECT_EQ(frame.seen, QStringList({"34 127.0.0.2", "35 UPS-B 09:00:01", "34 127.0.0.3", "35 UPS-3 09:00:01"}));

    // The notification thread has the batch as one, in its order.
    ASSERT_TRUE(pumpUntil([&] { return notifier.events().size() == 2; }));
    // The notification thread got the batch as a single call of two events.
    EXPECT_EQ(notifier.batches(), std::vector<size_t>{2});
    EXPECT_EQ(notifier.events()[0].m_strName, "UPS-B");
    EXPECT_EQ(notifier.events()[1].m_strName, "UPS-3");

    // Outside a batch each trap goes at once again, with its own time.
    ASSERT_TRUE(send("127.0.0.2", kAlarmAdded));
    // After the batch, a trap takes the clock's current time, 09:00:06.
    EXPECT_TRUE(logLines().last().startsWith("14/03/2026^09:00:06^UPS-B^"));
    ASSERT_TRUE(pumpUntil([&] { return notifier.events().size() == 3; }));
    EXPECT_EQ(notifier.batches(), (std::vector<size_t>{2, 1}));
    EXPECT_EQ(notifier.events()[2].m_strTime, "09:00:06");
    // NotificationBacklog falls back to 0 once the thread has handled the events.
    ASSERT_TRUE(pumpUntil([] { return NotificationBacklog() == 0; })) << "handled events no longer count";
}

// Within a batch the meaning of a repeated text is taken again; every trap
// must still come out as it does alone, whatever came before it.
TEST_F(TrapReceiverTest, TrapsOfABatchMeanWhatTheyMeanAlone)
{
    // Alarm 2's removal trap, and a trap of no family that is dropped.
    const QByteArray removed = "1.3.6.1.2.1.33.2.0.4^7^1.3.6.1.2.1.33.1.6.3.2";
    const QByteArray noFamily = "1.3.6.1.4.1.99999.1.2.0.1^x";
    const std::vector<std::pair<const char *, QByteArray>> traps = {
        {"127.0.0.2", kAlarmAdded}, {"127.0.0.3", kAlarmAdded}, {"127.0.0.2", noFamily}, {"127.0.0.2", noFamily},
        {"127.0.0.2", removed},     {"127.0.0.2", kAlarmAdded}, {"127.0.0.2", ""},       {"127.0.0.9", kAlarmAdded},
        {"127.0.0.2", kAlarmAdded},
    };
    std::vector<bool> alone;
    for (const auto &[sender, text] : traps)
        alone.push_back(send(sender, text));
    const QStringList aloneLines = logLines();
    // Sent alone, the two no-family traps, the empty text and the unknown sender are dropped,
    // leaving five lines.
    ASSERT_EQ(aloneLines.size(), 5);

    receiver.BeginBatch();
    std::vector<bool> batched;
    for (const auto &[sender, text] : traps)
        batched.push_back(send(sender, text));
    receiver.EndBatch();
    EXPECT_EQ(batched, alone);
    // The clock has not moved, so the batch must append exactly the same five lines after them.
    EXPECT_EQ(logLines().mid(aloneLines.size()), aloneLines);
}

TEST(Ipv6SenderTextTest, UpperCaseWithScopeOfLinkLocal)
{
    sockaddr_in6 from{};
    from.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fd00::2", &from.sin6_addr);
    // The address is written in upper case.
    EXPECT_EQ(Ipv6SenderText(from), "FD00::2");
    inet_pton(AF_INET6, "fe80::a:b", &from.sin6_addr);
    from.sin6_scope_id = 3;
    // A link-local address gets its scope id after a %.
    EXPECT_EQ(Ipv6SenderText(from), "FE80::A:B%3");
}

} // namespace
