// The road of one trap with real senders: snmptrap of every version to the
// support library's listener on 127.0.0.1:162 (forwarded to the receiver)
// and, on an IPv6 map, straight to the receiver on [fd00::1]:162.
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/OrbaMap.h"
#include "engine/PollingThread.h"
#include "engine/TrapLog.h"
#include "engine/TrapReceiverThread.h"
#include "notify/SendEventThread.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Thread.h"
#include "platform/snmplib/SnmpDll.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/TftpServer.h"
#include "tests/sms/HiddenSerialPorts.h"
#include "tests/support/MapNodes.h"
#include "tests/support/StatusFile.h"
#include "tests/support/TrapRoadFrame.h"

#include <QScopeGuard>
#include <QThread>
#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <thread>

// Lets gtest print a QStringList in a failed expectation as {a, b, c}, which makes the comparisons
// of `seen` and `logLines()` readable.
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace {

using namespace std::chrono_literals;

// The trap OID for the v2c and v3 senders. The v1 sender produces the same trap from enterprise
// 1.3.6.1.2.1.33.2, generic type 6 and specific 3, by the standard v1-to-v2 mapping.
const std::string kAlarmTrap = "1.3.6.1.2.1.33.2.0.3";
// Triples of OID, snmptrap type letter and value: an integer 7 and an object identifier. sendAlarm
// and the tests append them after the trap OID.
const std::vector<std::string> kAlarmBindings = {"1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7",
                                                 "1.3.6.1.2.1.33.1.6.2.1.2.7", "o", "1.3.6.1.2.1.33.1.6.3.2"};
// The tests expect this status on device 11 and on its group 10 after the alarm, because the group
// rolls up its child's status.
constexpr uint8_t kAlarmTwoStatus = 4; // "The UPS is drawing power from the batteries.", Warning

// The frame's part of the road, noting each message, the derived statuses
// and the roll-up.
class Frame : public TrapRoadFrame
{
public:
    using TrapRoadFrame::TrapRoadFrame;
    // Records only the node id and the new status. The first argument is ignored, so `seen` shows
    // which device changed and to what.
    void DeviceStatusChanged(const QString &, const Node &node, uint8_t status) override
    {
        seen << QStringLiteral("device #%1 %2").arg(node.m_nId).arg(status);
    }
    // Records the group's rolled-up status. The tests check that it comes after the device's own
    // entry.
    void GroupStatusChanged(const Node &group, uint8_t status) override
    {
        seen << QStringLiteral("group #%1 %2").arg(group.m_nId).arg(status);
    }
    // Every frame call, in the order it happened. Tests compare it whole and clear it between
    // sends, so each comparison covers one trap only.
    QStringList seen;

protected:
    // Tagged "34 " with the sender's address so that this step's place in `seen`, before the
    // status changes, can be checked.
    void deviceStatusArrived(const QString &address) override { seen << QStringLiteral("34 ") + address; }
    // Tagged "35 " with the message. sendAlarm waits for this entry as the sign that the trap
    // reached the status bar.
    void lastTrapArrived(const TrapSet &trap) override { seen << QStringLiteral("35 ") + trap.m_strMessage; }
};

// Collects every event handed to the notification thread as "name ip message". The mutex is needed
// because HandleEvents runs on that thread while the test polls events().
class Notifier : public SendEventThread
{
public:
    Notifier() : SendEventThread(0) {}
    // Returns a copy taken under the lock, so callers can poll it repeatedly while the
    // notification thread keeps appending.
    QStringList events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

protected:
    // Runs on the notification thread and appends one string per event, in batch order. The tests
    // rely on that order when they index events().
    void HandleEvents(std::span<const TrapSet> events) override
    {
        std::lock_guard lock(m_mutex);
        for (const TrapSet &e : events)
            m_events << e.m_strName + u' ' + e.m_strIP + u' ' + e.m_strMessage;
    }

private:
    std::mutex m_mutex;
    QStringList m_events;
};

// The system's time, but the poller's pauses on the test's thread cost
// nothing; the receiver and the notification thread wait as they would.
class PollerPausesSkipped final : public platform::Clock
{
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    // Milliseconds since the epoch stand in for a tick count. Only differences between calls
    // matter to the code that uses it.
    uint64_t tickCount() override { return uint64_t(QDateTime::currentMSecsSinceEpoch()); }
    // Returns at once on the thread that built this clock, so Poller::RunCycle called by the test
    // does not wait. Every other thread really sleeps.
    void sleep(uint32_t milliseconds) override
    {
        if (std::this_thread::get_id() != m_testThread)
            QThread::msleep(milliseconds);
    }

private:
    // Captured at construction, so the clock must be created on the test's thread.
    const std::thread::id m_testThread = std::this_thread::get_id();
};

// Traps cross snmptrap, the listener and two threads: ten seconds leave a
// loaded machine room.
bool pumpUntil(const std::function<bool()> &done)
{
    // Returns whether `done` became true within the ten seconds. Callers wrap it in ASSERT_TRUE or
    // EXPECT_TRUE.
    return harness::pumpUntil(done, 10s);
}

// Each test runs inside its own network namespace, so ports 162 and the test addresses do not
// clash with the host.
class TrapRoadPeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        // When the namespace could not be made, the test is skipped and nothing else is set up.
        if (IsSkipped())
            return;
        // Gives the namespace fd00::2, so that snmptrap can send from --clientaddr=fd00::2 in the
        // IPv6 cases.
        netns().addAddress("fd00::2/128");
        // Program folder and config home point into the temporary folder, so the trap log and
        // settings of each test start empty.
        platform::overrideProgramFolder(QString::fromStdString(m_folder.path()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        HideSerialPorts();
        g_strPeriodDate.clear();
        // Starts a fresh log period. logLines later reads only TrapLogScope::CurrentPeriod.
        BeginTrapLogPeriod();
        m_doc = new OrbaMap; // the receiver keeps it for the rest of the process
        {
            platform::CAutoCriticalSection lock(&g_csDocument);
            m_doc->m_nodeList = {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Room"),
                                 mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-4", "127.0.0.2"),
                                 mapnodes::treeNode(NodeKind::Device, 12, 10, 2, "UPS-6", "fd00::2")};
        }
        m_frame = std::make_unique<Frame>(*m_doc);
        // Gives the receiver the frame's handle. TearDown sets it back to 0 before anything else.
        g_hMainFrame = m_frame->GetSafeHwnd();
        // The notification thread must already run when the first trap arrives, or its event would
        // not reach m_notifier.
        ASSERT_TRUE(m_notifier.CreateThread());
    }
    // Started as the program's document starts it, from this thread, so
    // that it is inside the namespace.
    void startReceiver()
    {
        // The receiver gets m_doc as its argument and runs above normal priority.
        platform::AfxBeginThread(TrapReceiverThread, m_doc, platform::THREAD_PRIORITY_ABOVE_NORMAL);
    }
    void TearDown() override
    {
        g_hMainFrame = 0;
        // The notifier is stopped after the frame handle is cleared. The receiver is not stopped
        // here.
        m_notifier.Stop();
        qunsetenv("XDG_CONFIG_HOME");
    }

    harness::CommandResult snmptrap(std::vector<std::string> args)
    {
        harness::RunOptions options;
        options.env = {"SNMP_PERSISTENT_DIR=" + m_folder.path()};
        // "-m" and "-M" with empty values load no MIBs, so every OID and binding is given
        // numerically. SNMP_PERSISTENT_DIR keeps the tool's persistent files in the temporary
        // folder.
        std::vector<std::string> argv = {"snmptrap", "-m", "", "-M", ""};
        argv.insert(argv.end(), args.begin(), args.end());
        return harness::runCommand(argv, options);
    }
    // Sends the UPS alarm with `sender`'s arguments and waits until it is
    // the `count`-th event and has reached the status bar.
    void sendAlarm(std::vector<std::string> sender, size_t count)
    {
        // The bindings follow the trap OID on the command line, as snmptrap expects.
        sender.insert(sender.end(), kAlarmBindings.begin(), kAlarmBindings.end());
        ASSERT_EQ(snmptrap(sender).exitCode, 0);
        // Waits for exactly `count` events. A trap that made an extra event would make this time
        // out.
        ASSERT_TRUE(pumpUntil([&] { return size_t(m_notifier.events().size()) == count; }));
        // A "35 " entry left in `seen` from an earlier trap would satisfy this at once, so callers
        // clear `seen` between sends.
        ASSERT_TRUE(pumpUntil([&] { return m_frame->seen.contains("35 " + LoadLangString(60775)); }));
    }
    QStringList logLines()
    {
        QStringList lines;
        ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &l) { lines << l.text.section(u'^', 2); });
        // Drops the period's first line, leaving one line per logged trap.
        return lines.mid(1);
    }
    QString alarmLine(const QString &name, const QString &address)
    {
        // The expected log tail of the alarm: name, address, message, then fields that are the
        // same for every alarm in these tests.
        return QStringLiteral("%1^%2^%3^4^2^6^3^2^0").arg(name, address, LoadLangString(60775));
    }

    harness::TempDir m_folder;
    OrbaMap *m_doc = nullptr;
    std::unique_ptr<Frame> m_frame;
    Notifier m_notifier;
};

