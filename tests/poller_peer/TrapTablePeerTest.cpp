// The trap receiver table check of every 30th cycle: SNMPv2c against snmpd,
// SNMPv3 through the library calls with the answers a test gives.
#include "PollerPeerFixture.h"

#include "engine/ModelCode.h"
#include "tests/harness/SnmpV3Path.h"
#include "tests/support/LearntEngineTime.h"
#include "tests/support/ReceiverTable.h"

#include <deque>

namespace {

const QString kLose = QStringLiteral("Lose 198.18.0.1 on UPS Trap Receiver Table.");
const QString kRecover = QStringLiteral("Recover 198.18.0.1 on UPS Trap Receiver Table.");
using receivertable::kColumns;
using receivertable::otherReceivers;

TEST_F(PollerPeerTest, TableLostAtCycle30AndRestoredAtCycle60)
{
    auto server = statusFileServer("127.0.0.2");
    harness::SimulatedDevice snmp("127.0.0.2", otherReceivers());
    // A model whose table is never checked: no snmpd behind it.
    auto tableless = statusFileServer("127.0.0.3");
    m_document.m_nodeList = {mapnodes::polledDevice("127.0.0.2", "UPS-A"), mapnodes::polledDevice("127.0.0.3", "UPS-B", "20010005")};
    Poller poller(&m_document);
    poller.Start();

    runCycles(poller, 29);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(takePosts().empty());

    poller.RunCycle();   // cycle 30
    auto lines = events();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mid(2), QStringList({"UPS-A", "127.0.0.2", kLose, "1", "2", "6", "3", "99", "0"}));
    EXPECT_EQ(takePosts(), (std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.2", 0}}));

    snmp.set(kColumns + "2.3", "string", harness::kHostIpv4);
    runCycles(poller, 59);
    EXPECT_EQ(events().size(), 1u);
    poller.RunCycle();   // cycle 60
    lines = events();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].mid(2), QStringList({"UPS-A", "127.0.0.2", kRecover, "0", "2", "6", "4", "99", "0"}));
    EXPECT_EQ(takePosts(), (std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.2", 0}}));
}

TEST_F(PollerPeerTest, DeviceWhoseLinkIsLostIsNotChecked)
{
    auto server = statusFileServer("127.0.0.2");
    harness::SimulatedDevice snmp("127.0.0.2", otherReceivers());
    m_document.m_nodeList = {mapnodes::polledDevice("127.0.0.2", "UPS-A")};
    Poller poller(&m_document);
    poller.Start();
    runCycles(poller, 29);
    // Silent in cycle 30: the link-lost record, and no table check although
    // the table lacks this computer.
    server.reset();
    poller.RunCycle();
    const auto lines = events();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][9], "98");
}

// SNMPv3 devices through the SNMP support library, with this computer in
// row 1 of their tables.
const harness::UsmUser md5Des{"mdes", "MD5", "mdesauth1", "DES", "mdespriv1"};
const harness::UsmUser shaAuth{"sauth", "SHA", "sauthpass1", "", ""};

std::unique_ptr<harness::SimulatedDevice> v3Agent(const std::string &address, const harness::UsmUser &user)
{
    harness::SimulatedDevice::Options options;
    options.address = address;
    options.users = {user};
    options.table = receivertable::withRowOne(harness::kHostIpv4);
    return std::make_unique<harness::SimulatedDevice>(options);
}

// The map's device at the address, asked as the user (named by the user).
Node v3Device(const std::string &address, const harness::UsmUser &user)
{
    Node node = mapnodes::polledDevice(QString::fromStdString(address), QString::fromStdString(user.name), "21010217", 3);
    SnmpAccess &access = node.m_access.edit();
    access.m_strV3User = QString::fromStdString(user.name);
    access.m_nV3SecurityLevel = user.privProtocol.empty() ? 2 : 3;
    access.m_nV3AuthProtocol = user.authProtocol == "MD5" ? 1 : 2;
    access.m_strV3AuthPassword = QString::fromStdString(user.authPassword);
    access.m_strV3PrivPassword = QString::fromStdString(user.privPassword);
    return node;
}

