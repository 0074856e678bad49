// The poller sends what it can before it pauses between devices: a status
// read's acknowledgement leaves with the next device's request, and in a
// table cycle the table's requests go out before the pause. An
// acknowledgement must still reach every device before any longer wait,
// and a stop in the pause must not pass for an unanswered table.
#include "PollerPeerFixture.h"

#include "engine/Node.h"
#include "engine/TftpStatusRead.h"
#include "platform/core/StopSignal.h"

#include <algorithm>
#include <future>

#include "tests/harness/PortWait.h"
#include "tests/harness/Process.h"
#include "tests/harness/Scripts.h"

namespace {

// Devices at 127.0.0.2 and 127.0.0.3 that answer "sysinfo" from a transfer
// port of their own and print "ack <address>" when its acknowledgement
// comes; the first also prints "get" for a datagram to its SNMP port,
// which it never answers.
const char *const kAcknowledgedDevices = R"(
import select, socket, sys
texts = {"127.0.0.2": bytes.fromhex(sys.argv[1]), "127.0.0.3": bytes.fromhex(sys.argv[2])}
def bound(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((address, port))
    return s
requests = {bound(address, 69): address for address in texts}
snmp = bound("127.0.0.2", 161)
transfers = {}
while True:
    for s in select.select(list(requests) + list(transfers) + [snmp], [], [])[0]:
        datagram, peer = s.recvfrom(600)
        if s is snmp:
            print("get", flush=True)
        elif s in requests and datagram[:2] == b"\0\1":
            transfer = bound(requests[s], 0)
            transfer.sendto(texts[requests[s]], peer)
            transfers[transfer] = requests[s]
        elif s in transfers and datagram == b"\0\4\0\1":
            print("ack", transfers.pop(s), flush=True)
            s.close()
)";

QByteArray dataPacket(const std::string &address)
{
    return QByteArray("\x00\x03\x00\x01", 4) + QByteArray::fromStdString(statusfile::sysinfo(address, "v2.13"));
}

// Before a pause of `longerThan` ms or more, waits until `ready` holds of
// what the devices printed, and records whether it did.
class WaitingClock final : public RealTimeClock
{
public:
    WaitingClock(harness::Process &devices, uint32_t longerThan, std::function<bool(const std::string &)> ready)
        : m_devices(devices), m_longerThan(longerThan), m_ready(std::move(ready))
    {
    }
    void sleep(uint32_t milliseconds) override
    {
        if (milliseconds < m_longerThan || !seenBeforePause.empty())
            return;
        try {
            m_devices.waitUntil([&] { return m_ready(m_devices.output()); }, "print the awaited lines", std::chrono::seconds(2));
            seenBeforePause = m_devices.output();
        } catch (const harness::PeerError &) {
            seenBeforePause = "(not in time) " + m_devices.output();
        }
    }
    std::string seenBeforePause;

private:
    harness::Process &m_devices;
    uint32_t m_longerThan;
    std::function<bool(const std::string &)> m_ready;
};

class PauseOverlapPeerTest : public PollerPeerTest
{
protected:
    void SetUp() override
    {
        PollerPeerTest::SetUp();
        if (IsSkipped())
            return;
        m_devices = std::make_unique<harness::Process>(harness::Process::Options{
            "acknowledged tftp devices",
            {harness::kPython, "-c", kAcknowledgedDevices, dataPacket("127.0.0.2").toHex().toStdString(),
             dataPacket("127.0.0.3").toHex().toStdString()},
            {},
            0});
        m_devices->waitUntil(
            [&] { return harness::portIsBound(harness::Protocol::Udp, "127.0.0.2", 161, 0, m_devices->pid()); },
            "listen on udp 127.0.0.2:161");
        m_document.m_nodeList = {mapnodes::polledDevice("127.0.0.2", "UPS-A"),
                                 mapnodes::polledDevice("127.0.0.3", "UPS-B")};
    }

