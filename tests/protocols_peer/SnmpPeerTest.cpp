// The console's SNMP requests against net-snmp's snmpd as a device whose
// enterprise tree (trap receiver table, device objects) is served from a
// data file by a pass_persist agent.
#include "PeerNetwork.h"
#include "engine/AppGlobals.h"
#include "engine/SnmpRequests.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

const QString kDefaultAddressColumn = QStringLiteral(".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2.");
const QString kDefaultTypeColumn = QStringLiteral(".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.4.");
const QString kDefaultSeverityColumn = QStringLiteral(".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.5.");

class SnmpPeerTest : public PeerNetworkTest
{
protected:
    void SetUp() override
    {
        PeerNetworkTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        g_nIpMode = 1;
        g_strLocalAddress = QStringLiteral("198.18.0.1");
    }

    void TearDown() override
    {
        g_nIpMode = 1;
        PeerNetworkTest::TearDown();
    }

    // Starts snmpd on 127.0.0.2 and [fd00::2], port 161, serving `objects`
    // ({oid: [type, value]}) under 1.3.6.1.4.1; "public" reads, "private" writes.
    void startDevice(const QJsonObject &objects)
    {
        stopPeers();
        m_table = writeFile(QStringLiteral("table.json"), QJsonDocument(objects).toJson());
        const QString agent = qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/tests/protocols_peer/table_agent.py");
        const QString config = writeFile(
            QStringLiteral("snmpd.conf"),
            QStringLiteral("rocommunity public\nrwcommunity private\nrocommunity6 public\nrwcommunity6 private\n"
                           "sysName Device-7\npass_persist .1.3.6.1.4.1 /usr/bin/python3 %1 %2\n")
                .arg(agent, m_table)
                .toUtf8());
        qputenv("SNMP_PERSISTENT_DIR", m_dir.path().toUtf8());
        start(QStringLiteral("snmpd"), {"-f", "-Lf", m_dir.filePath("snmpd.log"), "-C", "-c", config, "-m", "", "-M", "",
                                        "-p", m_dir.filePath("snmpd.pid"), "udp:127.0.0.2:161,udp6:[fd00::2]:161"});
        // Ready once the agent behind the table answers too: it starts with
        // the first question, which a request's 1 s wait must not pay for.
        for (int attempt = 0; attempt < 20; ++attempt) {
            QProcess probe;
            probe.start(QStringLiteral("snmpgetnext"), {"-v2c", "-c", "public", "-t", "2", "-r", "0", "-m", "", "-On",
                                                        "127.0.0.2", "1.3.6.1.4.1"});
            probe.waitForFinished(5000);
            if (probe.readAllStandardOutput().startsWith(".1.3.6.1.4.1."))
                return;
            QThread::msleep(100);
        }
        FAIL() << "snmpd did not answer";
    }

    QStringList sets() const
    {
        QFile file(m_table + QStringLiteral(".sets"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString m_table;
};

QJsonArray text(const QString &value) { return {QStringLiteral("string"), value}; }
QJsonArray integer(int value) { return {QStringLiteral("integer"), value}; }

// Eight rows of `addressColumn`/`typeColumn`, addresses as given, types 2.
QJsonObject table(const QStringList &addresses, const QString &addressColumn = kDefaultAddressColumn,
                  const QString &typeColumn = kDefaultTypeColumn, const QString &severityColumn = kDefaultSeverityColumn)
{
    QJsonObject objects;
    for (int row = 1; row <= addresses.size(); ++row) {
        objects[addressColumn + QString::number(row)] = text(addresses[row - 1]);
        objects[typeColumn + QString::number(row)] = integer(2);
        if (!severityColumn.isEmpty())
            objects[severityColumn + QString::number(row)] = integer(1);
    }
    return objects;
}

const QStringList kOthers{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8"};

TEST_F(SnmpPeerTest, NamesAndStorageValuesOverBothFamiliesAndVersions)
{
    QJsonObject objects;
    objects[".1.3.6.1.4.1.2468.1.3.4.1.1.4.0.0"] = text("IO-Box");
    objects[".1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.16.1.0"] = text("v3.1.4");
    objects[".1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.11.1.0"] = text("00:11:22:33:44:55");
    objects[".1.3.6.1.4.1.343.2.19.1.3.1.0.0"] = text("3");
    startDevice(objects);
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
        // noSuchName (v1) and noSuchObject (v2c) read as no name.
        objects.remove(".1.3.6.1.4.1.2468.1.3.4.1.1.4.0.0");
    }
    g_nIpMode = 1;
    startDevice(objects);
    EXPECT_EQ(SnmpUniCmdGetName("127.0.0.2", "public", "20020401", 1), "");
    EXPECT_EQ(SnmpUniCmdGetName("127.0.0.2", "public", "20020401", 2), "");
}

TEST_F(SnmpPeerTest, SilentDeviceCostsItsWaitsAndHoldsTheLockThroughout)
{
    std::atomic<bool> done{false};
    std::atomic<int> lockedSeen{0};
    std::thread watcher([&] {
        QThread::msleep(200);
        while (!done) {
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
    EXPECT_NEAR(timer.restart(), 1000, 150);
    int32_t row = 5;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.9", "public", "21080117", 1, &row), 0);
    EXPECT_EQ(row, 0);
    EXPECT_NEAR(timer.restart(), 1200, 200);
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.9", "private", "21080117", 1, 1), 0);
    EXPECT_NEAR(timer.elapsed(), 1000, 150);
    done = true;
    watcher.join();
    EXPECT_GE(lockedSeen.load(), 25);
    ASSERT_TRUE(g_csSnmp.TryEnter());
    g_csSnmp.Leave();
}

TEST_F(SnmpPeerTest, FreeRowFoundRegisteredAndFoundAgain)
{
    QStringList addresses = kOthers;
    addresses[2] = "";
    startDevice(table(addresses));
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        int32_t row = 0;
        EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21010217", version, &row), 0);
        EXPECT_EQ(row, 3);
    }
    // The read community cannot write: the device's error reply is no registration.
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "public", "21010217", 3, 2), 0);
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "public", "21010217", 3, 1), 0);
    EXPECT_TRUE(sets().isEmpty());

    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "private", "21010217", 3, 1), 1);
    EXPECT_EQ(sets(), QStringList({kDefaultAddressColumn+ "3 string 198.18.0.1",
                                   kDefaultTypeColumn+ "3 integer 2",
                                   kDefaultSeverityColumn+ "3 integer 1"}));
    int32_t row = 0;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21010217", 2, &row), 1);
    EXPECT_EQ(row, 3);
}

