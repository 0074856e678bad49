// The console's SNMP requests against simulated devices (net-snmp's snmpd
// serving a device's objects and trap receiver table).
#include "QStringPrint.h"
#include "engine/AppGlobals.h"
#include "engine/SnmpRequests.h"
#include "tests/core/TraceCapture.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/WaitCheck.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

using harness::OidTable;
using harness::SimulatedDevice;

namespace {

// Each column constant ends in a dot so that appending a row number gives the instance, e.g.
// kDefaultAddressColumn + "3" is row 3's address; columns 2, 4 and 5 hold the address, type and
// severity that the helpers below fill.
const std::string kSysName = ".1.3.6.1.2.1.1.5.0";
const std::string kDefaultAddressColumn = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2.";
const std::string kDefaultTypeColumn = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.4.";
const std::string kDefaultSeverityColumn = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.5.";

// Tests that reach an IPv6 device switch the shared globals, so SetUp gives every test the IPv4
// setting to start from.
class SnmpPeerTest : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        // When the base class skipped the test there is no namespace of its own, so the address
        // and the globals are left alone.
        if (IsSkipped())
            return;
        netns().addAddress("fd00::2/128");
        // The tests use mode 1 with IPv4 device addresses and mode 0 with the fd00:: ones.
        g_nIpMode = 1;
        g_strLocalAddress = QString::fromLatin1(harness::kHostIpv4);
    }

    // A test that ended in mode 0 must not leave it to the next test run in the same process.
    void TearDown() override { g_nIpMode = 1; }
};

// Entries are (oid, type tag, value) triples; integer() stores its number as decimal text, e.g. 2
// becomes "2".
OidTable::value_type text(const std::string &oid, const std::string &value) { return {oid, "string", value}; }
OidTable::value_type integer(const std::string &oid, int value) { return {oid, "integer", std::to_string(value)}; }

// Rows of `addressColumn`/`typeColumn`, addresses as given, types 2.
OidTable table(const std::vector<std::string> &addresses, const std::string &addressColumn = kDefaultAddressColumn,
               const std::string &typeColumn = kDefaultTypeColumn, const std::string &severityColumn = kDefaultSeverityColumn)
{
    OidTable objects;
    for (size_t row = 1; row <= addresses.size(); ++row) {
        objects.push_back(text(addressColumn + std::to_string(row), addresses[row - 1]));
        objects.push_back(integer(typeColumn + std::to_string(row), 2));
        if (!severityColumn.empty())
            objects.push_back(integer(severityColumn + std::to_string(row), 1));
    }
    return objects;
}

// Eight taken addresses fill rows 1 to 8; a test blanks one of them to leave exactly one free row.
const std::vector<std::string> kOthers{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4",
                                       "10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8"};

// The same objects are served on both families; the model code picks the object read, "21080117"
// the sysName and "21020401" the IO name.
TEST_F(SnmpPeerTest, NamesAndStorageValuesOverBothFamiliesAndVersions)
{
    const std::string ioName = ".1.3.6.1.4.1.2468.1.3.4.1.1.4.0.0";
    const OidTable objects{text(kSysName, "Device-7"),
                           text(ioName, "IO-Box"),
                           text(".1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.16.1.0", "v3.1.4"),
                           text(".1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.11.1.0", "00:11:22:33:44:55"),
                           text(".1.3.6.1.4.1.343.2.19.1.3.1.0.0", "3")};
    SimulatedDevice device("127.0.0.2", objects);
    SimulatedDevice device6("fd00::2", objects);
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        g_nIpMode = 1;
        EXPECT_EQ(SnmpUniCmdGetName("127.0.0.2", "public", "21080117", version), "Device-7");
        EXPECT_EQ(SnmpUniCmdGetName("127.0.0.2", "public", "21020401", version), "IO-Box");
        EXPECT_EQ(SnmpGetStorageFirmware("127.0.0.2", "public", version), "v3.1.4");
        EXPECT_EQ(SnmpGetStorageMac("127.0.0.2", "public", version), "00:11:22:33:44:55");
        EXPECT_EQ(SnmpGetStorageStatus("127.0.0.2", "public", version), "3");
        g_nIpMode = 0;
        EXPECT_EQ(SnmpUniCmdGetName("fd00::2", "public", "21080117", version), "Device-7");
        // The storage reads talk IPv4 whatever the map.
        EXPECT_EQ(SnmpGetStorageStatus("127.0.0.2", "public", version), "3");
    }
    // noSuchName (v1) and noSuchInstance (v2c) read as no name.
    g_nIpMode = 1;
    // With the IO name gone, the device answers the read with an error rather than a value.
    device.remove(ioName);
    EXPECT_EQ(SnmpUniCmdGetName("127.0.0.2", "public", "20020401", 1), "");
    EXPECT_EQ(SnmpUniCmdGetName("127.0.0.2", "public", "20020401", 2), "");
}