    std::unique_ptr<harness::Process> m_devices;
};

// A map, and the first pause at least as long as `pause` that every
// answering device of it must have had its acknowledgement before.
struct HeldAcknowledgement
{
    const char *name;
    std::vector<const char *> map;
    uint32_t pause;
};

void PrintTo(const HeldAcknowledgement &map, std::ostream *out) { *out << map.name; }

// 127.0.0.5 is tftpd-hpa's in.tftpd, which resends its data until the
// acknowledgement comes; an address that cannot be used is never asked.
const HeldAcknowledgement kHeldAcknowledgements[] = {
    {"AfterTheCycle", {"127.0.0.2", "127.0.0.3"}, 5000},
    {"BeforeTheWaitAfterAnAddressOutOfRange", {"127.0.0.5", "192.168.71.300"}, 1000},
    {"BeforeTheWaitAfterAnAddressWithASpace", {"127.0.0.5", " 192.168.71.17"}, 1000},
    {"BeforeTheWaitAfterAnAddressWithLeadingZeros", {"127.0.0.5", "192.168.071.019"}, 1000},
};

class HeldAcknowledgementPeerTest : public PauseOverlapPeerTest,
                                    public ::testing::WithParamInterface<HeldAcknowledgement>
{
};

TEST_P(HeldAcknowledgementPeerTest, EveryAnsweringDeviceIsAcknowledgedBeforeTheWait)
{
    auto tftpd = statusFileServer("127.0.0.5");
    m_document.m_nodeList.clear();
    for (const char *address : GetParam().map)
        m_document.m_nodeList.append(mapnodes::polledDevice(QString::fromLatin1(address), QString::fromLatin1(address)));
    const auto acknowledged = [&](const std::string &address, const std::string &out) {
        // in.tftpd's transfer, and its port, end with the acknowledgement.
        if (address == "127.0.0.5")
            return harness::udpPortsOn(address) == std::vector<uint16_t>{69};
        return address.rfind("127.", 0) != 0 || out.find("ack " + address) != std::string::npos;
    };
    WaitingClock clock(*m_devices, GetParam().pause, [&](const std::string &out) {
        return std::all_of(GetParam().map.begin(), GetParam().map.end(),
                           [&](const char *address) { return acknowledged(address, out); });
    });
    Poller poller(&m_document);
    poller.Start();
    platform::setClock(&clock);
    poller.RunCycle();
    platform::setClock(&m_clock);
    EXPECT_EQ(clock.seenBeforePause.find("(not in time)"), std::string::npos) << clock.seenBeforePause;
    for (const QStringList &line : events())
        EXPECT_FALSE(line.value(3).startsWith(QLatin1String("127."))) << line.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Maps, HeldAcknowledgementPeerTest, ::testing::ValuesIn(kHeldAcknowledgements),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PauseOverlapPeerTest, AnAcknowledgementDoesNotWaitForAnotherThreadsRequest)
{
    TftpStatusReads reads;
    Node answer;
    ASSERT_EQ(reads.read(QStringLiteral("127.0.0.2"), &answer, 1), 1);
    // A dialog's request holds the SNMP request lock for up to seconds.
    std::promise<void> locked;
    auto dialog = std::async(std::launch::async, [&] {
        g_csSnmp.Enter();
        locked.set_value();
        bool seen = true;
        try {
            m_devices->waitUntil([&] { return m_devices->output().find("ack 127.0.0.2") != std::string::npos; },
                                 "print the acknowledgement", std::chrono::seconds(2));
        } catch (const harness::PeerError &) {
            seen = false;
        }
        g_csSnmp.Leave();
        return seen;
    });
    locked.get_future().wait();
    reads.read(QStringLiteral("127.0.0.3"), &answer, 1);
    EXPECT_TRUE(dialog.get()) << m_devices->output();
}

TEST_F(PauseOverlapPeerTest, ADeviceIsAcknowledgedBeforeItsTrapReceiverTableIsAsked)
{
    Poller poller(&m_document);
    poller.Start();
    runCycles(poller, 29);
    const size_t asked = m_devices->output().size();
    // The unanswered table check waits 0.6 s twice for the first device.
    WaitingClock clock(*m_devices, 1000, [&](const std::string &out) { return out.find("get", asked) != out.npos; });
    platform::setClock(&clock);
    poller.RunCycle();
    platform::setClock(&m_clock);
    const std::string cycle30 = clock.seenBeforePause.substr(std::min(asked, clock.seenBeforePause.size()));
    const size_t ack = cycle30.find("ack 127.0.0.2");
    ASSERT_NE(ack, std::string::npos) << cycle30;
    EXPECT_LT(ack, cycle30.find("get")) << cycle30;
}

// In the pause between devices, raises the stop once the first device's
// table requests have come, and says whether they had.
class StopInPauseClock final : public RealTimeClock
{
public:
    StopInPauseClock(harness::Process &devices, size_t from, platform::StopSignal &stop)
        : m_devices(devices), m_from(from), m_stop(stop)
    {
    }
    // Time stands still between pauses, so that however slowly the status
    // file comes, some of the pause is left to take.
    uint64_t tickCount() override { return 0; }
    void sleep(uint32_t milliseconds) override
    {
        if (milliseconds > 5 || m_stop.raised())
            return;
        try {
            m_devices.waitUntil([&] { return m_devices.output().find("get", m_from) != std::string::npos; },
                                "receive the table requests", std::chrono::seconds(1));
            tableAskedBeforePause = true;
        } catch (const harness::PeerError &) {
        }
        m_stop.raise();
    }
    bool tableAskedBeforePause = false;

private:
    harness::Process &m_devices;
    size_t m_from;
    platform::StopSignal &m_stop;
};

TEST_F(PauseOverlapPeerTest, TheTableIsAskedBeforeThePauseAndAStopThereGivesTheCheckUp)
{
    platform::StopSignal stop;
    Poller poller(&m_document, {}, &stop);
    poller.Start();
    runCycles(poller, 29);
    StopInPauseClock clock(*m_devices, m_devices->output().size(), stop);
    platform::setClock(&clock);
    poller.RunCycle();
    platform::setClock(&m_clock);
    EXPECT_TRUE(clock.tableAskedBeforePause);
    // The device never answers its table: had the check gone on, it would be lost.
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(poller.cycle(), 30);
}

// In the pause between devices, asks whether another thread could take the
// SNMP request lock.
class LockLookingClock final : public RealTimeClock
{
public:
    // Time stands still between pauses, so that however slowly the status
    // file comes, some of the pause is left to take.
    uint64_t tickCount() override { return 0; }
    void sleep(uint32_t milliseconds) override
    {
        if (milliseconds > 5)
            return;
        ++pauses;
        const bool free = std::async(std::launch::async, [] {
                              if (!g_csSnmp.TryEnter())
                                  return false;
                              g_csSnmp.Leave();
                              return true;
                          }).get();
        lockFreeInEveryPause = lockFreeInEveryPause && free;
    }
    int pauses = 0;
    bool lockFreeInEveryPause = true;
};

TEST_F(PauseOverlapPeerTest, ThePauseBetweenDevicesLeavesTheSnmpLockToOtherThreads)
{
    Poller poller(&m_document);
    poller.Start();
    // An ordinary cycle, where the pause passes while the status files'
    // requests travel, and a table cycle, where it passes while the
    // table's requests do.
    LockLookingClock ordinary, table;
    platform::setClock(&ordinary);
    poller.RunCycle();
    platform::setClock(&m_clock);
    runCycles(poller, 29);
    platform::setClock(&table);
    poller.RunCycle();
    platform::setClock(&m_clock);
    EXPECT_EQ(ordinary.pauses, 2);
    EXPECT_EQ(table.pauses, 2);
    EXPECT_TRUE(ordinary.lockFreeInEveryPause);
    EXPECT_TRUE(table.lockFreeInEveryPause);
}

} // namespace
