// The SNMP socket against snmpd devices and a scripted device, each test in
// a network namespace of its own.
#include "PeerSupport.h"

#include "monitor/net/SnmpSocket.h"
#include "platform/snmplib/MonitorGets.h"
#include "platform/snmplib/SnmpDll.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortSquatter.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// 1.3.6.1.4.1.2468.1.3.4.1.3.1.1.1 (after 1.3), and the same with .0.
const QByteArray kBase = hexBytes("0601040193240103040103010101");
// kBase0 is kBase with a trailing 0; the device table serves it at kPrefix .1.1.1.0, the integer
// -2, and kBase with a 7 appended at .1.1.1.7, the string.
const QByteArray kBase0 = kBase + char(0);
// kRow is kBase without its last two bytes. With 5 and 200 appended it names kPrefix .1.5.200, the
// timeticks object. Without its own last byte it is the prefix the set test extends to kPrefix
// .2.k.0.
const QByteArray kRow = hexBytes("060104019324010304010301");
const std::string kPrefix = ".1.3.6.1.4.1.2468.1.3.4.1.3";

// The pointer stays valid only while the array lives and is not modified.
const uint8_t *bytes(const QByteArray &b)
{
    return reinterpret_cast<const uint8_t *>(b.constData());
}

// Gives the position of the first colon, or -1 if there is none. Open takes it as its first
// argument, and the tests show that Open returns 0 when this value disagrees with the address's
// family.
int colonOf(const QString &address)
{
    return int(address.indexOf(QLatin1Char(':')));
}

// The objects the simulated device serves. The timeticks value 2147483648 is 2^31, which checks
// unsigned decoding. The four .2.k.0 integers are the objects the set test writes.
harness::OidTable deviceTable()
{
    return {
        {kPrefix + ".1.1.1.0", "integer", "-2"},
        {kPrefix + ".1.1.1.7", "string", "Tervalon"},
        {kPrefix + ".1.5.200", "timeticks", "2147483648"},
        {kPrefix + ".2.1.0", "integer", "9"},
        {kPrefix + ".2.2.0", "integer", "9"},
        {kPrefix + ".2.3.0", "integer", "9"},
        {kPrefix + ".2.4.0", "integer", "9"},
    };
}

// Each test gets its own network namespace. ReplyOwner collects what the socket hands its window,
// and waitForSnmp is called with running totals of replies.
class SnmpSocketPeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        // If the base fixture has skipped the test, nothing more is set up.
        if (IsSkipped())
            return;
        // The IPv6 simulated devices and scripted peers bind to fd00::2 and fd00::3.
        netns().addAddress("fd00::2/128");
        netns().addAddress("fd00::3/128");
    }
    // Stops the shared MonitorGets instance after every test, so work handed to the library, as in
    // the SNMPv3 test, does not carry into the next test.
    void TearDown() override { snmplib::MonitorGets::instance().stop(); }

    // Opens with the colon position of the address, the given read community and the owner's
    // window. The user and both passwords are empty and every remaining setting is zero.
    int open(CSocketIPv6 &socket, const QString &address, const QString &community = QStringLiteral("public"))
    {
        return socket.Open(colonOf(address), address, community, owner.GetSafeHwnd(), {}, {}, {}, 0, 0, 0, 0, 0);
    }
    // Returns the first collected reply whose OID equals oid, or nullptr if none arrived. Matching
    // by OID means a test need not rely on the order in which replies arrive.
    const CInfoSnmp *replyFor(const QByteArray &oid) const
    {
        for (const CInfoSnmp &r : owner.snmp)
            if (r.oid == oid)
                return &r;
        return nullptr;
    }

    ReplyOwner owner;
};

