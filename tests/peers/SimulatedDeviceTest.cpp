// The simulated device answers real net-snmp managers from its table, keeps
// what they SET, and can go away and come back.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TempDir.h"

#include <gtest/gtest.h>

using namespace harness;

namespace {

// sysName.0 from MIB-2. Managers print strings quoted, hence the quotes in the expected outputs.
const char *kSysName = ".1.3.6.1.2.1.1.5.0";
// snmpEngineID.0. It is compared across restarts, so it must stay the same when the device starts
// afresh.
const char *kEngineId = ".1.3.6.1.6.3.10.2.1.1.0";
// snmpEngineBoots.0. Its value shows how many times the device has started since it last started
// afresh.
const char *kEngineBoots = ".1.3.6.1.6.3.10.2.1.2.0";
// Two columns of row 1 of the same table. The type column sorts right after the address column,
// which the getnext check relies on.
const char *kReceiverAddress = ".1.3.6.1.4.1.37662.1.2.3.1.2.1";
const char *kReceiverType = ".1.3.6.1.4.1.37662.1.2.3.1.3.1";

class SimulatedDeviceTest : public NetNamespaceTest
{
protected:
    // A manager's command: numeric OIDs, no MIB files, values only, short
    // time-outs, its own persistent folder.
    CommandResult manager(const std::string &tool, std::vector<std::string> arguments)
    {
        std::vector<std::string> argv = {tool, "-m", "", "-M", "", "-On", "-Oqv", "-t", "2", "-r", "0"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        RunOptions options;
        // Each test gets its own client folder, so net-snmp's persistent state from one test
        // cannot affect another.
        options.env = {"SNMP_PERSISTENT_DIR=" + clientDir_.path()};
        return runCommand(argv, options);
    }

    // Three rows. The receiver address starts empty and is filled in by the SET test.
    static OidTable deviceTable()
    {
        return {{kSysName, "string", "UPS Room 2"},
                {kReceiverAddress, "string", ""},
                {kReceiverType, "integer", "1"}};
    }

    TempDir clientDir_;
};

TEST_F(SimulatedDeviceTest, AnswersFromItsTableAndRecordsSets)
{
    SimulatedDevice device("127.0.0.2", deviceTable());

    auto got = manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", kSysName});
    ASSERT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(got.out, "\"UPS Room 2\"\n");

    // getnext from the address returns the next OID in order, the receiver type, and its value 1.
    auto next = manager("snmpgetnext", {"-v1", "-c", "public", "127.0.0.2", kReceiverAddress});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, "1\n");

