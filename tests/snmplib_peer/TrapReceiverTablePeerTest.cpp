#include "SnmpV3Fixture.h"

#include "platform/snmplib/EngineProbe.h"
#include "platform/snmplib/NetSnmpLibrary.h"
#include "tests/harness/SnmpV3Path.h"
#include "tests/support/LearntEngineTime.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <optional>
#include <utility>
#include <vector>

using namespace peer;

namespace {

const std::string kDevice = "127.0.0.2";
const std::string kLocal = harness::kHostIpv4;
const std::string kEntry = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1";
constexpr int kDefaultClass = 5;

std::string cell(int column, int row)
{
    return kEntry + "." + std::to_string(column) + "." + std::to_string(row);
}

// The default class's table, rows 1 to 8 held by other receivers (type 2,
// severity 1) but row 3, which holds `row3` as `kind`.
harness::OidTable tableWith(const std::string &row3, const std::string &kind = "string", long row3Type = 0)
{
    harness::OidTable table;
    for (int row = 1; row <= 8; ++row) {
        const bool third = row == 3;
        const std::string other = (kind == "string" ? "10.9.9." : "10.8.8.") + std::to_string(row);
        table.push_back({cell(2, row), kind, third ? row3 : other});
        table.push_back({cell(4, row), "integer", std::to_string(third ? row3Type : 2)});
        table.push_back({cell(5, row), "integer", "1"});
    }
    return table;
}

std::unique_ptr<harness::SimulatedDevice> device(const harness::OidTable &table,
                                                 const std::string &address = kDevice,
                                                 const std::vector<harness::UsmUser> &users = deviceUsers())
{
    harness::SimulatedDevice::Options options;
    options.address = address;
    options.users = users;
    options.table = table;
    return std::make_unique<harness::SimulatedDevice>(options);
}

std::optional<harness::OidValue> valueOf(const harness::SimulatedDevice &d, const std::string &oid)
{
    for (const harness::OidValue &v : d.table())
        if (v.oid == oid)
            return v;
    return std::nullopt;
}

int check(const SnmpV3Block &block, int modelClass = kDefaultClass, const std::string &address = kDevice)
{
    StringObject deviceAddress(address), local(kLocal);
    return DLL_IsOnTrapTecvTable(&block, deviceAddress.get(), local.get(), modelClass);
}

WORD configure(const SnmpV3Block &block, int modelClass = kDefaultClass)
{
    const char *devices[] = {kDevice.c_str()};
    BYTE result[kConfigResultSize];
    std::memset(result, 0xEE, sizeof result);
    BYTE *results[] = {result};
    StringObject local(kLocal);
    DLL_ConfigTrapRecvTab(devices, 1, local.get(), results, &block, modelClass);
    WORD status;
    std::memcpy(&status, result + kConfigResultStatusOffset, sizeof status);
    return status;
}

// The agent behind the path of harness::SnmpV3Path.
const std::string kAgent = "127.0.0.4";

// An agent that the console reaches at kDevice through a path that gives
// the unauthenticated answer to engine discovery boots 0 and time 0.
struct RewrittenPath
{
    explicit RewrittenPath(const harness::OidTable &table)
        : agent(device(table, kAgent)), path({kDevice, kAgent, {}})
    {
        const auto seen = snmplib::discoverEngine(kDevice, 1000);
        const auto real = snmplib::discoverEngine(kAgent, 1000);
        EXPECT_TRUE(seen && real && seen->boots == 0 && seen->time == 0 && real->boots > 0
                    && seen->engineId == real->engineId)
            << "the path does not rewrite the discovery answer";
    }
    std::unique_ptr<harness::SimulatedDevice> agent;
    harness::SnmpV3Path path;
};

} // namespace

TEST_F(SnmpDllPeer, ConfiguresAFreeRowThenFindsItselfForEveryProtocol)
{
    for (const harness::UsmUser &user : deviceUsers()) {
        auto d = device(tableWith(""));
        const SnmpV3Block block = blockFor(user);
        EXPECT_EQ(check(block), kTableNotRegistered) << user.name;
        EXPECT_EQ(configure(block), kConfigConfigured) << user.name;
        EXPECT_EQ(valueOf(*d, cell(2, 3)), (harness::OidValue{cell(2, 3), "string", kLocal})) << user.name;
        EXPECT_EQ(valueOf(*d, cell(4, 3))->value, "2") << user.name;
        EXPECT_EQ(valueOf(*d, cell(5, 3))->value, "1") << user.name;
        EXPECT_EQ(check(block), 1) << user.name;
        // Asked again, a registered device stays as it is.
        d->clearRecordedSets();
        EXPECT_EQ(configure(block), kConfigConfigured) << user.name;
        EXPECT_TRUE(d->recordedSets().empty()) << user.name;
    }
}