TEST_F(SnmpSocketPeer, GetsOfEachVersionAndFamilyAreAnswered)
{
    // Each family is asked in mode 1 and mode 2. The other tests show these modes send SNMPv1
    // (version field 0) and SNMPv2c (version field 1).
    for (const char *address : {"127.0.0.2", "fd00::2"}) {
        harness::SimulatedDevice device(address, deviceTable());
        for (const int mode : {1, 2}) {
            SCOPED_TRACE(std::string(address) + " mode " + std::to_string(mode));
            // Clearing the list makes waitForSnmp(3) count only this round's three replies.
            owner.snmp.clear();
            CSocketIPv6 socket;
            ASSERT_EQ(open(socket, QString::fromLatin1(address)), 1);
            EXPECT_TRUE(socket.IsOpen());
            // A text get whose reply carries request id 0. A get on kBase where 7 is both appended
            // to the OID and used as the request id. An indexed get on kRow with index 5 and
            // request id 200.
            socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), mode);
            socket.SendSnmpGet(bytes(kBase), int(kBase.size()), 7, mode);
            socket.SendSnmpGetIndexed2(bytes(kRow), int(kRow.size()), 5, 200, mode);
            ASSERT_TRUE(owner.waitForSnmp(3)) << device.log();

            const CInfoSnmp *integer = replyFor(kBase0);
            ASSERT_TRUE(integer);
            EXPECT_EQ(integer->address, QString::fromLatin1(address));
            EXPECT_EQ(integer->tag, SNMP_TAG_INTEGER);
            EXPECT_EQ(integer->Number(), -2);
            EXPECT_EQ(integer->requestId, 0);

            const CInfoSnmp *text = replyFor(kBase + char(7));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->Text(100), "Tervalon");
            EXPECT_EQ(text->requestId, 7);

            // The index 200 is above 127, so in the OID it takes the two bytes 81 48 of the
            // base-128 subidentifier form: 1*128 + 72.
            const CInfoSnmp *ticks = replyFor(kRow + char(5) + hexBytes("8148"));
            ASSERT_TRUE(ticks);
            EXPECT_EQ(ticks->tag, SNMP_TAG_TIMETICKS);
            // 2^31 does not fit a signed 32-bit value, so this passes only if TimeTicks are read
            // as unsigned.
            EXPECT_EQ(ticks->Number(), 2147483648LL);
            EXPECT_EQ(ticks->requestId, 200);
        }
    }
}

TEST_F(SnmpSocketPeer, ASetOfFourIntegersReachesTheDevice)
{
    harness::SimulatedDevice device("127.0.0.2", deviceTable());
    CSocketIPv6 socket;
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    socket.SetWriteCommunity(QStringLiteral("private"));
    // The four values are given in OID order, and the device must record them as 1, 0, 300 and -2.
    socket.SetSetValues(1, 0, 300, -2);
    // Appending 02 0k 00 to this prefix gives the objects the device lists as kPrefix .2.k.0, for
    // k from 1 to 4.
    const QByteArray table = kRow.left(kRow.size() - 1);
    const QByteArray oids[4] = {table + hexBytes("020100"), table + hexBytes("020200"), table + hexBytes("020300"),
                                table + hexBytes("020400")};
    // One set carries all four OIDs, with request id 3 in mode 2. The owner gets a single reply
    // that names the first OID and its value, 1.
    socket.SendSnmpSet(bytes(oids[0]), int(oids[0].size()), bytes(oids[1]), int(oids[1].size()), bytes(oids[2]),
                       int(oids[2].size()), bytes(oids[3]), int(oids[3].size()), 3, 2);
    ASSERT_TRUE(owner.waitForSnmp(1)) << device.log();
    EXPECT_EQ(owner.snmp[0].oid, oids[0]);
    EXPECT_EQ(owner.snmp[0].requestId, 3);
    EXPECT_EQ(owner.snmp[0].Number(), 1);
    const harness::OidTable sets = device.recordedSets();
    ASSERT_EQ(sets.size(), 4u);
    const char *values[4] = {"1", "0", "300", "-2"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(sets[size_t(k)].oid, kPrefix + ".2." + std::to_string(k + 1) + ".0");
        EXPECT_EQ(sets[size_t(k)].value, values[k]);
    }

    // The read community may not write: the refusal reaches the owner as no value.
    socket.SetWriteCommunity(QStringLiteral("public"));
    // The same set with the read community, request id 4, in mode 1. The owner still gets a reply,
    // but with no number, and the device records no new sets.
    socket.SendSnmpSet(bytes(oids[0]), int(oids[0].size()), bytes(oids[1]), int(oids[1].size()), bytes(oids[2]),
                       int(oids[2].size()), bytes(oids[3]), int(oids[3].size()), 4, 1);
    ASSERT_TRUE(owner.waitForSnmp(2)) << device.log();
    EXPECT_EQ(owner.snmp[1].requestId, 4);
    EXPECT_FALSE(owner.snmp[1].Number());
    EXPECT_EQ(device.recordedSets().size(), 4u);
}

