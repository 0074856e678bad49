#include "TrapThreadFixture.h"

#include "../snmplib/TrapBytes.h"

#include "platform/snmplib/ForwardChannel.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <memory>

using namespace peer;
using namespace std::chrono_literals;

namespace {

// Forwarded text expected for the alarm trap: the trap OID, then each varbind's value, joined by
// '^'.
const std::string kUpsTrap = "1.3.6.1.2.1.33.2.0.3";
const std::string kAlarmId = "1.3.6.1.2.1.33.1.6.2.1.1.7";
const std::string kAlarmDescr = "1.3.6.1.2.1.33.1.6.2.1.2.7";
const std::string kUpsText = "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2";

class TrapListenerPeer : public TrapThreadPeer
{
protected:
    void SetUp() override
    {
        TrapThreadPeer::SetUp();
        // Registering users makes no sense once the base set-up skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Without these users the listener could not authenticate the v3 traps; the ASSERT ends
        // set-up at the first user the library refuses.
        for (const harness::UsmUser &user : deviceUsers()) {
            const SnmpV3Block block = blockFor(user);
            ASSERT_NE(DLL_AddUsmUser(&block), 0);
        }
    }

    // snmptrap to the listener from 127.0.0.3 with the UPS alarm trap.
    static std::vector<std::string> snmptrap(std::vector<std::string> security)
    {
        // No MIBs are loaded, so every OID is numeric. The client address fixes the sender that
        // forwardedSender must report.
        std::vector<std::string> argv = {"snmptrap", "-m", "", "-M", "", "--clientaddr=127.0.0.3"};
        argv.insert(argv.end(), security.begin(), security.end());
        // The empty argument after the target is the uptime, which snmptrap then fills in itself.
        argv.insert(argv.end(), {"127.0.0.1", "", kUpsTrap, kAlarmId, "i", "7", kAlarmDescr, "o",
                                 "1.3.6.1.2.1.33.1.6.3.2"});
        return argv;
    }
    static std::vector<std::string> v3(const harness::UsmUser &user, const std::string &level,
                                       const char *authPassword = nullptr)
    {
        // `-a` and `-A` are always given, and privacy options only for authPriv, so a noAuthNoPriv
        // sender must be built by hand.
        std::vector<std::string> args = {"-v", "3", "-u", user.name, "-l", level, "-a", user.authProtocol,
                                         "-A", authPassword ? std::string(authPassword) : user.authPassword};
        if (level == "authPriv")
            args.insert(args.end(), {"-x", user.privProtocol, "-X", user.privPassword});
        return args;
    }

    // Fire and forget: results are not checked, and only the sink tells whether the listener took
    // the datagram.
    static void sendRaw(const trapbytes::Bytes &datagram)
    {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(162);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(s, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        close(s);
    }
};

} // namespace

TEST_F(TrapListenerPeer, TrapsOfEveryVersionAreForwardedWithTheirSender)
{
    const std::vector<std::vector<std::string>> senders = {
        snmptrap({"-v", "1", "-c", "public"}), // converted below
        snmptrap({"-v", "2c", "-c", "public"}),
        snmptrap(v3(kShaAes, "authPriv")),
        snmptrap(v3(kMd5Des, "authPriv")),
        snmptrap(v3(kShaAuth, "authNoPriv")),
    };
    // snmptrap -v 1 takes enterprise, agent, generic, specific and uptime.
    std::vector<std::string> v1 = {"snmptrap", "-m", "", "-M", "", "--clientaddr=127.0.0.3", "-v", "1",
                                   "-c", "public", "127.0.0.1", "1.3.6.1.2.1.33.2", "127.0.0.3", "6",
                                   "3", "", kAlarmId, "i", "7", kAlarmDescr, "o", "1.3.6.1.2.1.33.1.6.3.2"};
    size_t expected = 0;
    for (size_t i = 0; i < senders.size(); ++i) {
        // Index 0 sends `v1` instead, since snmptrap's v1 arguments come in another order.
        ASSERT_EQ(run(i == 0 ? v1 : senders[i]), 0) << i;
        ++expected;
        // Waiting after each sender makes a failure name the version that was lost.
        ASSERT_EQ(m_sink->waitFor(expected, 3s), expected) << "sender " << i;
    }
    for (const auto &datagram : m_sink->datagrams()) {
        EXPECT_EQ(forwardedText(datagram), kUpsText);
        EXPECT_EQ(forwardedSender(datagram), "127.0.0.3");
        // Each forwarded datagram ends with a NUL byte and is at most 319 bytes long.
        EXPECT_EQ(datagram.back(), 0);
        EXPECT_LE(datagram.size(), 319u);
    }
}

TEST_F(TrapListenerPeer, BadTrapsAreDroppedAndTheListenerGoesOn)
{
    using namespace trapbytes;
    // Malformed input first: a short fragment, 1000 bytes of 0xFF, the good trap cut by three
    // bytes, a trap with a 300-byte string, then a GET.
    sendRaw({0x30, 0x03, 0x02, 0x01});
    sendRaw(Bytes(1000, 0xFF));
    const Bytes good = v2cTrap("public", kUpsTrap, {varbind(kAlarmId, integer(7))});
    sendRaw(Bytes(good.begin(), good.end() - 3));
    sendRaw(v2cTrap("public", kUpsTrap, {varbind(kAlarmId, octets(std::string(300, 'x')))}));
    sendRaw(v2cTrap("public", kUpsTrap, {}, 0xA0)); // a GET
    // snmptrap exits 0 whether or not the listener accepts, so refusals show only as nothing
    // reaching the sink.
    EXPECT_EQ(run(snmptrap(v3({"stranger", "SHA", "saesauth1", "AES", "saespriv1"}, "authPriv"))), 0);
    EXPECT_EQ(run(snmptrap(v3(kShaAes, "authPriv", "wrongauth1"))), 0);
    // Known users, but below the level they were added with.
    EXPECT_EQ(run(snmptrap({"-v", "3", "-u", kShaAes.name, "-l", "noAuthNoPriv"})), 0);
    EXPECT_EQ(run(snmptrap(v3(kMd5Des, "authNoPriv"))), 0);
    EXPECT_EQ(m_sink->waitFor(1, 300ms), 0u);

    sendRaw(good);
    ASSERT_EQ(m_sink->waitFor(1, 3s), 1u);
    EXPECT_EQ(forwardedText(m_sink->datagrams()[0]), "1.3.6.1.2.1.33.2.0.3^7");
    EXPECT_EQ(forwardedSender(m_sink->datagrams()[0]), "127.0.0.1");
    // No second datagram turns up, so nothing bad was forwarded late.
    EXPECT_EQ(m_sink->waitFor(2, 200ms), 1u);
}

TEST_F(TrapListenerPeer, StopsPromptlyAndFreesThePort)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DLL_StopTrapThread(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(162);
    // The bind succeeds only if the stopped listener gave up the port.
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr *>(&any), sizeof any), 0);
    // While someone else owns the port the listener cannot start.
    EXPECT_EQ(DLL_StartTrapThread(), 0);
    close(s);
    EXPECT_EQ(DLL_StartTrapThread(), 1);
    // Starting a running listener again still returns 1.
    EXPECT_EQ(DLL_StartTrapThread(), 1);
    EXPECT_EQ(run(snmptrap({"-v", "2c", "-c", "public"})), 0);
    EXPECT_EQ(m_sink->waitFor(1, 3s), 1u);
}