TEST_F(SnmpDllPeer, KeepsTheAddressFormOfTheTable)
{
    auto d = device(tableWith("0.0.0.0", "ipaddress"));
    EXPECT_EQ(configure(blockFor(kShaAes)), kConfigConfigured);
    EXPECT_EQ(valueOf(*d, cell(2, 3)), (harness::OidValue{cell(2, 3), "ipaddress", kLocal}));
    EXPECT_EQ(check(blockFor(kShaAes)), 1);
}

TEST_F(SnmpDllPeer, OurRowWithAnotherTypeIsRewrittenAndTervalonsIgnoreTheType)
{
    auto d = device(tableWith(kLocal, "string", 1));
    EXPECT_EQ(check(blockFor(kMd5Des)), kTableNotRegistered);
    EXPECT_EQ(configure(blockFor(kMd5Des)), kConfigConfigured);
    EXPECT_EQ(valueOf(*d, cell(4, 3))->value, "2");
    EXPECT_EQ(check(blockFor(kMd5Des)), 1);
}

TEST_F(SnmpDllPeer, TervalonClassesReadWhicheverOfTheirTablesTheDeviceHas)
{
    // Tervalon II's address column; the type column is the default one.
    const std::string entry = ".1.3.6.1.4.1.2468.1.3.5.1.2.14.1";
    harness::OidTable table;
    for (int row = 1; row <= 8; ++row) {
        table.push_back({entry + ".2." + std::to_string(row), "string", row == 6 ? "" : "10.7.7.7"});
        table.push_back({cell(4, row), "integer", "0"});
        table.push_back({entry + ".4." + std::to_string(row), "integer", "0"});
    }
    auto d = device(table);
    EXPECT_EQ(check(blockFor(kShaAes), 4), kTableNotRegistered);
    EXPECT_EQ(configure(blockFor(kShaAes), 4), kConfigConfigured);
    EXPECT_EQ(valueOf(*d, entry + ".2.6")->value, kLocal);
    EXPECT_EQ(valueOf(*d, entry + ".4.6")->value, "1");
    EXPECT_EQ(check(blockFor(kShaAes), 4), 1);
}

TEST_F(SnmpDllPeer, AFullTableIsReportedAsFull)
{
    auto d = device(tableWith("10.9.9.3"));
    EXPECT_EQ(check(blockFor(kShaAes)), kTableNotRegistered);
    EXPECT_EQ(configure(blockFor(kShaAes)), kConfigTableFull);
    EXPECT_TRUE(d->recordedSets().empty());
}

TEST_F(SnmpDllPeer, WrongPasswordsUnknownUsersAndSilentDevicesAreRefused)
{
    auto d = device(tableWith(""));
    const SnmpV3Block wrongKey = blockFor(kShaAes, "notthekey1");
    SnmpV3Block stranger = blockFor(kShaAes);
    std::strcpy(stranger.userName, "stranger");
    SnmpV3Block wrongProtocol = blockFor(kShaAes);
    wrongProtocol.privProtocol = 1; // DES for an AES user
    for (const SnmpV3Block *block : {&wrongKey, const_cast<const SnmpV3Block *>(&stranger),
                                     const_cast<const SnmpV3Block *>(&wrongProtocol)}) {
        const int answer = check(*block);
        EXPECT_NE(answer, 1);
        EXPECT_NE(answer, kTableRestartBootCounter);
        const WORD status = configure(*block);
        EXPECT_NE(status, kConfigConfigured);
        EXPECT_NE(status, kConfigTableFull);
    }
    EXPECT_TRUE(d->recordedSets().empty());

    StringObject silent("127.0.0.9"), local(kLocal);
    const SnmpV3Block block = blockFor(kShaAes);
    EXPECT_EQ(DLL_IsOnTrapTecvTable(&block, silent.get(), local.get(), kDefaultClass), kTableNoAnswer);
    EXPECT_EQ(DLL_IsOnTrapTecvTable(nullptr, silent.get(), local.get(), kDefaultClass), kTableNoAnswer);
    EXPECT_EQ(RestartBootCounter(), 1);
}