TEST_F(SnmpSocketPeer, AnObjectTheDeviceLacksGivesNoValue)
{
    harness::SimulatedDevice device("127.0.0.2", deviceTable());
    CSocketIPv6 socket;
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    // kRow followed by 9 and 0, an object that is not in the device table.
    const QByteArray missing = kRow + hexBytes("0900");
    for (const int mode : {2, 1})
        socket.SendSnmpGetText(bytes(missing), int(missing.size()), mode);
    ASSERT_TRUE(owner.waitForSnmp(2)) << device.log();
    for (const CInfoSnmp &reply : owner.snmp) {
        EXPECT_EQ(reply.oid, missing);
        EXPECT_FALSE(reply.Number()) << int(reply.tag);
        EXPECT_TRUE(reply.Text(100).isEmpty());
    }
    // v2c names the absence with its own tag; v1 refuses the request.
    std::vector<uint8_t> tags{owner.snmp[0].tag, owner.snmp[1].tag};
    // The two replies may arrive in either order. After sorting, the v1 refusal's NULL tag comes
    // first and the v2c exception tag, 0x80 or 0x81, comes second.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags[0], SNMP_TAG_NULL);
    EXPECT_TRUE(tags[1] == 0x80 || tags[1] == 0x81) << int(tags[1]);
}

// Another local user binds the socket's port on the address the device
// answers to, as soon as the port shows in the socket table: refused, and
// the next answer still reaches the owner.
TEST_F(SnmpSocketPeer, AnotherUserCannotBindThePortOfAPollingSocket)
{
    harness::SimulatedDevice device("127.0.0.2", deviceTable());
    CSocketIPv6 socket;
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    socket.SendSnmpGet(bytes(kBase), int(kBase.size()), 7, 2);
    ASSERT_TRUE(owner.waitForSnmp(1)) << device.log();
    harness::PortSquatter squatter(harness::PortSquatter::Mode::FollowNewPorts, "127.0.0.1");
    // These are this process's UDP ports on the wildcard address. There must be at least one, and
    // the squatter must have tried every one of them before the next get.
    const std::vector<uint16_t> ports = harness::udpPortsOn("0.0.0.0", getpid());
    ASSERT_FALSE(ports.empty());
    ASSERT_TRUE(squatter.waitUntilTried(ports)) << squatter.output();

    // A second get, with id 8, must still be answered to the socket, while the squatter has bound
    // nothing and received nothing.
    socket.SendSnmpGet(bytes(kBase), int(kBase.size()), 8, 2);
    EXPECT_TRUE(owner.waitForSnmp(2)) << squatter.output();
    EXPECT_TRUE(squatter.bound().empty()) << squatter.output();
    EXPECT_TRUE(squatter.received().empty()) << squatter.output();
}

// Another local user who holds every ephemeral port with SO_REUSEADDR
// before the socket first sends gets none of its answers.
TEST_F(SnmpSocketPeer, AnotherUserHoldingEveryEphemeralPortGetsNoAnswer)
{
    harness::SimulatedDevice device("127.0.0.2", deviceTable());
    // Eight ephemeral ports, 41000 to 41007 inclusive, so the squatter can hold every one of them
    // before the socket sends.
    harness::narrowEphemeralPorts(41000, 41007);
    harness::PortSquatter squatter(harness::PortSquatter::Mode::HoldEphemeralRange, "127.0.0.1");
    ASSERT_EQ(squatter.held(), 8) << squatter.output();
    CSocketIPv6 socket;
    // Open's result is not asserted; the only requirement is that no answer reaches the squatter.
    open(socket, QStringLiteral("127.0.0.2"));
    socket.SendSnmpGet(bytes(kBase), int(kBase.size()), 7, 2);
    // Time for an answer to come wherever it goes.
    owner.waitForSnmp(1, std::chrono::seconds(2));
    EXPECT_TRUE(squatter.received().empty()) << squatter.output();
}

