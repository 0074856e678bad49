// The TFTP socket against in.tftpd and a scripted unit, each test in a
// network namespace of its own.
#include "PeerSupport.h"

#include "tests/harness/NetNamespace.h"
#include "tests/harness/TftpServer.h"

#include <gtest/gtest.h>

namespace {

// The state text as a unit serves it. The tests read it as voltage 12.5, current 0.8, temperature
// 24.5 in Celsius, humidity 40, alarm1 0 and alarm2 1.
const std::string kState = "Voltage1=12.5,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1-";

class TftpSocketPeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        netns().addAddress("fd00::2/128");
    }
    // Passes the colon position (-1 for IPv4) the same way the SNMP tests do; a mismatch or an
    // unparsable address returns 0.
    int open(CTftpSocket &socket, const QString &address)
    {
        return socket.Open(int(address.indexOf(QLatin1Char(':'))), address, owner.GetSafeHwnd());
    }

    ReplyOwner owner;
};

TEST_F(TftpSocketPeer, TheStateFileOfEachFamilyIsRead)
{
    // A reply from an IPv6 unit is reported with the address in brackets.
    for (const auto &[address, sender] : {std::pair{"127.0.0.2", "127.0.0.2"}, std::pair{"fd00::2", "[fd00::2]"}}) {
        SCOPED_TRACE(address);
        owner.tftp.clear();
        harness::TftpServer unit{std::string(address)};
        unit.putFile("fennstate", kState);
        CTftpSocket socket;
        ASSERT_EQ(open(socket, QString::fromLatin1(address)), 1);
        socket.SendReadRequest();
        ASSERT_TRUE(owner.waitForTftp(1)) << unit.log();
        const CInfoTFTP &s = owner.tftp[0];
        EXPECT_EQ(s.address, QString::fromLatin1(sender));
        EXPECT_FLOAT_EQ(s.voltage, 12.5f);
        EXPECT_FLOAT_EQ(s.current, 0.8f);
        EXPECT_FLOAT_EQ(s.temperature, 24.5f);
        EXPECT_FLOAT_EQ(s.humidity, 40.0f);
        EXPECT_EQ(s.notCelsius, 0);
        EXPECT_EQ(s.alarm1, 0);
        EXPECT_EQ(s.alarm2, 1);
    }
}

TEST_F(TftpSocketPeer, TwoUnitsAskedInOneCycleBothAnswer)
{
    harness::TftpServer first("127.0.0.2");
    harness::TftpServer second("127.0.0.3");
    first.putFile("fennstate", kState);
    // degF marks the second unit's temperature as not Celsius, which sets notCelsius to 1.
    second.putFile("fennstate", "Voltage1=230,Current1=1-Temp=80(degF)Hum=50,alarm1=1,alarm2=0-");
    CTftpSocket socket;
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    socket.SendReadRequest();
    // Reopening the same socket on a second address does not lose the first unit's answer.
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.3")), 1);
    socket.SendReadRequest();
    // A row whose address does not parse does not cost the others' answers.
    EXPECT_EQ(open(socket, QStringLiteral("no address")), 0);
    ASSERT_TRUE(owner.waitForTftp(2)) << first.log() << second.log();
    // The results are sorted by address because the two answers may arrive in either order.
    std::sort(owner.tftp.begin(), owner.tftp.end(),
              [](const CInfoTFTP &a, const CInfoTFTP &b) { return a.address < b.address; });
    EXPECT_EQ(owner.tftp[0].address, QStringLiteral("127.0.0.2"));
    EXPECT_FLOAT_EQ(owner.tftp[0].voltage, 12.5f);
    EXPECT_EQ(owner.tftp[1].address, QStringLiteral("127.0.0.3"));
    EXPECT_FLOAT_EQ(owner.tftp[1].voltage, 230.0f);
    EXPECT_EQ(owner.tftp[1].notCelsius, 1);
}

TEST_F(TftpSocketPeer, OnlyTheUnitAskedIsAnsweredAndHeard)
{
    ScriptedPeer unit("127.0.0.2", 69);
    // The unit takes requests on port 69 and sends data from port 40000. The stranger uses that
    // same port from another host.
    ScriptedPeer transfer("127.0.0.2", 40000);
    ScriptedPeer stranger("127.0.0.5", 40000);
    CTftpSocket socket;
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    socket.SendReadRequest();
    const std::optional<ScriptedPeer::Datagram> request = unit.receive();
    ASSERT_TRUE(request);
    // A read request: opcode 1, then the file name and the transfer mode, each ended by a zero
    // byte.
    EXPECT_EQ(request->bytes, hexBytes("0001" "66656e6e7374617465" "00" "6f63746574" "00"));
    const std::string to = request->fromAddress;
    const uint16_t port = request->fromPort;

    // A data packet: opcode 3, block 1, then the state text.
    const QByteArray data = hexBytes("00030001") + QByteArray::fromStdString(kState);
    stranger.sendTo(data, to, port);
    EXPECT_FALSE(stranger.receive(std::chrono::milliseconds(300))) << "a stranger is not acknowledged";
    // 513 data bytes exceed TFTP's 512-byte block, so the packet is dropped and not acknowledged.
    transfer.sendTo(hexBytes("00030001") + QByteArray(513, 'x'), to, port);
    EXPECT_FALSE(transfer.receive(std::chrono::milliseconds(300))) << "more than a TFTP packet holds";
    EXPECT_TRUE(owner.tftp.empty());

    // A whole packet of 516 bytes, its state at the end.
    QByteArray full = QByteArray(512 - qsizetype(kState.size()), ' ') + QByteArray::fromStdString(kState);
    // 4 header bytes plus 512 data bytes is the largest packet accepted. It is acknowledged with
    // opcode 4, block 1.
    transfer.sendTo(hexBytes("00030001") + full, to, port);
    const std::optional<ScriptedPeer::Datagram> ack = transfer.receive();
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->bytes, hexBytes("00040001"));
    ASSERT_TRUE(owner.waitForTftp(1));
    EXPECT_EQ(owner.tftp[0].address, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(owner.tftp[0].alarm2, 1);

    // Only the header: acknowledged, nothing to tell the owner.
    socket.SendReadRequest();
    ASSERT_TRUE(unit.receive());
    // A block with no data still gets its acknowledgement.
    transfer.sendTo(hexBytes("00030001"), to, port);
    const std::optional<ScriptedPeer::Datagram> headerAck = transfer.receive();
    ASSERT_TRUE(headerAck);
    EXPECT_EQ(headerAck->bytes, hexBytes("00040001"));
    harness::pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(owner.tftp.size(), 1u);
}

} // namespace