TEST_F(SnmpDllPeer, AChangedPasswordCountsAtTheNextRequest)
{
    auto d = device(tableWith(kLocal, "string", 2));
    const SnmpV3Block right = blockFor(kShaAes);
    const SnmpV3Block wrongAuth = blockFor(kShaAes, "notthekey1");
    SnmpV3Block wrongPriv = blockFor(kShaAes);
    std::strcpy(wrongPriv.privPassword, "notthekey2");
    // One user at one engine throughout: neither the first keys nor the
    // last good ones stay.
    const struct
    {
        const char *name;
        const SnmpV3Block *block;
        int answer;
    } steps[] = {
        {"wrong auth", &wrongAuth, kTableNoAnswer}, {"right", &right, 1},
        {"wrong auth again", &wrongAuth, kTableNoAnswer}, {"right again", &right, 1},
        {"wrong priv", &wrongPriv, kTableNoAnswer}, {"right after priv", &right, 1},
    };
    for (const auto &step : steps)
        EXPECT_EQ(check(*step.block), step.answer) << step.name;
}

TEST_F(SnmpDllPeer, RightAndWrongPasswordsAtOnceEachGetTheirOwnAnswer)
{
    auto d = device(tableWith(kLocal, "string", 2));
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 8; ++i) {
        answers.push_back(std::async(std::launch::async, [i] {
            const SnmpV3Block block = i % 2 ? blockFor(kShaAes) : blockFor(kShaAes, "notthekey1");
            int registered = 0;
            for (int round = 0; round < 4; ++round)
                registered += check(block) == 1;
            return registered;
        }));
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(answers[size_t(i)].get(), i % 2 ? 4 : 0) << "thread " << i;
}

TEST_F(SnmpDllPeer, ARestartedDeviceIsStillReachedAfterRestartBootCounter)
{
    auto d = device(tableWith(kLocal, "string", 2));
    EXPECT_EQ(check(blockFor(kShaAes)), 1);
    d->stop();
    d->start(); // engine boots go up
    EXPECT_EQ(RestartBootCounter(), 1);
    EXPECT_EQ(check(blockFor(kShaAes)), 1);
}

// A device that restarts counts its engine boots up, which its next answer
// teaches the library. One reset to its factory state, or given a new agent
// board, keeps its engine ID and users but counts from 1 again, below what
// the library learnt: the library asks for RestartBootCounter, and the check
// after it decides. A device that lost this computer meanwhile stays lost.
TEST_F(SnmpDllPeer, ARestartedDeviceIsReadAtOnceAndOneStartedAfreshAfterRestartBootCounter)
{
    const struct
    {
        harness::UsmUser user;
        bool keepsUs;
    } cases[] = {{kMd5Des, true}, {kShaAuth, true}, {kMd5Des, false}, {kShaAuth, false}};
    for (const auto &c : cases) {
        const std::string name = c.user.name + (c.keepsUs ? " keeping us" : " losing us");
        const SnmpV3Block block = blockFor(c.user);
        auto d = device(tableWith(kLocal, "string", 2));
        EXPECT_EQ(check(block), 1) << name;
        d->stop();
        d->start(); // engine boots 2
        EXPECT_EQ(check(block), 1) << name;
        if (!c.keepsUs)
            d->set(cell(2, 3), "string", "");
        d->startAfresh(); // engine boots 1
        EXPECT_EQ(check(block), kTableRestartBootCounter) << name;
        EXPECT_EQ(RestartBootCounter(), 1);
        EXPECT_EQ(check(block), c.keepsUs ? 1 : kTableNotRegistered) << name;
        // What the check after RestartBootCounter learnt holds for the next one.
        EXPECT_EQ(check(block), c.keepsUs ? 1 : kTableNotRegistered) << name;
    }
}