// Builds one BER element with a single length byte, so its content must stay below 128 bytes.
// Every call in this file keeps to that.
QByteArray tlv(uint8_t tag, const QByteArray &content)
{
    return QByteArray(1, char(tag)) + char(content.size()) + content;
}

// Builds an SNMP message: the version, the community, and a PDU with the given tag holding the
// request id, error status 0, error index 0 and one varbind. The defaults give the right v2c
// response to the get with id 7.
QByteArray response(const QByteArray &oid, const QByteArray &value, uint8_t requestId = 7,
                    const QByteArray &community = "public", uint8_t pdu = 0xA2, int version = 1)
{
    // 0x2B is the first OID byte for anything under 1.3, which the OID constants in this file
    // leave out.
    const QByteArray varbind = tlv(0x30, tlv(0x06, char(0x2B) + oid) + value);
    return tlv(0x30, tlv(0x02, QByteArray(1, char(version))) + tlv(0x04, community)
                         + tlv(pdu, tlv(0x02, QByteArray(1, char(requestId))) + hexBytes("020100020100")
                                        + tlv(0x30, varbind)));
}

TEST_F(SnmpSocketPeer, OnlyTheDevicesAnswerToOurRequestReachesTheOwner)
{
    // Two extra peers differ from the device only in port or only in host.
    ScriptedPeer device("127.0.0.2", 161);
    ScriptedPeer otherPort("127.0.0.2", 162);
    ScriptedPeer otherHost("127.0.0.3", 161);
    CSocketIPv6 socket;
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    socket.SendSnmpGet(bytes(kBase), int(kBase.size()), 7, 2);
    const std::optional<ScriptedPeer::Datagram> request = device.receive();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->bytes.size(), 28 + 6 + kBase.size() + 1);
    // Every answer below goes to the address and port the request came from, which is the socket's
    // own.
    const std::string to = request->fromAddress;
    const uint16_t port = request->fromPort;

    const QByteArray asked = kBase + char(7);
    const QByteArray five = hexBytes("020105");
    const QByteArray right = response(asked, five);
    // The same correct answer, sent from the right host on the wrong port and from the right port
    // on the wrong host, must both be dropped.
    otherPort.sendTo(right, to, port);
    otherHost.sendTo(right, to, port);
    // Each wrong answer differs from the right one in a single point. They are: request id 8, the
    // community, version 0, an OID ending in 8, an OID missing its index, a get-request (A0) or
    // report (A8) PDU instead of a response (A2), one byte short, one byte extra, or 1200 bytes of
    // 0x30.
    for (const QByteArray &wrong : {response(asked, five, 8), response(asked, five, 7, "publiX"),
                                    response(asked, five, 7, "public", 0xA2, 0), response(kBase + char(8), five),
                                    response(kBase, five), response(asked, five, 7, "public", 0xA0),
                                    response(asked, five, 7, "public", 0xA8), right.left(right.size() - 1),
                                    right + char(0), QByteArray(1200, '\x30')})
        device.sendTo(wrong, to, port);
    // The right answer is sent twice, and only one copy may reach the owner.
    device.sendTo(right, to, port);
    device.sendTo(right, to, port);
    ASSERT_TRUE(owner.waitForSnmp(1));
    // Pumping events for 300 ms gives a duplicate or late answer time to arrive before the count
    // is checked.
    harness::pumpFor(std::chrono::milliseconds(300));
    ASSERT_EQ(owner.snmp.size(), 1u);
    EXPECT_EQ(owner.snmp[0].oid, asked);
    EXPECT_EQ(owner.snmp[0].Number(), 5);
    EXPECT_EQ(owner.snmp[0].address, QStringLiteral("127.0.0.2"));
}

