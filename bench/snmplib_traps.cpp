// Forwarded traps per second: the SNMP support library's listener (UDP 162
// to the console's forwarding channel) against net-snmp's snmptrapd logging the same traps
// to a file, in one run. Needs root: it runs in its own network namespace.
#include "platform/snmplib/ForwardChannel.h"
#include "platform/snmplib/SnmpDll.h"
#include "tests/harness/NetNamespace.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr int kTrapsPerRound = 5000;
// Traps go out in bursts, each once the previous one has come through, so
// neither receiver is measured by what its socket buffer drops.
constexpr int kBurst = 100;
constexpr uint16_t kSnmptrapdPort = 10162;

bool inPrivateNamespace()
{
    static const bool ok = [] {
        std::string whyNot;
        return harness::NetNamespace::enter(whyNot) != nullptr;
    }();
    return ok;
}

// One SNMPv2c trap as net-snmp's tools would send it, numbered by i.
std::vector<uint8_t> trap(int i)
{
    // 30 L 02 01 01 04 06 "public" A7 L 02 01 07 02 01 00 02 01 00 30 L
    //   30 0F 06 08 2B 06 01 02 01 01 03 00 43 03 <ticks>
    //   30 17 06 0A 2B 06 01 06 03 01 01 04 01 00 06 09 <1.3.6.1.4.1.37662.1.2>
    //   30 0F 06 09 <1.3.6.1.4.1.37662.1.1> 02 02 <i>
    const std::vector<uint8_t> upTime = {0x30, 0x0F, 0x06, 0x08, 0x2B, 6, 1, 2, 1, 1, 3, 0, 0x43, 0x03, 1, 2, 3};
    const std::vector<uint8_t> trapOid = {0x30, 0x18, 0x06, 0x0A, 0x2B, 6, 1, 6, 3, 1, 1, 4, 1, 0,
                                          0x06, 0x0A, 0x2B, 6, 1, 4, 1, 0x82, 0xA6, 0x1E, 1, 2};
    const std::vector<uint8_t> value = {0x30, 0x10, 0x06, 0x0A, 0x2B, 6, 1, 4, 1, 0x82, 0xA6, 0x1E, 1, 1,
                                        0x02, 0x02, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
    std::vector<uint8_t> list = upTime;
    list.insert(list.end(), trapOid.begin(), trapOid.end());
    list.insert(list.end(), value.begin(), value.end());
    std::vector<uint8_t> pdu = {0x02, 0x01, 0x07, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30,
                                static_cast<uint8_t>(list.size())};
    pdu.insert(pdu.end(), list.begin(), list.end());
    std::vector<uint8_t> body = {0x02, 0x01, 0x01, 0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c', 0xA7,
                                 static_cast<uint8_t>(pdu.size())};
    body.insert(body.end(), pdu.begin(), pdu.end());
    std::vector<uint8_t> message = {0x30, static_cast<uint8_t>(body.size())};
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

// Sends the traps burst by burst; `arrived(total)` waits until that many
// came through and returns how many did. The traps that came through.
template <typename Arrived>
int64_t sendInBursts(uint16_t port, const std::vector<std::vector<uint8_t>> &traps, int64_t before,
                     Arrived arrived)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int64_t through = before;
    for (size_t first = 0; first < traps.size(); first += kBurst) {
        const size_t end = std::min(traps.size(), first + kBurst);
        for (size_t i = first; i < end; ++i)
            sendto(s, traps[i].data(), traps[i].size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        through = arrived(through + static_cast<int64_t>(end - first));
    }
    close(s);
    return through - before;
}

std::vector<std::vector<uint8_t>> someTraps()
{
    std::vector<std::vector<uint8_t>> traps;
    for (int i = 0; i < kTrapsPerRound; ++i)
        traps.push_back(trap(i));
    return traps;
}

void ForwardedByTheLibrary(benchmark::State &state)
{
    if (!inPrivateNamespace()) {
        state.SkipWithError("needs root for a private network namespace");
        return;
    }
    // In the console's place on the library's forwarding channel.
    const int sink = snmplib::openForwardChannelReceiver();
    if (sink < 0 || DLL_StartTrapThread() != 1) {
        state.SkipWithError("no forwarding channel, or cannot bind 162");
        if (sink >= 0)
            close(sink);
        return;
    }
    const auto traps = someTraps();
    int64_t forwarded = 0;
    char buffer[512];
    for (auto _ : state) {
        forwarded += sendInBursts(162, traps, forwarded, [&](int64_t wanted) {
            int64_t got = wanted - kBurst;
            while (got < wanted) {
                pollfd p{sink, POLLIN, 0};
                if (poll(&p, 1, 200) <= 0)
                    break;
                got += recv(sink, buffer, sizeof buffer, 0) > 0;
            }
            return got;
        });
    }
    DLL_StopTrapThread();
    close(sink);
    state.SetItemsProcessed(forwarded);
    state.counters["lost"] = static_cast<double>(state.iterations() * kTrapsPerRound - forwarded);
}

// Counts the trap lines of snmptrapd's log as it grows.
class LogReader
{
public:
    explicit LogReader(std::string path) : m_path(std::move(path)) {}
    int64_t lines()
    {
        if (!m_file.is_open())
            m_file.open(m_path);
        m_file.clear();
        std::string line;
        while (std::getline(m_file, line)) {
            if (m_file.eof()) // a line still being written: read it again later
                break;
            m_lines += line.find("37662") != std::string::npos;
            m_offset = m_file.tellg();
        }
        m_file.clear();
        m_file.seekg(m_offset);
        return m_lines;
    }

private:
    std::string m_path;
    std::ifstream m_file;
    std::streampos m_offset = 0;
    int64_t m_lines = 0;
};

void LoggedBySnmptrapd(benchmark::State &state)
{
    if (!inPrivateNamespace()) {
        state.SkipWithError("needs root for a private network namespace");
        return;
    }
    char dir[] = "/tmp/velmora-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string conf = std::string(dir) + "/snmptrapd.conf";
    const std::string log = std::string(dir) + "/traps.log";
    std::ofstream(conf) << "disableAuthorization yes\ndoNotRetainNotificationLogs yes\n";
    setenv("SNMP_PERSISTENT_DIR", dir, 1);
    const std::string listen = "udp:127.0.0.1:" + std::to_string(kSnmptrapdPort);
    std::vector<std::string> argv = {"snmptrapd", "-f", "-n", "-C", "-c", conf, "-m", "", "-M", "",
                                     "-Lf", log, "-F", "%V%v\n", listen};
    std::vector<char *> args;
    for (auto &a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "snmptrapd", nullptr, nullptr, args.data(), environ) != 0) {
        state.SkipWithError("snmptrapd did not start");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto traps = someTraps();
    LogReader reader(log);
    int64_t expected = 0;
    int64_t logged = 0;
    for (auto _ : state) {
        expected += kTrapsPerRound;
        logged += sendInBursts(kSnmptrapdPort, traps, logged, [&](int64_t wanted) {
            // Done when the burst is in the file, or the file stopped growing.
            int64_t now = reader.lines();
            for (int idle = 0; now < wanted && idle < 200; ++idle) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                const int64_t later = reader.lines();
                idle = later == now ? idle : 0;
                now = later;
            }
            return now;
        });
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    state.SetItemsProcessed(logged);
    state.counters["lost"] = static_cast<double>(expected - logged);
    std::system((std::string("rm -rf ") + dir).c_str());
}

} // namespace

BENCHMARK(ForwardedByTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoggedBySnmptrapd)->Unit(benchmark::kMillisecond)->UseRealTime();