// A device whose first life the library knew long into it (engine time
// 10000 s) starts afresh at the same boots, 1: its clock went back by more
// than the time window.
TEST_F(SnmpDllPeer, ADeviceWhoseEngineTimeWentBackAtTheSameBootsIsReadAfterRestartBootCounter)
{
    auto d = device(tableWith(kLocal, "string", 2));
    const SnmpV3Block block = blockFor(kMd5Des);
    ASSERT_EQ(check(block), 1);
    const auto engine = snmplib::discoverEngine(kDevice, 1000);
    ASSERT_TRUE(engine);
    {
        // What an authenticated answer 10000 s into the engine's run teaches.
        std::lock_guard lock(snmplib::engineLock());
        set_enginetime(engine->engineId.data(), u_int(engine->engineId.size()), 1, 10000, TRUE);
    }
    d->startAfresh();
    EXPECT_EQ(check(block), kTableRestartBootCounter);
    EXPECT_EQ(RestartBootCounter(), 1);
    EXPECT_EQ(check(block), 1);
}

// Nothing authenticates the answer to engine discovery, so its boots and
// time, here rewritten to 0 on the path, are compared with nothing: the
// agent behind the path is asked on every check, and another agent's learnt
// time is kept. The agent's authenticated answers still tell a reset to
// boots 1, through the same path.
TEST_F(SnmpDllPeer, ADiscoveryAnswerRewrittenOnThePathNeitherStopsTheChecksNorCostsOtherEnginesTheirTime)
{
    const std::string other = "127.0.0.3";
    RewrittenPath rewritten(tableWith(kLocal, "string", 2));
    auto untouched = device(tableWith(kLocal, "string", 2), other);
    const auto otherEngine = snmplib::discoverEngine(other, 1000);
    ASSERT_TRUE(otherEngine);
    for (const harness::UsmUser &user : deviceUsers()) {
        const SnmpV3Block block = blockFor(user);
        ASSERT_EQ(check(block, kDefaultClass, other), 1) << user.name;
        const auto otherTime = learnttime::of(*otherEngine);
        ASSERT_TRUE(otherTime) << user.name;
        for (int round = 0; round < 2; ++round) {
            const int answer = check(block);
            EXPECT_EQ(answer, 1) << user.name << " round " << round;
            if (answer == kTableRestartBootCounter) // what the console does then
                RestartBootCounter();
            EXPECT_TRUE(learnttime::kept(*otherEngine, *otherTime)) << user.name << " round " << round;
            EXPECT_EQ(check(block, kDefaultClass, other), 1) << user.name << " round " << round;
        }
    }
    EXPECT_GT(rewritten.path.changed(), 0);

    const SnmpV3Block block = blockFor(kMd5Des);
    rewritten.agent->stop();
    rewritten.agent->start(); // engine boots 2
    EXPECT_EQ(check(block), 1);
    rewritten.agent->startAfresh(); // engine boots 1
    EXPECT_EQ(check(block), kTableRestartBootCounter);
    EXPECT_EQ(RestartBootCounter(), 1);
    EXPECT_EQ(check(block), 1);
    EXPECT_EQ(check(block), 1);
    EXPECT_EQ(check(block, kDefaultClass, other), 1);
}