TEST_F(SnmpSocketPeer, NothingMalformedOrUnaddressedIsSent)
{
    ScriptedPeer loopback("::1", 161);
    ScriptedPeer device("127.0.0.2", 161);
    {
        // Addresses this short are taken for none.
        CSocketIPv6 socket;
        ASSERT_EQ(open(socket, QStringLiteral("::1")), 1);
        socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
        EXPECT_FALSE(loopback.receive(std::chrono::milliseconds(200)));
    }
    CSocketIPv6 socket;
    // A 110-character community does not fit the message's one-byte lengths, so the get is not
    // sent.
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2"), QString(110, QLatin1Char('c'))), 1);
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    EXPECT_FALSE(device.receive(std::chrono::milliseconds(200))) << "a community too long for one-byte lengths";
    // A community with a character that has no single byte is not sent either.
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2"), QStringLiteral("caf\u00e9\u4e2d")), 1);
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    EXPECT_FALSE(device.receive(std::chrono::milliseconds(200))) << "a community character without a byte";
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    // Three more gets that must not be sent: an OID 100 bytes longer than kBase, an OID length of
    // 2, and mode 4.
    const QByteArray longOid = kBase + QByteArray(100, 0x01);
    socket.SendSnmpGetText(bytes(longOid), int(longOid.size()), 2);
    socket.SendSnmpGetText(bytes(kBase0), 2, 2);
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 4);
    EXPECT_FALSE(device.receive(std::chrono::milliseconds(200)));
    // Mode 1 is sent. Its first bytes are the outer sequence of 0x2f bytes, version 0 and a
    // six-byte community.
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 1);
    const std::optional<ScriptedPeer::Datagram> get = device.receive();
    ASSERT_TRUE(get);
    EXPECT_EQ(get->bytes.left(7).toHex(), "302f0201000406");

    // An address that does not parse makes Open return 0 and leaves the socket closed.
    EXPECT_EQ(open(socket, QStringLiteral("fd00::zz")), 0);
    EXPECT_FALSE(socket.IsOpen());
    // A colon position that disagrees with the address fails Open: -1 with an IPv6 address, and 3
    // with an IPv4 one.
    EXPECT_EQ(socket.Open(-1, QStringLiteral("fd00::2"), "public", owner.GetSafeHwnd(), {}, {}, {}, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(socket.Open(3, QStringLiteral("127.0.0.2"), "public", owner.GetSafeHwnd(), {}, {}, {}, 0, 0, 0, 0, 0), 0);
    // After the failed opens the socket sends nothing, even though it was open before.
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 1);
    EXPECT_FALSE(device.receive(std::chrono::milliseconds(200))) << "a socket that failed to open";
}

TEST_F(SnmpSocketPeer, ReTargetingFollowsTheNewDeviceOnly)
{
    // The second table differs only in its first value, 12 instead of -2, so each reply shows
    // which device answered.
    harness::OidTable second = deviceTable();
    second[0].value = "12";
    harness::SimulatedDevice first("127.0.0.2", deviceTable());
    harness::SimulatedDevice other("127.0.0.3", second);
    harness::SimulatedDevice six("fd00::3", second);
    CSocketIPv6 socket;
    // With the community "stale" the device stays silent, so the 300 ms wait must time out.
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2"), QStringLiteral("stale")), 1);
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    EXPECT_FALSE(owner.waitForSnmp(1, std::chrono::milliseconds(300))) << "the device ignores a wrong community";
    // The same address again keeps the socket and takes the community given.
    EXPECT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    ASSERT_TRUE(owner.waitForSnmp(1));
    EXPECT_EQ(owner.snmp[0].Number(), -2);

    // A new IPv4 address: Address() follows it, and replies now come from the other device, with
    // the value 12.
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.3")), 1);
    EXPECT_EQ(socket.Address(), QStringLiteral("127.0.0.3"));
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    ASSERT_TRUE(owner.waitForSnmp(2));
    EXPECT_EQ(owner.snmp[1].Number(), 12);
    EXPECT_EQ(owner.snmp[1].address, QStringLiteral("127.0.0.3"));

    // Another family needs another socket.
    ASSERT_EQ(open(socket, QStringLiteral("fd00::3")), 1);
    // Mode 1 here, after the IPv4 gets in mode 2, so the switch of family is also a switch of
    // version.
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 1);
    ASSERT_TRUE(owner.waitForSnmp(3));
    EXPECT_EQ(owner.snmp[2].Number(), 12);
    EXPECT_EQ(owner.snmp[2].address, QStringLiteral("fd00::3"));

    // After Close, the same object can be opened again on the first device.
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
    ASSERT_EQ(open(socket, QStringLiteral("127.0.0.2")), 1);
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    ASSERT_TRUE(owner.waitForSnmp(4));
    EXPECT_EQ(owner.snmp[3].Number(), -2);
}

