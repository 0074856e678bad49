// The running console with a stored map that it opens at start: it answers
// the device monitor from that map, its poller's link events reach the trap
// log and the monitor as status changes, and no other local user gets the
// devices' answers.
#include "ConsoleEndToEndFixture.h"
#include "engine/TrapLog.h"
#include "platform/core/ProgramFolder.h"
#include "tests/harness/PortSquatter.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/TftpServer.h"
#include "tests/support/AutoLoadMap.h"
#include "tests/support/MapNodes.h"
#include "tests/support/ReceiverTable.h"
#include "tests/support/StatusFile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

constexpr uint8_t kDisconnect = 2;
constexpr uint8_t kNormal = 0;
constexpr uint8_t kCFail = 1;
const std::string kSysinfo = statusfile::sysinfo("127.0.0.2");

class ConsoleWithDevices : public ConsoleEndToEnd
{
protected:
    void SetUp() override
    {
        ConsoleEndToEnd::SetUp();
        if (IsSkipped())
            return;
        netns().addAddress("127.0.0.2/8");
        platform::overrideProgramFolder(QString::fromStdString(m_folder.path()));
    }

    void TearDown() override { platform::overrideProgramFolder(QString()); }

    // Stores a map of `nodes` and tells the console to open it at start.
    void storeAutoLoadMap(const QList<Node> &nodes)
    {
        const QString error = autoloadmap::store(QString::fromStdString(m_folder.file("site.mapv4")), nodes);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // The messages with `word` that come within `timeout`; others are passed over.
    std::vector<std::string> receiveWord(const std::string &word, size_t count, std::chrono::milliseconds timeout)
    {
        std::vector<std::string> found;
        const QDeadlineTimer deadline(timeout);
        std::string message;
        while (found.size() < count && !deadline.hasExpired())
            if (m_monitor.receive(&message, 100) && message.compare(0, word.size() + 1, word + '\0') == 0)
                found.push_back(message);
        return found;
    }

    // Waits until the console has opened its map, which `last` ends, then
    // asks once for all devices: the answer's first `count` records. Asking
    // again until an answer came would bring two answers when the first was
    // only late.
    std::vector<std::string> allDevices(size_t count, const pipetest::DeviceFields &last)
    {
        const std::string echo = pipetest::message("ECHO_DEVICE_INFO", pipetest::deviceRecord(last));
        const QDeadlineTimer deadline(20s);
        bool open = false;
        while (!open && !deadline.hasExpired()) {
            EXPECT_TRUE(m_monitor.send(pipetest::message("GET_DEVICE_INFO", pipetest::addressRecord(last.ip))));
            const std::vector<std::string> echoes = receiveWord("ECHO_DEVICE_INFO", 1, 500ms);
            open = !echoes.empty() && echoes.front() == echo;
        }
        EXPECT_TRUE(open) << "the console did not open its map";
        EXPECT_TRUE(m_monitor.send(pipetest::message("GET_ALL_DEVICE_INFO")));
        return receiveWord("REPLY_ONE_DEVICE_INFO", count, 10s);
    }

    // The messages the console logged for `address`; the log is fresh.
    static QStringList logLinesOf(const QString &address)
    {
        QStringList lines;
        ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) {
            if (line.fields.value(3) == address)
                lines << line.fields.value(4);
        });
        return lines;
    }
};