// A request's msgID travels in clear, so anyone on the path may answer it
// with a report, here ahead of the agent. A report that no key authenticates
// ends nothing: the agent's answer behind it is taken, and no engine's
// learnt time is forgotten. A request without authentication takes reports
// at its own level, but never a notInTimeWindow one: RFC 3414 authenticates
// those always. A report that claims authentication is judged by its
// digest, whatever level the request has; four cases send, for each request,
// one-byte digests of a quarter of the values, every value over the four, so
// that some requests meet the real digest's first byte: a digest cut short
// counts for nothing either.
TEST_F(SnmpDllPeer, UnauthenticatedReportsForgedOnThePathNeitherEndTheChecksNorCostOtherEnginesTheirTime)
{
    const harness::UsmUser noAuth{"nauth", "", "", "", ""};
    std::vector<harness::UsmUser> users = deviceUsers();
    users.push_back(noAuth);
    const std::string other = "127.0.0.3";
    auto untouched = device(tableWith(kLocal, "string", 2), other, users);
    auto agent = device(tableWith(kLocal, "string", 2), kAgent, users);
    const auto otherEngine = snmplib::discoverEngine(other, 1000);
    ASSERT_TRUE(otherEngine);
    const std::string zeros(12, '\0');
    struct Case
    {
        std::string name;
        const char *kind;
        int flags;
        std::vector<std::string> digests;
        std::vector<harness::UsmUser> users;
    };
    std::vector<Case> cases = {
        {"", "notInTimeWindows", 0, {}, users},
        {"", "wrongDigests", 0, {}, deviceUsers()},
        {"", "unknownUserNames", 0, {}, deviceUsers()},
        {" claiming authentication, zero digest", "notInTimeWindows", 1, {zeros}, users},
        {" claiming authentication and privacy, zero digest", "notInTimeWindows", 3, {zeros}, users},
        {" claiming authentication, no digest", "notInTimeWindows", 1, {""}, users},
        {" claiming privacy alone", "notInTimeWindows", 2, {""}, users},
    };
    // A quarter at a time: the reports of all 256 ahead of each answer would
    // fill the requester's receive buffer on a loaded machine, and the
    // answer behind them would be dropped.
    for (int first = 0; first < 256; first += 64) {
        Case everyByte{" claiming authentication, one-byte digests from " + std::to_string(first), "notInTimeWindows", 1,
                       {}, users};
        for (int value = first; value < first + 64; ++value)
            everyByte.digests.push_back(std::string(1, char(value)));
        cases.push_back(std::move(everyByte));
    }
    for (const auto &c : cases) {
        harness::SnmpV3Path path({kDevice, kAgent, c.kind, c.flags, c.digests});
        for (const harness::UsmUser &user : c.users) {
            const std::string name = std::string(c.kind) + c.name + " " + user.name;
            const SnmpV3Block block = blockFor(user);
            // The other engine's time is learnt from an authenticated answer.
            ASSERT_EQ(check(blockFor(kShaAes), kDefaultClass, other), 1) << name;
            const auto otherTime = learnttime::of(*otherEngine);
            ASSERT_TRUE(otherTime) << name;
            const int answer = check(block);
            EXPECT_EQ(answer, 1) << name;
            if (answer == kTableRestartBootCounter) // what the console does then
                RestartBootCounter();
            EXPECT_TRUE(learnttime::kept(*otherEngine, *otherTime)) << name;
        }
        EXPECT_GE(path.changed(), int(c.users.size() * std::max<size_t>(c.digests.size(), 1))) << c.kind << c.name;
    }
}

// Behind a path that answers every request first with a forged
// notInTimeWindow report, the agent's own authenticated reports still
// decide: a restart (boots up) is read at once, a start afresh (boots back
// at 1) asks for RestartBootCounter once and is read after it.
TEST_F(SnmpDllPeer, ARestartedAgentBehindAPathThatForgesReportsIsReadAsEver)
{
    for (const harness::UsmUser &user : {kMd5Des, kShaAuth}) {
        auto agent = device(tableWith(kLocal, "string", 2), kAgent);
        harness::SnmpV3Path path({kDevice, kAgent, "notInTimeWindows"});
        const SnmpV3Block block = blockFor(user);
        EXPECT_EQ(check(block), 1) << user.name;
        agent->stop();
        agent->start(); // engine boots 2
        EXPECT_EQ(check(block), 1) << user.name;
        agent->startAfresh(); // engine boots 1
        EXPECT_EQ(check(block), kTableRestartBootCounter) << user.name;
        EXPECT_EQ(RestartBootCounter(), 1);
        EXPECT_EQ(check(block), 1) << user.name;
        EXPECT_GT(path.changed(), 0) << user.name;
    }
}

// Add Device's read and write each get a forged report first.
TEST_F(SnmpDllPeer, ConfiguresThroughAPathThatForgesReports)
{
    auto agent = device(tableWith(""), kAgent);
    harness::SnmpV3Path path({kDevice, kAgent, "notInTimeWindows"});
    for (const harness::UsmUser &user : deviceUsers()) {
        agent->setTable(tableWith(""));
        const SnmpV3Block block = blockFor(user);
        EXPECT_EQ(configure(block), kConfigConfigured) << user.name;
        EXPECT_EQ(valueOf(*agent, cell(2, 3)), (harness::OidValue{cell(2, 3), "string", kLocal})) << user.name;
    }
    EXPECT_GT(path.changed(), 0);
}