    // One SET with two varbinds under the write community; s and i are net-snmp's type letters for
    // string and integer.
    auto set = manager("snmpset", {"-v1", "-c", "private", "127.0.0.2", kReceiverAddress, "s", "198.18.0.1",
                                   kReceiverType, "i", "2"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // Sets are recorded in varbind order, with the type names used in the table rather than the
    // letters given to snmpset.
    EXPECT_EQ(device.recordedSets(), (OidTable{{kReceiverAddress, "string", "198.18.0.1"},
                                               {kReceiverType, "integer", "2"}}));
    // A value that was SET is served to later GETs.
    EXPECT_EQ(manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", kReceiverType}).out, "2\n");

    // Neither the read community nor an object outside the table may be set.
    EXPECT_NE(manager("snmpset", {"-v1", "-c", "public", "127.0.0.2", kReceiverType, "i", "3"}).exitCode, 0);
    EXPECT_NE(manager("snmpset", {"-v2c", "-c", "private", "127.0.0.2", ".1.3.6.1.4.1.99.0", "i", "3"}).exitCode, 0);
    // Neither refused SET added a record, so only the two from the accepted request remain.
    EXPECT_EQ(device.recordedSets().size(), 2u);
}

TEST_F(SimulatedDeviceTest, ServesChangesTheTestMakesWhileRunning)
{
    SimulatedDevice device("127.0.0.2", deviceTable());
    device.set(kSysName, "string", "Renamed");
    // An octet value is given as hex bytes. Below, net-snmp prints it in upper case with a
    // trailing space, as the expected "00 FF 41 " shows.
    device.set(".1.3.6.1.4.1.37662.1.1.0", "octet", "00 ff 41");
    device.set(".1.3.6.1.4.1.37662.1.2.0", "ipaddress", "10.1.2.3");

    EXPECT_EQ(manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", kSysName}).out, "\"Renamed\"\n");
    EXPECT_EQ(manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", ".1.3.6.1.4.1.37662.1.1.0"}).out, "\"00 FF 41 \"\n");
    EXPECT_EQ(manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", ".1.3.6.1.4.1.37662.1.2.0"}).out, "10.1.2.3\n");

    device.remove(kSysName);
    // Only the output is compared, since a removed object is not served with its old value.
    EXPECT_NE(manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", kSysName}).out, "\"Renamed\"\n");
}

TEST_F(SimulatedDeviceTest, SpeaksSnmpV3WithEitherProtocolPair)
{
    netns().addAddress("fd00::2/128");
    SimulatedDevice::Options options;
    options.address = "fd00::2";
    // Each user: name, auth protocol and passphrase, privacy protocol and passphrase, then a flag.
    options.users = {{"sha-user", "SHA", "sha-auth-pass", "AES", "aes-priv-pass", true},
                     {"md5-user", "MD5", "md5-auth-pass", "DES", "des-priv-pass", true}};
    options.table = deviceTable();
    SimulatedDevice device(options);

    auto sha = manager("snmpget", {"-v3", "-l", "authPriv", "-u", "sha-user", "-a", "SHA", "-A", "sha-auth-pass",
                                   "-x", "AES", "-X", "aes-priv-pass", "udp6:[fd00::2]", kSysName});
    ASSERT_EQ(sha.exitCode, 0) << sha.err << device.log();
    EXPECT_EQ(sha.out, "\"UPS Room 2\"\n");

    auto md5 = manager("snmpset", {"-v3", "-l", "authPriv", "-u", "md5-user", "-a", "MD5", "-A", "md5-auth-pass",
                                   "-x", "DES", "-X", "des-priv-pass", "udp6:[fd00::2]", kReceiverType, "i", "2"});
    ASSERT_EQ(md5.exitCode, 0) << md5.err;
    // Only the MD5 user's SET appears; the SHA user's GET records nothing.
    EXPECT_EQ(device.recordedSets(), (OidTable{{kReceiverType, "integer", "2"}}));

    auto wrongKey = manager("snmpget", {"-v3", "-l", "authPriv", "-u", "sha-user", "-a", "SHA", "-A", "not-the-pass",
                                        "-x", "AES", "-X", "aes-priv-pass", "udp6:[fd00::2]", kSysName});
    // A wrong auth passphrase makes the request fail even though the user exists.
    EXPECT_NE(wrongKey.exitCode, 0);
}

TEST_F(SimulatedDeviceTest, GoesAwayAndComesBackRebooted)
{
    SimulatedDevice device("127.0.0.2", deviceTable());
    const auto boots = [&] { return manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", kEngineBoots}); };
    // A freshly started device reports boots as 1.
    ASSERT_EQ(boots().out, "1\n");

    device.stop();
    EXPECT_FALSE(device.running());
    // A shorter time-out makes the failure against the stopped device come back quickly.
    EXPECT_NE(manager("snmpget", {"-t", "0.3", "-v2c", "-c", "public", "127.0.0.2", kSysName}).exitCode, 0);

    device.start();
    EXPECT_EQ(manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", kSysName}).out, "\"UPS Room 2\"\n");
    // A restart keeps the table and raises boots from 1 to 2.
    EXPECT_EQ(boots().out, "2\n");
}

TEST_F(SimulatedDeviceTest, StartsAfreshWithItsEngineIdAndTableButBootsBackAtOne)
{
    SimulatedDevice device("127.0.0.2", deviceTable());
    const auto get = [&](const char *oid) { return manager("snmpget", {"-v2c", "-c", "public", "127.0.0.2", oid}).out; };
    const std::string engineId = get(kEngineId);
    device.stop();
    device.start();
    ASSERT_EQ(get(kEngineBoots), "2\n");

    // startAfresh puts boots back to 1 but keeps the engine ID, and the table is served again.
    device.startAfresh();
    EXPECT_EQ(get(kEngineBoots), "1\n");
    EXPECT_EQ(get(kEngineId), engineId);
    EXPECT_EQ(get(kSysName), "\"UPS Room 2\"\n");
}

TEST_F(SimulatedDeviceTest, APeerThatCannotStartSaysWhy)
{
    SimulatedDevice first("127.0.0.2", deviceTable());
    try {
        // Port 161 is already taken by first, so snmpd cannot bind and the constructor throws a
        // PeerError. Its text names the command line and says it exited.
        SimulatedDevice second("127.0.0.2", deviceTable());  // the same address and port
        FAIL() << "a second device on the same port started";
    } catch (const PeerError &error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("snmpd udp:127.0.0.2:161"), std::string::npos) << text;
        EXPECT_NE(text.find("exited"), std::string::npos) << text;
    }
}

} // namespace