TEST_F(SnmpSocketPeer, AnOwnerMayEndTheSocketWhileHandlingItsReply)
{
    harness::SimulatedDevice device("127.0.0.2", deviceTable());
    // The socket is held in a unique_ptr so the owner's callback can destroy it while its reply is
    // being handled.
    auto socket = std::make_unique<CSocketIPv6>();
    ASSERT_EQ(open(*socket, QStringLiteral("127.0.0.2")), 1);
    // Two replies wait when the first is handled; the second must not reach
    // a socket that is gone.
    owner.afterSnmp = [&] { socket.reset(); };
    // Two gets go out. The callback destroys the socket after the first reply, so the second reply
    // must be dropped.
    socket->SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    socket->SendSnmpGet(bytes(kBase), int(kBase.size()), 7, 2);
    ASSERT_TRUE(owner.waitForSnmp(1));
    harness::pumpFor(std::chrono::milliseconds(300));
    // Only the first reply is collected, and the pointer is null.
    EXPECT_EQ(owner.snmp.size(), 1u);
    EXPECT_FALSE(socket);

    // Closing from inside the handling, then opening again, works on.
    socket = std::make_unique<CSocketIPv6>();
    ASSERT_EQ(open(*socket, QStringLiteral("127.0.0.2")), 1);
    // Runs once: it clears itself first, then closes, reopens and sends a v1 get with id 7 from
    // inside the handling.
    owner.afterSnmp = [&] {
        socket->Close();
        owner.afterSnmp = nullptr;
        open(*socket, QStringLiteral("127.0.0.2"));
        socket->SendSnmpGet(bytes(kBase), int(kBase.size()), 7, 1);
    };
    socket->SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 2);
    // Three replies in all: the one from the first half, the text reply, and the reply to the get
    // sent inside the callback, which carries the string.
    ASSERT_TRUE(owner.waitForSnmp(3));
    EXPECT_EQ(owner.snmp[2].Text(20), "Tervalon");
}

TEST_F(SnmpSocketPeer, AnSnmpV3GetIsHandedToTheLibrary)
{
    // The SNMPv3 library must be set up before a mode 3 get; the test requires this call to return
    // 1.
    ASSERT_EQ(initv3MP_2(), 1);
    ScriptedPeer device("127.0.0.2", 161);
    CSocketIPv6 socket;
    // Opens with a user name, authentication and privacy passwords, and the remaining v3 settings.
    // The colon position -1 matches the IPv4 address.
    const auto openAs = [&](const QString &user) {
        return socket.Open(-1, QStringLiteral("127.0.0.2"), QStringLiteral("public"), owner.GetSafeHwnd(), user,
                           QStringLiteral("auth-pass-1"), QStringLiteral("priv-pass-1"), 3, 2, 2, 0, 0);
    };
    // A user name the library's field cannot hold is not cut to another name.
    ASSERT_EQ(openAs(QString(20, QLatin1Char('u'))), 1);
    // With the too-long name, the mode 3 get reaches nothing within 500 ms.
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 3);
    EXPECT_FALSE(device.receive(std::chrono::milliseconds(500)));

    ASSERT_EQ(openAs(QStringLiteral("velmora")), 1);
    socket.SendSnmpGetText(bytes(kBase0), int(kBase0.size()), 3);
    const std::optional<ScriptedPeer::Datagram> first = device.receive(std::chrono::seconds(5));
    ASSERT_TRUE(first);
    // An SNMPv3 message (msgVersion 3), from the library's own socket.
    const qsizetype lengthBytes = (uint8_t(first->bytes[1]) & 0x80) ? 1 + (uint8_t(first->bytes[1]) & 0x7F) : 1;
    // Past the tag and the length comes INTEGER 3, the message version.
    EXPECT_EQ(first->bytes.mid(1 + lengthBytes, 3).toHex(), "020103");
    harness::pumpFor(std::chrono::milliseconds(300));
    // The scripted device never answers, so nothing reaches the owner.
    EXPECT_TRUE(owner.snmp.empty());
}

} // namespace
