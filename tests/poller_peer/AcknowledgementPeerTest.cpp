// A status read's acknowledgement leaves with the next device's request:
// it must still reach every device before the poller waits for anything
// longer than the next read.
#include "PollerPeerFixture.h"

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
class WaitingClock final : public platform::Clock
{
public:
    WaitingClock(harness::Process &devices, uint32_t longerThan, std::function<bool(const std::string &)> ready)
        : m_devices(devices), m_longerThan(longerThan), m_ready(std::move(ready))
    {
    }
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    uint64_t tickCount() override { return uint64_t(QDateTime::currentMSecsSinceEpoch()); }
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

class AcknowledgementPeerTest : public PollerPeerTest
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

TEST_F(AcknowledgementPeerTest, EveryDeviceIsAcknowledgedBeforeThePauseAfterTheCycle)
{
    WaitingClock clock(*m_devices, 5000, [](const std::string &out) {
        return out.find("ack 127.0.0.2") != std::string::npos && out.find("ack 127.0.0.3") != std::string::npos;
    });
    Poller poller(&m_document);
    poller.Start();
    platform::setClock(&clock);
    poller.RunCycle();
    platform::setClock(&m_clock);
    EXPECT_EQ(clock.seenBeforePause.find("(not in time)"), std::string::npos) << clock.seenBeforePause;
    EXPECT_TRUE(events().empty());
}

TEST_F(AcknowledgementPeerTest, ADeviceIsAcknowledgedBeforeItsTrapReceiverTableIsAsked)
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

} // namespace