// Between two checks each device is reset to its factory state (or given a
// new agent board): the same engine ID and users, engine boots back at 1
// from the 2 the first check saw. Only the resets that took this computer
// out of the table are reported.
TEST_F(PollerPeerTest, V3DevicesStartedAfreshBetweenTwoChecksAreReportedOnlyWhenTheyLostThisComputer)
{
    const struct
    {
        std::string address;
        harness::UsmUser user;
        bool keepsUs;
    } cases[] = {{"127.0.0.2", md5Des, true}, {"127.0.0.3", shaAuth, true},
                 {"127.0.0.4", md5Des, false}, {"127.0.0.5", shaAuth, false}};
    std::vector<std::unique_ptr<harness::TftpServer>> servers;
    std::vector<std::unique_ptr<harness::SimulatedDevice>> devices;
    for (const auto &c : cases) {
        servers.push_back(statusFileServer(c.address));
        devices.push_back(v3Agent(c.address, c.user));
        devices.back()->stop();
        devices.back()->start(); // engine boots 2
        m_document.m_nodeList.append(v3Device(c.address, c.user));
    }
    Poller poller(&m_document);
    poller.Start();
    runCycles(poller, 30);
    EXPECT_TRUE(events().empty());

    for (size_t i = 0; i < std::size(cases); ++i) {
        if (!cases[i].keepsUs)
            devices[i]->set(kColumns + "2.1", "string", "10.0.0.1");
        devices[i]->startAfresh();
    }
    runCycles(poller, 60);
    std::vector<QStringList> reported;
    for (const QStringList &line : events())
        reported.push_back(line.mid(3, 2));
    EXPECT_EQ(reported, (std::vector<QStringList>{{"127.0.0.4", kLose}, {"127.0.0.5", kLose}}));
}

// Anyone who sees the console's requests to a device may answer each with
// a report, its msgID being in clear: here a sender on the path of the
// device at 127.0.0.3 answers every authenticated one, ahead of the agent,
// with an unauthenticated notInTimeWindow report. It decides nothing: the
// agent behind it is read as ever, no event is written, and the device at
// 127.0.0.2, checked first, keeps what its engine's answers taught.
TEST_F(PollerPeerTest, AnUnauthenticatedReportForgedOnOneDevicesPathWritesNoEventAndCostsNoEngineItsTime)
{
    auto untouchedServer = statusFileServer("127.0.0.2");
    auto untouched = v3Agent("127.0.0.2", md5Des);
    auto forgedServer = statusFileServer("127.0.0.3");
    auto agent = v3Agent("127.0.0.4", md5Des);
    harness::SnmpV3Path path({"127.0.0.3", "127.0.0.4", "notInTimeWindows"});
    m_document.m_nodeList = {v3Device("127.0.0.2", md5Des), v3Device("127.0.0.3", md5Des)};
    Poller poller(&m_document);
    poller.Start();
    runCycles(poller, 30);

    EXPECT_EQ(events(), std::vector<QStringList>{});
    EXPECT_EQ(takePosts(), std::vector<Post>{});
    EXPECT_GT(path.changed(), 0);
    const auto engine = snmplib::discoverEngine("127.0.0.2", 1000);
    ASSERT_TRUE(engine);
    const auto learnt = learnttime::of(*engine);
    EXPECT_TRUE(learnt && learnt->first == engine->boots);
}

// A wrong password or a user the agent does not know: the agent's reports
// that say so are not authenticated, and the check ends with the request's
// time-out; the table is reported lost, as for any device that refuses us.
TEST_F(PollerPeerTest, V3DevicesThatRefuseTheUserAreReportedLost)
{
    harness::UsmUser wrongAuth = md5Des;
    wrongAuth.authPassword = "notthekey1";
    harness::UsmUser wrongPriv = md5Des;
    wrongPriv.privPassword = "notthekey2";
    harness::UsmUser stranger = shaAuth;
    stranger.name = "stranger";
    const struct
    {
        std::string address;
        harness::UsmUser agentUser;
        harness::UsmUser mapUser;
    } cases[] = {{"127.0.0.2", md5Des, wrongAuth}, {"127.0.0.3", md5Des, wrongPriv}, {"127.0.0.4", shaAuth, stranger}};
    std::vector<std::unique_ptr<harness::TftpServer>> servers;
    std::vector<std::unique_ptr<harness::SimulatedDevice>> devices;
    for (const auto &c : cases) {
        servers.push_back(statusFileServer(c.address));
        devices.push_back(v3Agent(c.address, c.agentUser));
        m_document.m_nodeList.append(v3Device(c.address, c.mapUser));
    }
    Poller poller(&m_document);
    poller.Start();
    runCycles(poller, 30);

    std::vector<QStringList> reported;
    for (const QStringList &line : events())
        reported.push_back(line.mid(3));
    const QStringList lost{kLose, "1", "2", "6", "3", "99", "0"};
    EXPECT_EQ(reported, (std::vector<QStringList>{QStringList{"127.0.0.2"} + lost, QStringList{"127.0.0.3"} + lost,
                                                  QStringList{"127.0.0.4"} + lost}));
    EXPECT_EQ(takePosts(), (std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.2", 0}, {WM_DEVICE_STATUS, "127.0.0.3", 0},
                                              {WM_DEVICE_STATUS, "127.0.0.4", 0}}));
}