// The console's receiver may fall behind (its readers are slow) while the
// console quits: the listener, waiting for room on the channel, still stops.
TEST_F(TrapListenerPeer, StopsPromptlyWhileTheChannelIsFull)
{
    // With the sink gone, the forward channel fills up.
    m_sink.reset(); // no one reads the channel any more
    using namespace trapbytes;
    const Bytes trap = v2cTrap("public", kUpsTrap, {varbind(kAlarmId, integer(7))});
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(162);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A zero-timeout poll for POLLOUT that returns 0 means the channel has no room.
    pollfd room{snmplib::forwardChannelSender(), POLLOUT, 0};
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool full = false;
    // Bursts of 1000 traps with a 10 ms pause let the listener forward them until the channel is
    // full, giving up after 60 s.
    while (!full && std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 1000; ++i)
            sendto(s, trap.data(), trap.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        std::this_thread::sleep_for(10ms);
        full = poll(&room, 1, 0) == 0;
    }
    close(s);
    ASSERT_TRUE(full) << "the channel never filled";

    const auto start = std::chrono::steady_clock::now();
    // The listener is blocked waiting for room, yet stopping must take under a second.
    EXPECT_EQ(DLL_StopTrapThread(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(TrapListenerPeer, ASilentDeviceDoesNotHoldTrapsUp)
{
    // A device that takes requests and never answers.
    const int blackHole = boundUdpSocket("127.0.0.9", 161);
    ASSERT_GE(blackHole, 0);
    std::atomic<bool> checked{false};
    // The check can only end with kTableNoAnswer after its timeout; `checked` marks that end.
    std::thread check([&] {
        StringObject silent("127.0.0.9"), local("198.18.0.1");
        const SnmpV3Block block = blockFor(kShaAes);
        EXPECT_EQ(DLL_IsOnTrapTecvTable(&block, silent.get(), local.get(), 5), kTableNoAnswer);
            checked = true;
    });
    // The check is under way once the device has its request.
    pollfd asked{blackHole, POLLIN, 0};
    // The trap is sent only once the request has arrived, so the check is surely in progress.
    EXPECT_EQ(poll(&asked, 1, 30000), 1) << "the check sent nothing";
    EXPECT_EQ(run(snmptrap(v3(kShaAes, "authPriv"))), 0);
    EXPECT_EQ(m_sink->waitFor(1, 3s), 1u);
    // A false `checked` means the trap was forwarded while the check still waited.
    EXPECT_FALSE(checked) << "the trap waited for the silent device";
    // Join waits out the check's timeout before the socket is closed.
    check.join();
    close(blackHole);
}