TEST_F(TrapRoadPeer, TrapsOfEveryVersionFromAMapDeviceGoTheWholeRoad)
{
    // 1 selects the IPv4 map; the IPv6 test uses 0.
    g_nIpMode = 1;
    startReceiver();
    ASSERT_EQ(DLL_StartTrapThread(), 1);
    // The v3 user is registered under the same name and passwords that the third sender passes
    // with -u, -A and -X. Without it that trap could not be decoded.
    SnmpV3Block user{};
    std::strcpy(user.userName, "trapuser");
    std::strcpy(user.authPassword, "trapauth1");
    std::strcpy(user.privPassword, "trappriv1");
    user.securityLevel = 3;
    user.authProtocol = 2;
    user.privProtocol = 2;
    ASSERT_NE(DLL_AddUsmUser(&user), 0);

    const std::vector<std::vector<std::string>> senders = {
        {"-v", "1", "-c", "public", "--clientaddr=127.0.0.2", "127.0.0.1", "1.3.6.1.2.1.33.2", "127.0.0.2", "6", "3", ""},
        {"-v", "2c", "-c", "public", "--clientaddr=127.0.0.2", "127.0.0.1", "", kAlarmTrap},
        {"-v", "3", "-u", "trapuser", "-l", "authPriv", "-a", "SHA", "-A", "trapauth1", "-x", "AES", "-X",
         "trappriv1", "--clientaddr=127.0.0.2", "127.0.0.1", "", kAlarmTrap},
    };
    const QString alarm = LoadLangString(60775);
    for (size_t i = 0; i < senders.size(); ++i) {
        // Index 1 of each sender is its version string, so a failure names v1, v2c or v3.
        SCOPED_TRACE(senders[i][1]);
        // Events accumulate, so the i-th sender is awaited as event i + 1.
        ASSERT_NO_FATAL_FAILURE(sendAlarm(senders[i], i + 1));
        EXPECT_EQ(logLines().size(), qsizetype(i + 1));
        EXPECT_EQ(logLines().value(qsizetype(i)), alarmLine("UPS-4", "127.0.0.2"));
        EXPECT_EQ(m_notifier.events().value(qsizetype(i)), "UPS-4 127.0.0.2 " + alarm);
        // Only the first alarm changes a status: device 11 and group 10 go to 4. The later
        // identical alarms leave it at 4, so the frame hears only the arrival and the message.
        const QStringList expected = i == 0 ? QStringList({"34 127.0.0.2", "device #11 4", "group #10 4", "35 " + alarm})
                                            : QStringList({"34 127.0.0.2", "35 " + alarm});
        EXPECT_EQ(m_frame->seen, expected) << "status derived and rolled up before the status bar";
        // Cleared so that the next sendAlarm waits for a fresh "35 " entry.
        m_frame->seen.clear();
    }
    EXPECT_EQ(m_doc->GetNodeStatus(11), kAlarmTwoStatus);
    EXPECT_EQ(m_doc->GetNodeStatus(10), kAlarmTwoStatus);

    // A sender that is not in the map, and a trap of no family: no trace.
    std::vector<std::string> stranger = {"-v", "2c", "-c", "public", "--clientaddr=127.0.0.9", "127.0.0.1", "", kAlarmTrap};
    stranger.insert(stranger.end(), kAlarmBindings.begin(), kAlarmBindings.end());
    ASSERT_EQ(snmptrap(stranger).exitCode, 0);
    // The sender is a map device, but the OID belongs to no family.
    ASSERT_EQ(snmptrap({"-v", "2c", "-c", "public", "--clientaddr=127.0.0.2", "127.0.0.1", "", "1.3.6.1.4.1.99999.0.1"}).exitCode, 0);
    // An IPv6 trap on an IPv4 map is taken off its socket and dropped.
    ASSERT_EQ(snmptrap({"-v", "2c", "-c", "public", "--clientaddr=fd00::2", "udp6:[fd00::1]:162", "", kAlarmTrap}).exitCode, 0);
    // CPU use of the whole process is sampled around a half-second pause, after the three unusable
    // traps.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QThread::msleep(500);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Adds user and system time. For example, 0 s and 40000 µs in total gives 40 ms. Negative
    // microsecond differences are cancelled by the seconds term.
    const long cpuMs = (after.ru_utime.tv_sec - before.ru_utime.tv_sec + after.ru_stime.tv_sec - before.ru_stime.tv_sec) * 1000
                       + (after.ru_utime.tv_usec - before.ru_utime.tv_usec + after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1000;
    EXPECT_LT(cpuMs, 100) << "the receiver must not spin on a waiting IPv6 datagram";
    // A last good trap shows that everything before it was handled.
    std::vector<std::string> last = senders[1];
    // Repeats the v2c alarm, this time with its bindings.
    last.insert(last.end(), kAlarmBindings.begin(), kAlarmBindings.end());
    ASSERT_EQ(snmptrap(last).exitCode, 0);
    // Four events means the three earlier alarms plus this one. The stranger, the unknown family
    // and the IPv6 trap added none.
    ASSERT_TRUE(pumpUntil([&] { return m_notifier.events().size() == 4; }));
    EXPECT_EQ(logLines().size(), 4);
    // Ends this test's listener; the other tests stop theirs through a scope guard.
    DLL_StopTrapThread();
}

TEST_F(TrapRoadPeer, DeviceThatFallsSilentAfterItsAlarmWasClearedShowsDisconnect)
{
    // This test drives the poller from the test thread, so its pauses must cost nothing.
    PollerPausesSkipped clock;
    platform::setClock(&clock);
    // The guard restores the default clock even when an assertion ends the test early.
    const auto restoreClock = qScopeGuard([] { platform::setClock(nullptr); });
    g_nIpMode = 1;
    startReceiver();
    ASSERT_EQ(DLL_StartTrapThread(), 1);
    const auto stopListener = qScopeGuard([] { DLL_StopTrapThread(); });
    // Stands in for the device's agent on 127.0.0.2. The poller reads the "sysinfo" file from it.
    auto agent = std::make_unique<harness::TftpServer>("127.0.0.2");
    agent->putFile("sysinfo", statusfile::sysinfo("127.0.0.2"));
    Poller poller(m_doc);
    poller.Start();
    // One cycle runs while the agent answers, before any trap is sent.
    poller.RunCycle();
    // Status of node 11, UPS-4, read fresh on each call.
    const auto status = [&] { return m_doc->GetNodeStatus(11); };

    // The common v2c prefix from UPS-4. Each case adds its own trap OID.
    const std::vector<std::string> device = {"-v", "2c", "-c", "public", "--clientaddr=127.0.0.2", "127.0.0.1", ""};
    std::vector<std::string> raised = device;
    raised.push_back(kAlarmTrap);
    ASSERT_NO_FATAL_FAILURE(sendAlarm(raised, 1));
    ASSERT_EQ(status(), kAlarmTwoStatus);
    std::vector<std::string> cleared = device;
    // The trap number after the alarm's 3. The test expects it to lower the status to 3.
    cleared.push_back("1.3.6.1.2.1.33.2.0.4");
    cleared.insert(cleared.end(), kAlarmBindings.begin(), kAlarmBindings.end());
    ASSERT_EQ(snmptrap(cleared).exitCode, 0);
    // Waits for both the second event and status 3, because either one can come first.
    ASSERT_TRUE(pumpUntil([&] { return m_notifier.events().size() == 2 && status() == 3; }))
        << "the cleared alarm leaves Information, status " << int(status());

    // Destroying the agent makes the next poll get no answer.
    agent.reset();
    m_frame->seen.clear();
    poller.RunCycle();
    // Field 2 of the last log line is the message text.
    EXPECT_EQ(logLines().last().section(u'^', 2, 2), QStringLiteral("Communication to the device has been lost."));
    EXPECT_TRUE(pumpUntil([&] { return status() == 2; })) << "status " << int(status());
    // The poller's change passes through the same frame calls as a trap: arrival, device status,
    // then group roll-up.
    EXPECT_EQ(m_frame->seen, QStringList({"34 127.0.0.2", "device #11 2", "group #10 2"}))
        << "the views and the group are told";

    // Once it answers again, the cleared alarm shows as before.
    agent = std::make_unique<harness::TftpServer>("127.0.0.2");
    // The agent answers again before the next cycle.
    agent->putFile("sysinfo", statusfile::sysinfo("127.0.0.2"));
    poller.RunCycle();
    EXPECT_EQ(logLines().last().section(u'^', 2, 2), QStringLiteral("Communication to the device has been established."));
    // Status returns to 3, the level the cleared alarm left, not to some other level.
    EXPECT_TRUE(pumpUntil([&] { return status() == 3; })) << "status " << int(status());
}

TEST_F(TrapRoadPeer, TrapForwardedBeforeTheReceiverRunsWaitsForIt)
{
    // Start-up's order: the library listens before the document starts the receiver.
    g_nIpMode = 1;
    // The listener runs while no receiver exists yet.
    ASSERT_EQ(DLL_StartTrapThread(), 1);
    std::vector<std::string> early = {"-v", "2c", "-c", "public", "--clientaddr=127.0.0.2", "127.0.0.1", "", kAlarmTrap};
    early.insert(early.end(), kAlarmBindings.begin(), kAlarmBindings.end());
    ASSERT_EQ(snmptrap(early).exitCode, 0);
    // Gives the library time to forward the trap before the receiver starts.
    QThread::msleep(300); // the library has forwarded it by now

    startReceiver();
    // The trap forwarded before the receiver existed still becomes exactly one event.
    ASSERT_TRUE(pumpUntil([&] { return m_notifier.events().size() == 1; }));
    // Only that trap is logged.
    EXPECT_EQ(logLines(), QStringList{alarmLine("UPS-4", "127.0.0.2")});
    DLL_StopTrapThread();
}

// Another program on the loopback port where forwarded traps once went gets
// none of them, and what it sends there is no trap of a device.
TEST_F(TrapRoadPeer, ASocketOnTheOldForwardingPortTakesNoTrapAndPutsNoneIn)
{
    // Non-blocking, so the final recv returns -1 at once instead of waiting when nothing came.
    const int squatter = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(squatter, 0);
    // The guard closes the socket on every way out of the test.
    const auto closeSquatter = qScopeGuard([squatter] { ::close(squatter); });
    sockaddr_in port{};
    port.sin_family = AF_INET;
    port.sin_port = htons(23130);
    port.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding must succeed before the receiver and listener start, so the test holds the port for
    // the whole run.
    ASSERT_EQ(::bind(squatter, reinterpret_cast<sockaddr *>(&port), sizeof port), 0);
    g_nIpMode = 1;
    startReceiver();
    ASSERT_EQ(DLL_StartTrapThread(), 1);
    const auto stopListener = qScopeGuard([] { DLL_StopTrapThread(); });

    // The forwarded form, written by hand and naming a map device.
    QByteArray forged(20, '\0');
    // The address of UPS-4 goes into bytes 12 to 15 of a 20-byte zero header. The text follows,
    // ending with a NUL.
    inet_pton(AF_INET, "127.0.0.2", forged.data() + 12);
    forged += "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2";
    forged += '\0';
    const int forger = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The whole datagram must be sent, or the later size check on the squatter would be
    // meaningless.
    ASSERT_EQ(::sendto(forger, forged.constData(), size_t(forged.size()), 0, reinterpret_cast<sockaddr *>(&port), sizeof port),
              forged.size());
    ::close(forger);
    // An honest trap after it: once it is in, anything before it was handled.
    std::vector<std::string> honest = {"-v", "2c", "-c", "public", "--clientaddr=127.0.0.2", "127.0.0.1", "", kAlarmTrap};
    // The honest alarm is the one event expected.
    ASSERT_NO_FATAL_FAILURE(sendAlarm(honest, 1));
    // Extra time for anything the forged datagram might still cause.
    QThread::msleep(200);
    // The forged datagram added no event.
    EXPECT_EQ(m_notifier.events().size(), 1);
    EXPECT_EQ(logLines(), QStringList{alarmLine("UPS-4", "127.0.0.2")});
    char datagram[512];
    // The first read returns exactly the forged datagram's size.
    EXPECT_EQ(::recv(squatter, datagram, sizeof datagram, 0), forged.size()) << "only the forged datagram";
    // A second read finds nothing, so no forwarded trap was delivered to this port.
    EXPECT_LT(::recv(squatter, datagram, sizeof datagram, 0), 0) << "a forwarded trap reached the port";
}

TEST_F(TrapRoadPeer, IpV6TrapsOnAnIpV6MapAreDecodedByTheReceiver)
{
    // 0 selects the IPv6 map, where the receiver listens itself and no library listener is
    // started.
    g_nIpMode = 0;
    startReceiver();
    // Waits until the receiver's UDP socket on "::" is bound, since a trap sent earlier would be
    // lost.
    ASSERT_TRUE(harness::waitForPort(harness::Protocol::Udp, "::", kTrapIpv6Port, 5s));
    const std::vector<std::vector<std::string>> senders = {
        {"-v", "2c", "-c", "public", "--clientaddr=fd00::2", "udp6:[fd00::1]:162", "", kAlarmTrap},
        {"-v", "1", "-c", "public", "--clientaddr=fd00::2", "udp6:[fd00::1]:162", "1.3.6.1.2.1.33.2", "0.0.0.0", "6", "3", ""},
    };
    for (size_t i = 0; i < senders.size(); ++i) {
        SCOPED_TRACE(senders[i][1]);
        ASSERT_NO_FATAL_FAILURE(sendAlarm(senders[i], i + 1));
        // The address is logged in upper case.
        EXPECT_EQ(logLines().value(qsizetype(i)), alarmLine("UPS-6", "FD00::2"));
        // The first frame call is still the arrival, with the upper-case address.
        EXPECT_EQ(m_frame->seen.first(), "34 FD00::2");
        m_frame->seen.clear();
    }
    EXPECT_EQ(m_doc->GetNodeStatus(12), kAlarmTwoStatus) << "node written fd00::2 matches FD00::2";
    EXPECT_EQ(m_doc->GetNodeStatus(10), kAlarmTwoStatus);
}

} // namespace