TEST_F(SnmpPeerTest, SilentDeviceCostsItsWaitsAndHoldsTheLockThroughout)
{
    std::atomic<bool> done{false};
    std::atomic<int> lockedSeen{0};
    std::thread watcher([&] {
        // The first 200 ms give the first request time to take the lock before probing begins.
        QThread::msleep(200);
        while (!done) {
            // A failed TryEnter means a request holds the lock; a successful one is released at
            // once so the probe never blocks a request.
            if (!g_csSnmp.TryEnter())
                ++lockedSeen;
            else
                g_csSnmp.Leave();
            QThread::msleep(100);
        }
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(SnmpUniCmdGetName("127.0.0.9", "public", "21080117", 1), "");
    harness::expectWaited(timer.restart(), 1000);
    // Starting from 5 shows that the failed check writes 0 into the row rather than leaving it as
    // it was.
    int32_t row = 5;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.9", "public", "21080117", 1, &row), 0);
    EXPECT_EQ(row, 0);
    // The three waits add up to about 3200 ms; probing every 100 ms after the first 200 ms gives
    // roughly 30 probes, so at least 20 locked probes means the lock was held for most of that
    // time.
    harness::expectWaited(timer.restart(), 1200);
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.9", "private", "21080117", 1, 1), 0);
    harness::expectWaited(timer.elapsed(), 1000);
    done = true;
    watcher.join();
    EXPECT_GE(lockedSeen.load(), 20);
    // Once all three calls have returned, the lock must be free again.
    ASSERT_TRUE(g_csSnmp.TryEnter());
    g_csSnmp.Leave();
}

// Blanking addresses[2] makes row 3 the only free row; it must be offered over both v1 and v2c.
TEST_F(SnmpPeerTest, FreeRowFoundRegisteredAndFoundAgain)
{
    std::vector<std::string> addresses = kOthers;
    addresses[2] = "";
    SimulatedDevice device("127.0.0.2", table(addresses));
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        int32_t row = 0;
        EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21010217", version, &row), 0);
        EXPECT_EQ(row, 3);
    }
    // The read community cannot write: the device's error reply is no registration.
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "public", "21010217", 3, 2), 0);
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "public", "21010217", 3, 1), 0);
    EXPECT_TRUE(device.recordedSets().empty());

    // Only the write community gets through: all three columns of row 3 are set, and the address
    // written is the console's 198.18.0.1.
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "private", "21010217", 3, 1), 1);
    EXPECT_EQ(device.recordedSets(), (OidTable{text(kDefaultAddressColumn + "3", "198.18.0.1"),
                                               integer(kDefaultTypeColumn + "3", 2),
                                               integer(kDefaultSeverityColumn + "3", 1)}));
    int32_t row = 0;
    // The row just written now counts as a registration and is found at row 3 over v2c.
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21010217", 2, &row), 1);
    EXPECT_EQ(row, 3);
}

TEST_F(SnmpPeerTest, FullTablesAndMissingRowsOfferNoRow)
{
    // Rows 3 to 8 are absent rather than empty, and an absent row is not offered, so -1 means no
    // row over either version.
    SimulatedDevice device("127.0.0.2", table({kOthers[0], kOthers[1]}));   // rows 3 to 8 do not exist
    for (int version : {1, 2}) {
        int32_t row = 0;
        EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21010217", version, &row), 0);
        EXPECT_EQ(row, -1) << version;
    }
}

// Two tables on one device: the IO 2400 class counts a row as registered only with type 2, while
// the Tervalon Pro class accepts this computer's address whatever its type.
TEST_F(SnmpPeerTest, ClassesThatCheckTheTypeColumnAndThoseThatDoNot)
{
    // IO 2400: row 3 free, row 5 this computer with type 2.
    const std::string io = ".1.3.6.1.4.1.2468.1.3.4.1.2.12.1.";
    std::vector<std::string> addresses = kOthers;
    addresses[2] = "";
    addresses[4] = "198.18.0.1";
    OidTable objects = table(addresses, io + "2.", io + "4.", io + "5.");
    // Tervalon Pro: its own columns, no severity; type 1 is still registered.
    const std::string pro = ".1.3.6.1.4.1.2468.1.3.2.1.2.14.1.";
    // An empty severity column gives the Pro table no severity entries; its row 5 type is changed
    // from 2 to 1.
    for (auto entry : table(addresses, pro + "2.", pro + "4.", "")) {
        if (entry.oid == pro + "4.5")
            entry.value = "1";
        objects.push_back(entry);
    }
    SimulatedDevice device("127.0.0.2", objects);
    int32_t row = 0;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "20020401", 1, &row), 1);
    EXPECT_TRUE(row == 3 || row == 5) << row;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "20020301", 1), 1);

    // Type 1 at row 5 of the IO 2400: not registered, row 3 or 5 offered.
    device.set(io + "4.5", "integer", "1");
    // Only the IO 2400 type column changed, and its row 5 no longer counts, so the check falls
    // back to offering a row.
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "20020401", 1, &row), 0);
    EXPECT_TRUE(row == 3 || row == 5) << row;

    // Tervalon Pro's registration: address and type 2 in one SET.
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "private", "20020301", 3, 2), 1);
    // recordedSets holds just this SET: the earlier device.set changed the table without being
    // recorded, and the Pro table gets no severity value.
    EXPECT_EQ(device.recordedSets(), (OidTable{text(pro + "2.3", "198.18.0.1"), integer(pro + "4.3", 2)}));
}

