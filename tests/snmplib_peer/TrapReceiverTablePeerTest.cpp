#include "SnmpV3Fixture.h"

#include <chrono>
#include <future>
#include <vector>

using namespace peer;

namespace {

const std::string kDevice = "127.0.0.2";
const std::string kLocal = "198.18.0.1";
const std::string kAddressColumn = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2.";
const std::string kTypeColumn = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.4.";
constexpr int kDefaultClass = 5;

std::vector<std::string> tableWith(const std::string &row3, const std::string &addrType = "string")
{
    std::vector<std::string> rows;
    for (int row = 1; row <= 8; ++row)
        rows.push_back(std::to_string(row) + " " + addrType + " "
                       + (row == 3 ? row3 : (addrType == "string" ? "10.9.9." : "10.8.8.") + std::to_string(row))
                       + " 2 1");
    return rows;
}

int check(const SnmpV3Block &block, int modelClass = kDefaultClass)
{
    StringObject device(kDevice), local(kLocal);
    return DLL_IsOnTrapTecvTable(&block, device.get(), local.get(), modelClass);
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

} // namespace

TEST_F(SnmpPeer, ConfiguresAFreeRowThenFindsItselfForEveryProtocol)
{
    for (const DeviceUser *user : {&kMd5Des, &kShaAes, &kShaAuth}) {
        SimulatedDevice device(kDevice, tableWith("-"));
        ASSERT_TRUE(device.ready());
        const SnmpV3Block block = blockFor(*user);
        EXPECT_EQ(check(block), kTableNotRegistered) << user->name;
        EXPECT_EQ(configure(block), kConfigConfigured) << user->name;
        EXPECT_EQ(device.get(kAddressColumn + "3"), "\"" + kLocal + "\"") << user->name;
        EXPECT_EQ(device.get(kTypeColumn + "3"), "2") << user->name;
        EXPECT_EQ(check(block), 1) << user->name;
        // Asked again, a registered device stays as it is.
        EXPECT_EQ(configure(block), kConfigConfigured) << user->name;
    }
}

TEST_F(SnmpPeer, KeepsTheAddressFormOfTheTable)
{
    SimulatedDevice device(kDevice, tableWith("0.0.0.0", "ipaddress"));
    ASSERT_TRUE(device.ready());
    EXPECT_EQ(configure(blockFor(kShaAes)), kConfigConfigured);
    EXPECT_EQ(device.get(kAddressColumn + "3"), kLocal);
    EXPECT_EQ(check(blockFor(kShaAes)), 1);
}

TEST_F(SnmpPeer, OurRowWithAnotherTypeIsRewrittenAndTervalonsIgnoreTheType)
{
    std::vector<std::string> rows = tableWith("x");
    rows[2] = "3 string " + kLocal + " 1 1";
    SimulatedDevice device(kDevice, rows);
    ASSERT_TRUE(device.ready());
    EXPECT_EQ(check(blockFor(kMd5Des)), kTableNotRegistered);
    EXPECT_EQ(configure(blockFor(kMd5Des)), kConfigConfigured);
    EXPECT_EQ(device.get(kTypeColumn + "3"), "2");
    EXPECT_EQ(check(blockFor(kMd5Des)), 1);
}

TEST_F(SnmpPeer, AFullTableIsReportedAsFull)
{
    SimulatedDevice device(kDevice, tableWith("10.9.9.3"));
    ASSERT_TRUE(device.ready());
    EXPECT_EQ(check(blockFor(kShaAes)), kTableNotRegistered);
    EXPECT_EQ(configure(blockFor(kShaAes)), kConfigTableFull);
}

TEST_F(SnmpPeer, WrongPasswordsUnknownUsersAndSilentDevicesAreRefused)
{
    SimulatedDevice device(kDevice, tableWith("-"));
    ASSERT_TRUE(device.ready());
    const SnmpV3Block wrongKey = blockFor(kShaAes, "notthekey1");
    SnmpV3Block stranger = blockFor(kShaAes);
    std::strcpy(stranger.userName, "stranger");
    SnmpV3Block wrongProtocol = blockFor(kShaAes);
    wrongProtocol.privProtocol = 1; // DES for an AES user
    for (const SnmpV3Block *block : {&wrongKey, const_cast<const SnmpV3Block *>(&stranger), const_cast<const SnmpV3Block *>(&wrongProtocol)}) {
        const int answer = check(*block);
        EXPECT_NE(answer, 1);
        EXPECT_NE(answer, kTableRestartBootCounter);
        const WORD status = configure(*block);
        EXPECT_NE(status, kConfigConfigured);
        EXPECT_NE(status, kConfigTableFull);
    }
    EXPECT_EQ(device.get(kAddressColumn + "3"), "\"\"");

    StringObject silent("127.0.0.9"), local(kLocal);
    const SnmpV3Block block = blockFor(kShaAes);
    EXPECT_EQ(DLL_IsOnTrapTecvTable(&block, silent.get(), local.get(), kDefaultClass), kTableNoAnswer);
    EXPECT_EQ(DLL_IsOnTrapTecvTable(nullptr, silent.get(), local.get(), kDefaultClass), kTableNoAnswer);
    EXPECT_EQ(RestartBootCounter(), 1);
}

TEST_F(SnmpPeer, ChecksFromSeveralThreadsAtOnce)
{
    std::vector<std::string> rows = tableWith(kLocal);
    SimulatedDevice device(kDevice, rows);
    ASSERT_TRUE(device.ready());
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