TEST_F(SnmpPeerTest, FullTablesAndMissingRowsOfferNoRow)
{
    startDevice(table(kOthers.mid(0, 2)));   // rows 3 to 8 do not exist
    for (int version : {1, 2}) {
        int32_t row = 0;
        EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21010217", version, &row), 0);
        EXPECT_EQ(row, -1) << version;
    }
}

TEST_F(SnmpPeerTest, ClassesThatCheckTheTypeColumnAndThoseThatDoNot)
{
    // IO 2400: row 3 free, row 5 this computer with type 2.
    const QString io = QStringLiteral(".1.3.6.1.4.1.2468.1.3.4.1.2.12.1.");
    QStringList addresses = kOthers;
    addresses[2] = "";
    addresses[4] = "198.18.0.1";
    QJsonObject objects = table(addresses, io + "2.", io + "4.", io + "5.");
    // Tervalon Pro: its own columns, no severity; type 1 is still registered.
    const QString pro = QStringLiteral(".1.3.6.1.4.1.2468.1.3.2.1.2.14.1.");
    const QJsonObject proTable = table(addresses, pro + "2.", pro + "4.", "");
    for (auto it = proTable.begin(); it != proTable.end(); ++it)
        objects[it.key()] = it.value();
    objects[pro + "4.5"] = integer(1);
    startDevice(objects);
    int32_t row = 0;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "20020401", 1, &row), 1);
    EXPECT_TRUE(row == 3 || row == 5) << row;
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "20020301", 1), 1);

    // Type 1 at row 5 of the IO 2400: not registered, row 3 or 5 offered.
    objects[io + "4.5"] = integer(1);
    startDevice(objects);
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "20020401", 1, &row), 0);
    EXPECT_TRUE(row == 3 || row == 5) << row;

    // Tervalon Pro's registration: address and type 2 in one SET.
    EXPECT_EQ(SnmpSetTrapReceiver("v1", "127.0.0.2", "private", "20020301", 3, 2), 1);
    EXPECT_EQ(sets(), QStringList({pro+ "2.3 string 198.18.0.1", pro+ "4.3 integer 2"}));
}

TEST_F(SnmpPeerTest, IpAddressFormRegistersAndMatches)
{
    QStringList addresses = kOthers;
    addresses[0] = "";
    startDevice(table(addresses));
    EXPECT_EQ(SnmpSetTrapReceiver("v5.0", "127.0.0.2", "private", "21020001", 1, 1), 1);
    ASSERT_FALSE(sets().isEmpty());
    EXPECT_EQ(sets().first(), kDefaultAddressColumn+ "1 ipaddress 198.18.0.1");
    EXPECT_EQ(IsOnTrapRecvTable("127.0.0.2", "public", "21020001", 1), 1);
}

TEST_F(SnmpPeerTest, Ipv6MapRegistersAnAtsInThreeSteps)
{
    const QString ats = QStringLiteral(".1.3.6.1.4.1.37662.1.2.2.1.1.7.23.1.");
    QStringList addresses = kOthers;
    addresses[6] = "";
    startDevice(table(addresses, ats + "2.", ats + "4.", ats + "5."));
    g_nIpMode = 0;
    g_strLocalAddress = QStringLiteral("fd00::1");
    int32_t row = 0;
    EXPECT_EQ(IsOnTrapRecvTable("fd00::2", "public", "21080117", 2, &row), 0);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(SnmpSetTrapReceiver("v2", "fd00::2", "private", "21080117", 7, 2), 1);
    EXPECT_EQ(sets(), QStringList({ats+ "2.7 string fd00::1", ats+ "4.7 integer 2",
                                   ats+ "5.7 integer 1"}));
    EXPECT_EQ(IsOnTrapRecvTable("fd00::2", "public", "21080117", 2), 1);
}

} // namespace