TEST_F(ConsoleWithDevices, StoppedDeviceIsLostAndRegainedInTheLogAndAtTheDeviceMonitor)
{
    auto device = std::make_unique<harness::TftpServer>("127.0.0.2");
    device->putFile("sysinfo", kSysinfo);
    storeAutoLoadMap({mapnodes::polledDevice("127.0.0.2", "UPS-A")});
    startConsole();

    const pipetest::DeviceFields ups{.name = "UPS-A", .ip = "127.0.0.2", .type = 0x21010217,
                                     .readCommunity = "public", .snmpVersion = 2};
    const std::vector<std::string> replies = allDevices(1, ups);
    ASSERT_EQ(replies.size(), 1u) << m_console->output();
    EXPECT_EQ(replies[0], pipetest::message("REPLY_ONE_DEVICE_INFO", pipetest::deviceRecord(ups)));

    // A cycle: the device, then 5 s; a silent device costs two read time-outs and 1 s.
    device.reset();
    EXPECT_EQ(receiveWord("UPDATE_STATUS", 1, 30s),
              std::vector<std::string>{pipetest::message("UPDATE_STATUS", pipetest::statusRecord("127.0.0.2", kDisconnect))})
        << m_console->output();
    EXPECT_EQ(logLinesOf(QStringLiteral("127.0.0.2")),
              QStringList{QStringLiteral("Communication to the device has been lost.")});

    device = std::make_unique<harness::TftpServer>("127.0.0.2");
    device->putFile("sysinfo", kSysinfo);
    EXPECT_EQ(receiveWord("UPDATE_STATUS", 1, 30s),
              std::vector<std::string>{pipetest::message("UPDATE_STATUS", pipetest::statusRecord("127.0.0.2", kNormal))})
        << m_console->output();
    EXPECT_EQ(logLinesOf(QStringLiteral("127.0.0.2")),
              QStringList({QStringLiteral("Communication to the device has been lost."),
                           QStringLiteral("Communication to the device has been established.")}));
}

// Another local user follows the console's new ports from the start, the
// tables' socket of cycle 30 included: a listed device whose answers were
// taken would be reported too.
TEST_F(ConsoleWithDevices, OnThe30thCycleOnlyTheDeviceWhoseTrapReceiverTableLacksThisComputerIsReportedBesideAPortSquatter)
{
    harness::TftpServer lacking("127.0.0.2");
    lacking.putFile("sysinfo", kSysinfo);
    harness::SimulatedDevice lackingSnmp("127.0.0.2", receivertable::otherReceivers());
    harness::TftpServer listed("127.0.0.3");
    listed.putFile("sysinfo", statusfile::sysinfo("127.0.0.3"));
    harness::SimulatedDevice listedSnmp("127.0.0.3", receivertable::withRowOne(harness::kHostIpv4));
    // The listed device is asked second, once the squatter had time to find the tables' socket.
    storeAutoLoadMap({mapnodes::polledDevice("127.0.0.2", "UPS-A"), mapnodes::polledDevice("127.0.0.3", "UPS-B")});
    harness::PortSquatter squatter(harness::PortSquatter::Mode::FollowNewPorts, "127.0.0.1");
    QElapsedTimer running;
    running.start();
    startConsole();

    // 29 cycles, each ending with a 5 s pause, come first.
    EXPECT_EQ(receiveWord("UPDATE_STATUS", 1, 240s),
              std::vector<std::string>{pipetest::message("UPDATE_STATUS", pipetest::statusRecord("127.0.0.2", kCFail))})
        << m_console->output();
    EXPECT_GE(running.elapsed(), 29 * 5000);
    // The cycle's sockets live until its closing pause is over: the trap
    // port, the status files' and the tables'.
    const std::vector<uint16_t> cyclePorts = harness::udpPortsOn("0.0.0.0", m_console->pid());
    EXPECT_EQ(cyclePorts.size(), 3u) << ::testing::PrintToString(cyclePorts);
    EXPECT_TRUE(squatter.waitUntilTried(cyclePorts)) << squatter.output();
    // Each device's route lookup holds a wildcard port for a moment, so the
    // cycle is over only once its own sockets are gone.
    m_console->waitUntil(
        [&] {
            const std::vector<uint16_t> held = harness::udpPortsOn("0.0.0.0", m_console->pid());
            return std::none_of(cyclePorts.begin(), cyclePorts.end(), [&](uint16_t port) {
                return port != 162 && std::find(held.begin(), held.end(), port) != held.end();
            });
        },
        "end cycle 30", 60s);

    EXPECT_EQ(logLinesOf(QStringLiteral("127.0.0.2")),
              QStringList{QStringLiteral("Lose 198.18.0.1 on UPS Trap Receiver Table.")});
    const QStringList listedLines = logLinesOf(QStringLiteral("127.0.0.3"));
    EXPECT_TRUE(listedLines.isEmpty()) << listedLines.join(u'\n').toStdString();
    EXPECT_TRUE(squatter.bound().empty()) << squatter.output();
    EXPECT_TRUE(squatter.received().empty()) << squatter.output();
}