TEST_F(SnmpPeerTest, IpAddressFormRegistersAndMatches)
{
    std::vector<std::string> addresses = kOthers;
    addresses[0] = "";
    SimulatedDevice device("127.0.0.2", table(addresses));
    // With version text "v5.0" and this model code the address goes out as an IpAddress value, not
    // a string, and the following check still matches that form.
    EXPECT_EQ(SnmpSetTrapReceiver("v5.0", "127.0.0.2", "private", "21020001", 1, 1), 1);
    const OidTable sets = device.recordedSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), (OidTable::value_type{kDefaultAddressColumn + "1", "ipaddress", "198.18.0.1"}));
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21020001", 1), 1);
}

// The three steps are the check that offers row 7, the SET of that row and the check that then
// finds it.
TEST_F(SnmpPeerTest, Ipv6MapRegistersAnAtsInThreeSteps)
{
    const std::string ats = ".1.3.6.1.4.1.37662.1.2.2.1.1.7.23.1.";
    std::vector<std::string> addresses = kOthers;
    addresses[6] = "";
    SimulatedDevice device("fd00::2", table(addresses, ats + "2.", ats + "4.", ats + "5."));
    g_nIpMode = 0;
    g_strLocalAddress = QString::fromLatin1(harness::kHostIpv6);
    int32_t row = 0;
    EXPECT_EQ(IsOnTrapRecvTable("fd00::2", "public", "21080117", 2, &row), 0);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(SnmpSetTrapReceiver("v2", "fd00::2", "private", "21080117", 7, 2), 1);
    // In mode 0 the address written is the console's IPv6 address as text, here fd00::1.
    EXPECT_EQ(device.recordedSets(), (OidTable{text(ats + "2.7", "fd00::1"), integer(ats + "4.7", 2),
                                               integer(ats + "5.7", 1)}));
    EXPECT_EQ(IsOnTrapRecvTable("fd00::2", "public", "21080117", 2), 1);
}

// The device answers only to its own read and write communities, so both must be sent, and the
// trace must still never show either one.
TEST_F(SnmpPeerTest, TracedExchangesNeverHoldTheCommunities)
{
    SimulatedDevice::Options options;
    options.readCommunity = "Rd-Secret-7";
    options.writeCommunity = "Wr-Secret-9";
    // A single empty row makes row 1 the free row the check offers.
    options.table = table({""});
    SimulatedDevice device(options);
    // The capture enables the debug category of the SNMP trace for the length of this test.
    TraceCapture capture(QStringLiteral("velmora.snmp.debug=true"));
    int32_t row = 0;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "Rd-Secret-7", "21010217", 2, &row), 0);
    ASSERT_EQ(row, 1);
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "Wr-Secret-9", "21010217", row, 2), 1);
    const QStringList lines = capture.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("velmora.snmp: to 127.0.0.2 version 1 SetRequest id 1 error 0/0 "
                                              "1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2.1=\"198.18.0.1\" "
                                              "1.3.6.1.4.1.37662.1.2.1.1.10.25.1.4.1=2 "
                                              "1.3.6.1.4.1.37662.1.2.1.1.10.25.1.5.1=1")))
        << lines.join(u'\n').toStdString();
    // The check's read and the SET each get a response, hence at least two response lines.
    EXPECT_GE(lines.filter(QStringLiteral("velmora.snmp: from 127.0.0.2 version 1 Response")).size(), 2);
    // Both communities contain "Secret", so a single filter catches either one leaking into a
    // line.
    EXPECT_TRUE(lines.filter(QStringLiteral("Secret")).isEmpty()) << lines.join(u'\n').toStdString();
}

} // namespace