// What the library says, in order, and what it was asked.
std::deque<int> g_answers;
int g_restarts = 0;
struct Question
{
    std::string user;
    WORD securityLevel;
    WORD authProtocol;
    WORD privProtocol;
    QString device;
    QString local;
    int modelClass;
};
std::vector<Question> g_questions;

int answer(const SnmpV3Block *block, const SnmpStringObject *device, const SnmpStringObject *local, int modelClass)
{
    g_questions.push_back({block->userName, block->securityLevel, block->authProtocol, block->privProtocol,
                           QString::fromUtf16(*device), QString::fromUtf16(*local), modelClass});
    const int result = g_answers.empty() ? 0 : g_answers.front();
    if (!g_answers.empty())
        g_answers.pop_front();
    return result;
}

int restart()
{
    ++g_restarts;
    return 1;
}

class V3TablePeerTest : public PollerPeerTest
{
protected:
    // The library double's answers, questions and restarts belong to one test.
    void SetUp() override
    {
        resetLibraryDouble();
        PollerPeerTest::SetUp();
    }
    void TearDown() override
    {
        m_poller.reset();
        m_server.reset();
        resetLibraryDouble();
        PollerPeerTest::TearDown();
    }
    static void resetLibraryDouble()
    {
        g_answers.clear();
        g_restarts = 0;
        g_questions.clear();
    }

    // Runs to cycle 30 with the library's answers; the waits of cycle 30.
    std::vector<uint32_t> checkAtCycle30(std::deque<int> answers)
    {
        m_server = statusFileServer("127.0.0.2");
        Node node = mapnodes::polledDevice("127.0.0.2", "UPS-3", "20040101", 3);
        SnmpAccess &access = node.m_access.edit();
        access.m_strV3User = QStringLiteral("operator-with-a-very-long-name");
        access.m_nV3SecurityLevel = 3;
        access.m_nV3AuthProtocol = 2;
        access.m_strV3AuthPassword = QStringLiteral("auth-pass");
        access.m_strV3PrivPassword = QStringLiteral("priv-pass");
        m_document.m_nodeList = {node};
        m_poller = std::make_unique<Poller>(&m_document, TrapTableLibrary{answer, restart});
        m_poller->Start();
        runCycles(*m_poller, 29);
        EXPECT_TRUE(g_questions.empty());
        g_answers = std::move(answers);
        m_clock.sleeps.clear();
        m_poller->RunCycle();
        return m_clock.sleeps;
    }

    std::unique_ptr<harness::TftpServer> m_server;
    std::unique_ptr<Poller> m_poller;
};

TEST_F(V3TablePeerTest, RestartThenFoundWritesNothing)
{
    EXPECT_EQ(checkAtCycle30({-5, 1}), (std::vector<uint32_t>{5, 2000, 2000, 5000}));
    EXPECT_EQ(g_restarts, 1);
    ASSERT_EQ(g_questions.size(), 2u);
    const Question &q = g_questions[0];
    EXPECT_EQ(q.user, "operator-with-a-ver");   // cut to its field
    EXPECT_EQ(q.securityLevel, 3);
    EXPECT_EQ(q.authProtocol, 2);
    EXPECT_EQ(q.privProtocol, 1);
    EXPECT_EQ(q.device, "127.0.0.2");
    EXPECT_EQ(q.local, "198.18.0.1");
    EXPECT_EQ(q.modelClass, ClassifyModelCode("20040101"));
    EXPECT_TRUE(events().empty());
}

TEST_F(V3TablePeerTest, RestartThenNotFoundIsLostAfterFourSeconds)
{
    EXPECT_EQ(checkAtCycle30({-5, 0}), (std::vector<uint32_t>{5, 2000, 2000, 5000}));
    EXPECT_EQ(g_restarts, 1);
    const auto lines = events();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mid(2), QStringList({"UPS-3", "127.0.0.2", kLose, "1", "2", "6", "3", "99", "0"}));
}

TEST_F(V3TablePeerTest, NotFoundTwiceIsLostAfterTwoSecondsThenRecovered)
{
    EXPECT_EQ(checkAtCycle30({0, -1}), (std::vector<uint32_t>{5, 2000, 5000}));
    EXPECT_EQ(g_restarts, 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(takePosts(), (std::vector<Post>{{WM_DEVICE_STATUS, "127.0.0.2", 0}}));

    // While lost, a second "not found" asks only once and writes nothing;
    // then the device is found again.
    g_questions.clear();
    g_answers = {0};
    runCycles(*m_poller, 60);
    EXPECT_EQ(g_questions.size(), 1u);
    EXPECT_EQ(events().size(), 1u);
    g_answers = {1};
    runCycles(*m_poller, 90);
    const auto lines = events();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].mid(4, 1), QStringList({kRecover}));
    EXPECT_EQ(lines[1][8], "4");
}

} // namespace