// Reports forged by the hundred for each request keep no check from ending
// as unanswered, whether the agent behind them refuses the password or is
// gone.
TEST_F(SnmpDllPeer, AFloodOfForgedReportsKeepsNoCheckFromTimingOut)
{
    auto agent = device(tableWith(kLocal, "string", 2), kAgent);
    harness::SnmpV3Path path({kDevice, kAgent, "notInTimeWindows", 0, std::vector<std::string>(200, "")});
    EXPECT_EQ(check(blockFor(kShaAes, "notthekey1")), kTableNoAnswer);
    agent->stop();
    EXPECT_EQ(check(blockFor(kShaAes)), kTableNoAnswer);
    EXPECT_GT(path.changed(), 0);
}

// Add Device reads the table and then writes it, each after an engine
// discovery whose answer the path rewrote.
TEST_F(SnmpDllPeer, ConfiguresThroughAPathThatRewritesTheDiscoveryAnswer)
{
    RewrittenPath rewritten(tableWith(""));
    for (const harness::UsmUser &user : deviceUsers()) {
        rewritten.agent->setTable(tableWith(""));
        const SnmpV3Block block = blockFor(user);
        EXPECT_EQ(configure(block), kConfigConfigured) << user.name;
        EXPECT_EQ(valueOf(*rewritten.agent, cell(2, 3)), (harness::OidValue{cell(2, 3), "string", kLocal}))
            << user.name;
        EXPECT_EQ(check(block), 1) << user.name;
    }
}

TEST_F(SnmpDllPeer, ChecksFromSeveralThreadsAtOnce)
{
    auto d = device(tableWith(kLocal, "string", 2));
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 8; ++i) {
        answers.push_back(std::async(std::launch::async, [i] {
            int registered = 0;
            for (int round = 0; round < 4; ++round) {
                registered += check(blockFor(i % 2 ? kShaAes : kMd5Des)) == 1;
                const SnmpV3Block user = blockFor(kShaAuth);
                DLL_AddUsmUser(&user);
            }
            return registered;
        }));
    }
    for (auto &answer : answers)
        EXPECT_EQ(answer.get(), 4);
}

TEST_F(SnmpDllPeer, DevicesOnIpv6)
{
    netns().addAddress("fd00::2/128");
    harness::SimulatedDevice::Options options;
    options.address = "fd00::2";
    options.users = deviceUsers();
    options.table = tableWith("");
    harness::SimulatedDevice d(options);
    const char *devices[] = {"fd00::2"};
    BYTE result[kConfigResultSize] = {};
    BYTE *results[] = {result};
    StringObject deviceAddress("fd00::2"), local(harness::kHostIpv6);
    const SnmpV3Block block = blockFor(kMd5Des);
    EXPECT_EQ(DLL_IsOnTrapTecvTable(&block, deviceAddress.get(), local.get(), kDefaultClass), kTableNotRegistered);
    EXPECT_EQ(DLL_ConfigTrapRecvTab(devices, 1, local.get(), results, &block, kDefaultClass), 1);
    EXPECT_EQ(result[kConfigResultStatusOffset], kConfigConfigured);
    EXPECT_EQ(valueOf(d, cell(2, 3))->value, harness::kHostIpv6);
    EXPECT_EQ(DLL_IsOnTrapTecvTable(&block, deviceAddress.get(), local.get(), kDefaultClass), 1);
}

TEST_F(SnmpDllPeer, ADeviceThatKeepsSendingJunkStillTimesOut)
{
    // Answers whatever comes with a stream of bytes that are no SNMP.
    const int fake = boundUdpSocket("127.0.0.8", 161);
    ASSERT_GE(fake, 0);
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        char junk[64] = {0x30, 0x03, 0x02, 0x01};
        pollfd p{fake, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0 || recvfrom(fake, junk + 8, 8, 0, reinterpret_cast<sockaddr *>(&peer), &size) < 0)
            return;
        while (!stop) {
            sendto(fake, junk, sizeof junk, 0, reinterpret_cast<sockaddr *>(&peer), size);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    StringObject chattering("127.0.0.8"), local(kLocal);
    const SnmpV3Block block = blockFor(kShaAes);
    EXPECT_EQ(DLL_IsOnTrapTecvTable(&block, chattering.get(), local.get(), kDefaultClass), kTableNoAnswer);
    stop = true;
    chatter.join();
    close(fake);
}
