#include "TrapThreadFixture.h"

#include "../snmplib/TrapBytes.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <thread>

using namespace peer;
using namespace std::chrono_literals;

namespace {

constexpr int kStorm = 10000;
const std::string kTrapOid = "1.3.6.1.4.1.37662.1.2.2.1.2.0.12";
const std::string kCounterOid = "1.3.6.1.4.1.37662.1.2.2.1.2.1";

// A storm loses nothing the kernel handed over: every trap is forwarded
// once, except those the kernel itself dropped on the listener's socket,
// which its drop counter shows; the forwarding channel drops none.
class TrapStormPeer : public TrapThreadPeer
{
protected:
    void expectNoneLost(int sent)
    {
        uint64_t drops = 0;
        size_t received = 0;
        const auto end = std::chrono::steady_clock::now() + 120s;
        do {
            std::this_thread::sleep_for(20ms);
            drops = udpDrops(162);
            received = m_sink->count();
        } while (received + drops < static_cast<uint64_t>(sent) && std::chrono::steady_clock::now() < end);
        std::this_thread::sleep_for(200ms); // nothing more may come
        received = m_sink->count();
        std::printf("storm: sent %d, forwarded %zu, kernel drops on the listener's socket %llu\n", sent, received,
                    static_cast<unsigned long long>(drops));
        EXPECT_EQ(received + drops, static_cast<uint64_t>(sent));
        std::set<std::string> texts;
        for (const auto &datagram : m_sink->datagrams())
            texts.insert(forwardedText(datagram));
        EXPECT_EQ(texts.size(), received) << "a trap was forwarded twice";
    }
};

} // namespace

// snmptrap is one process per trap (20 to 70 ms each), so it sends a
// tenth of the storm while the raw sender sends the rest as fast as it can.
TEST_F(TrapStormPeer, RawSenderAndSnmptrapTogether)
{
    constexpr int kBySnmptrap = kStorm / 10;
    int bySnmptrap = 0;
    std::thread snmptraps([&] {
        const unsigned parallel = std::max(4u, 2 * std::thread::hardware_concurrency());
        std::vector<pid_t> running;
        for (int i = 0; i < kBySnmptrap || !running.empty();) {
            if (i < kBySnmptrap && running.size() < parallel) {
                running.push_back(spawn({"snmptrap", "-v", "2c", "-c", "public", "-m", "", "-M", "",
                                         "127.0.0.1", "", kTrapOid, kCounterOid, "i",
                                         std::to_string(kStorm + i)}));
                ++i;
                continue;
            }
            bySnmptrap += waitFor(running.front()) == 0;
            running.erase(running.begin());
        }
    });

    using namespace trapbytes;
    std::vector<Bytes> traps;
    for (int i = 0; i < kStorm; ++i)
        traps.push_back(v2cTrap("public", kTrapOid, {varbind(kCounterOid, integer(i))}));
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(162);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int sent = 0;
    for (const Bytes &trap : traps)
        sent += sendto(s, trap.data(), trap.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) > 0;
    close(s);
    snmptraps.join();
    EXPECT_EQ(sent, kStorm);
    EXPECT_EQ(bySnmptrap, kBySnmptrap);
    expectNoneLost(sent + bySnmptrap);
}
