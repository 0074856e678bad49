// The status reads of a cycle share one socket: an answer that an earlier
// device sends after its read gave up must not pass for the next device's.
// The pause between devices is taken while a read's request travels.
#include "PollerPeerFixture.h"

#include "platform/core/StopSignal.h"

#include "tests/harness/PortWait.h"
#include "tests/harness/Process.h"
#include "tests/harness/Scripts.h"

namespace {

// Two devices, at 127.0.0.2 and 127.0.0.3. The first keeps its answers
// until the second is asked, then sends them all, each from a transfer port
// of its own, just before the second device's own answer.
const char *const kLateFirstDevice = R"(
import select, socket, sys
first_data, second_data = bytes.fromhex(sys.argv[1]), bytes.fromhex(sys.argv[2])
def bound(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((address, port))
    return s
first, second = bound("127.0.0.2", 69), bound("127.0.0.3", 69)
asked_first = []
while True:
    for s in select.select([first, second], [], [])[0]:
        request, peer = s.recvfrom(600)
        if request[:2] != b"\0\1":
            continue
        if s is first:
            asked_first.append(peer)
            continue
        for earlier in asked_first:
            bound("127.0.0.2", 0).sendto(first_data, earlier)
        asked_first.clear()
        bound("127.0.0.3", 0).sendto(second_data, peer)
)";

QByteArray dataPacket(const std::string &text)
{
    return QByteArray("\x00\x03\x00\x01", 4) + QByteArray::fromStdString(text);
}

TEST_F(PollerPeerTest, AnEarlierDevicesLateAnswerIsNotTakenForTheNextDevice)
{
    harness::Process devices({"late tftp devices",
                              {harness::kPython, "-c", kLateFirstDevice,
                               dataPacket(statusfile::sysinfo("127.0.0.2", "v9.99")).toHex().toStdString(),
                               dataPacket(statusfile::sysinfo("127.0.0.3", "v3.01")).toHex().toStdString()},
                              {},
                              0});
    devices.waitUntil(
        [&] { return harness::portIsBound(harness::Protocol::Udp, "127.0.0.3", 69, 0, devices.pid()); },
        "listen on udp 127.0.0.3:69");
    m_document.m_nodeList = {mapnodes::polledDevice("127.0.0.2", "UPS-A"),
                             mapnodes::polledDevice("127.0.0.3", "UPS-B")};
    Poller poller(&m_document);
    poller.Start();
    poller.RunCycle();

    // The first device never answered in time; the second got its own
    // version, not the one of the late answer waiting before it.
    const auto lines = events();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value(3), "127.0.0.2");
    EXPECT_EQ(lines[0].value(9), "98");
    EXPECT_EQ(m_document.m_nodeList[0].m_product->m_strFirmware, "v2.13");
    EXPECT_EQ(m_document.m_nodeList[1].m_product->m_strFirmware, "v3.01");
}

// Raises the stop during the pause between devices.
class StoppingClock final : public RealTimeClock
{
public:
    explicit StoppingClock(platform::StopSignal &stop) : m_stop(stop) {}
    void sleep(uint32_t milliseconds) override
    {
        if (milliseconds == 5)
            m_stop.raise();
    }

private:
    platform::StopSignal &m_stop;
};

TEST_F(PollerPeerTest, AStopInThePauseGivesTheReadUpWithoutCallingTheDeviceLost)
{
    // Nothing answers at 127.0.0.2: had the read gone on, the device would be lost.
    m_document.m_nodeList = {mapnodes::polledDevice("127.0.0.2", "UPS-A")};
    platform::StopSignal stop;
    StoppingClock clock(stop);
    Poller poller(&m_document, {}, &stop);
    poller.Start();
    platform::setClock(&clock);
    poller.RunCycle();
    platform::setClock(&m_clock);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(poller.cycle(), 1);
}

} // namespace