TEST_F(ConsoleWithDevices, TheDeviceMonitorIsGivenAtMost1024Devices)
{
    QList<Node> nodes;
    for (int i = 0; i < 1025; ++i)
        nodes.append(mapnodes::polledDevice(QStringLiteral("127.1.%1.%2").arg(i / 250).arg(i % 250 + 1), QStringLiteral("UPS-%1").arg(i)));
    storeAutoLoadMap(nodes);
    startConsole();

    const std::vector<std::string> replies =
        allDevices(1024, {.name = "UPS-1024", .ip = "127.1.4.25", .type = 0x21010217, .readCommunity = "public",
                          .snmpVersion = 2});
    ASSERT_EQ(replies.size(), 1024u) << m_console->output();
    EXPECT_EQ(replies.back(), pipetest::message("REPLY_ONE_DEVICE_INFO",
                                                pipetest::deviceRecord({.name = "UPS-1023", .ip = "127.1.4.24",
                                                                        .type = 0x21010217, .readCommunity = "public",
                                                                        .snmpVersion = 2})));
    EXPECT_TRUE(receiveWord("REPLY_ONE_DEVICE_INFO", 1, 1s).empty());
}

// Another local user after the devices' answers, on the address they answer
// to: binding the port of each socket the polling opens as it shows in the
// socket table, or holding every ephemeral port before the console starts.
class ConsoleBesideAPortSquatter : public ConsoleWithDevices,
                                   public ::testing::WithParamInterface<harness::PortSquatter::Mode>
{
};

TEST_P(ConsoleBesideAPortSquatter, NoAnswerOfTheDevicesReachesTheOtherUser)
{
    const bool follow = GetParam() == harness::PortSquatter::Mode::FollowNewPorts;
    const std::string devices[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    std::vector<std::unique_ptr<harness::TftpServer>> servers;
    QList<Node> nodes;
    for (const std::string &address : devices) {
        servers.push_back(std::make_unique<harness::TftpServer>(address));
        servers.back()->putFile("sysinfo", statusfile::sysinfo(address));
        nodes.append(mapnodes::polledDevice(QString::fromStdString(address), QString::fromStdString(address)));
    }
    storeAutoLoadMap(nodes);
    if (!follow)
        harness::narrowEphemeralPorts(41000, 41007);
    harness::PortSquatter squatter(GetParam(), "127.0.0.1");
    if (!follow) {
        ASSERT_EQ(squatter.held(), 8) << squatter.output();
    }
    startConsole();

    if (follow) {
        // Each cycle's status reads share a socket of a new port: three
        // cycles, each answer a chance for the squatter. The trap port is
        // tried too, and refused as a privileged one.
        const auto tried = [&] {
            std::vector<uint16_t> ports = squatter.bound();
            const std::vector<uint16_t> refused = squatter.refused();
            ports.insert(ports.end(), refused.begin(), refused.end());
            return std::count_if(ports.begin(), ports.end(), [](uint16_t port) { return port != 162; });
        };
        m_console->waitUntil([&] { return tried() >= 3; }, "open three cycles' sockets", 60s);
        EXPECT_TRUE(squatter.bound().empty()) << squatter.output();
        for (const std::string &address : devices)
            EXPECT_TRUE(logLinesOf(QString::fromStdString(address)).isEmpty()) << address << "\n" << m_console->output();
    } else {
        // Left no port, the console can ask no device: its first cycle
        // reports each lost.
        EXPECT_EQ(receiveWord("UPDATE_STATUS", std::size(devices), 60s).size(), std::size(devices))
            << m_console->output();
    }
    EXPECT_TRUE(squatter.received().empty()) << squatter.output();
}

INSTANTIATE_TEST_SUITE_P(SquatterModes, ConsoleBesideAPortSquatter,
                         ::testing::Values(harness::PortSquatter::Mode::FollowNewPorts,
                                           harness::PortSquatter::Mode::HoldEphemeralRange),
                         [](const auto &info) { return ::testing::PrintToString(info.param); });

} // namespace
