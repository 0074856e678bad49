// The highest lossless trap rate of the console beside net-snmp's snmptrapd,
// in one run. The bench takes a network namespace of its own (root), starts
// the console's trap road in it (the support library's listener on UDP 162,
// the receiver, "kttrap.log", the notification thread and a frame) and
// snmptrapd logging to a file, and sends both the same SNMPv2c datagram at
// the same paced rates: doubling until a side loses a trap, then bisecting
// that side's last step. A storm lasts one second. The console has received
// a trap when its line is in "kttrap.log" and the frame has it; snmptrapd
// when its line is in its log. Only lines written after a storm began count.
// Where the console first loses a trap is told by the namespace's socket
// drop counters (library socket, receiver socket), the log and the frame.
#include "TrapStorms.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/TrapEventQueue.h"
#include "engine/TrapLog.h"
#include "engine/TrapReceiverThread.h"
#include "notify/SendEventThread.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Thread.h"
#include "platform/snmplib/SnmpDll.h"
#include "tests/harness/NetNamespace.h"
#include "tests/support/MapNodes.h"
#include "tests/support/TrapRoadFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr double kStormSeconds = 1.0;
constexpr int kFirstRate = 4000;
constexpr int kLastRate = 1 << 21;
constexpr int kBisections = 4;
constexpr uint16_t kConsolePort = 162;
constexpr uint16_t kSnmptrapdPort = 10162;
// A storm is over when nothing moved for this long after the last send.
constexpr qint64 kQuietMs = 700;

// snmptrap's ATS trap with one text, as bench/snmp_decode reads it.
const QByteArray kTrap = QByteArray::fromHex(
    "306702010104067075626c6963a75a02046f1f8153020100020100304c300d06082b06010201010300430164301d060a2b06010603010104"
    "0100060f2b0601040182a61e0102020102000c301c060e2b0601040182a61e010202010209040a496e707574206661696c");

bool privateNetwork()
{
    std::string whyNot;
    return harness::NetNamespace::enter(whyNot) != nullptr;
}

// Datagrams dropped by the namespace's UDP sockets bound to `port`.
uint64_t socketDrops(uint16_t port)
{
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);
    uint64_t drops = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, field;
        fields >> slot >> local;
        const size_t colon = local.find(':');
        if (colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port)
            continue;
        while (fields >> field) {
        }
        drops += std::stoull(field);
    }
    return drops;
}

double megabytes(long kilobytes) { return double(kilobytes) / 1024.0; }

double ownPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return megabytes(usage.ru_maxrss);
}

double processPeakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return megabytes(std::stol(line.substr(6)));
    return 0;
}

using trapstorms::LineCounter;

struct Storm
{
    int rate = 0;
    int sent = 0;
    double sendSeconds = 0;
    int64_t logged = 0;
    int64_t framed = -1; // console only
    uint64_t listenerDrops = 0;
    uint64_t receiverDrops = 0; // snmptrapd only
    size_t frameBacklog = 0; // most events waiting for the frame at once
    size_t notifierBacklog = 0; // and for the notification thread
    double peakMB = 0;

    bool lossless() const { return logged == sent && (framed < 0 || framed == sent); }
    // The first place that lost a trap of this storm.
    std::string firstLoss() const
    {
        // The console's listener waits while its receiver is behind, so the
        // receiver's backlogs show as the listener's drops.
        if (listenerDrops && frameBacklog >= kMaxUntakenEvents)
            return "posting to the frame: its backlog held the receiver back until the listener's socket buffer "
                   "overflowed";
        if (listenerDrops && notifierBacklog >= kMaxUntakenEvents)
            return "posting to the notification thread: its backlog held the receiver back until the listener's "
                   "socket buffer overflowed";
        if (listenerDrops)
            return "socket buffer of the library's listener";
        if (receiverDrops)
            return "socket buffer of the receiver";
        if (framed >= 0 && logged < sent)
            return "log write";
        if (framed >= 0 && framed < logged)
            return "posting to the frame";
        return logged < sent ? "snmptrapd's socket buffer or log" : "none";
    }
};

class CountingFrame : public TrapRoadFrame
{
public:
    using TrapRoadFrame::TrapRoadFrame;
    int64_t traps = 0;

protected:
    void lastTrapArrived(const TrapSet &) override { ++traps; }
};

// Runs one storm at `rate`; `moved` gives a number that grows while the
// receiving side still works, `pump` lets the frame run meanwhile.
template<typename Moved, typename Pump>
double runStorm(uint16_t port, Storm &storm, Moved moved, Pump pump)
{
    storm.sent = std::max(1, int(storm.rate * kStormSeconds));
    std::atomic<bool> sending{true};
    double seconds = 0;
    std::thread sender([&] {
        seconds = trapstorms::sendPaced(port, storm.rate, storm.sent, kTrap);
        sending = false;
    });
    QElapsedTimer quiet;
    quiet.start();
    int64_t last = -1;
    while (sending || quiet.elapsed() < kQuietMs) {
        pump();
        const int64_t now = moved();
        if (now != last || sending) {
            last = now;
            quiet.restart();
        }
    }
    sender.join();
    storm.sendSeconds = seconds;
    return seconds;
}

class Console
{
public:
    Console()
    {
        platform::overrideProgramFolder(m_folder.path());
        BeginTrapLogPeriod();
        m_log = std::make_unique<LineCounter>(TrapLogPath().toStdString(), true);
        {
            platform::CAutoCriticalSection lock(&g_csDocument);
            m_doc->m_nodeList << mapnodes::treeNode(NodeKind::Device, 1, 0, 1, QStringLiteral("ats 1"),
                                                    QStringLiteral("127.0.0.1"));
        }
        platform::AfxBeginThread(TrapReceiverThread, m_doc, platform::THREAD_PRIORITY_ABOVE_NORMAL);
        g_hMainFrame = m_frame.GetSafeHwnd();
        m_notifier.CreateThread();
        m_started = DLL_StartTrapThread() == 1;
    }
    ~Console()
    {
        DLL_StopTrapThread();
        g_hMainFrame = 0;
        m_notifier.PostThreadMessage(WM_QUIT, 0, 0);
        m_notifier.WaitForExit(5000);
        platform::overrideProgramFolder(QString());
    }
    bool started() const { return m_started; }

    Storm storm(int rate)
    {
        Storm s;
        s.rate = rate;
        m_log->mark();
        const int64_t framedBefore = m_frame.traps;
        const uint64_t listenerBefore = socketDrops(kConsolePort);
        runStorm(kConsolePort, s, [&] { return m_log->lines() + m_frame.traps; }, [&] {
            s.frameBacklog = std::max(s.frameBacklog, TrapEventQueue::instance().size());
            s.notifierBacklog = std::max(s.notifierBacklog, NotificationBacklog());
            // A turn of 20 ms that sleeps while the frame has nothing to do:
            // counting the log's lines after each turn is the bench's own work
            // and must not keep the frame's thread busy.
            QEventLoop turn;
            QTimer::singleShot(20, &turn, &QEventLoop::quit);
            turn.exec();
        });
        s.logged = m_log->lines();
        s.framed = m_frame.traps - framedBefore;
        s.listenerDrops = socketDrops(kConsolePort) - listenerBefore;
        s.peakMB = ownPeakMegabytes();
        return s;
    }

private:
    QTemporaryDir m_folder;
    OrbaMap *m_doc = new OrbaMap; // the receiver keeps it
    CountingFrame m_frame{*m_doc};
    SendEventThread m_notifier{0};
    std::unique_ptr<LineCounter> m_log;
    bool m_started = false;
};

class Snmptrapd
{
public:
    Snmptrapd()
    {
        char dir[] = "/tmp/velmora-trap-rate-XXXXXX";
        if (!mkdtemp(dir))
            return;
        m_dir = dir;
        const std::string conf = m_dir + "/snmptrapd.conf";
        m_logPath = m_dir + "/traps.log";
        std::ofstream(conf) << "disableAuthorization yes\ndoNotRetainNotificationLogs yes\n";
        setenv("SNMP_PERSISTENT_DIR", dir, 1);
        const std::string listen = "udp:127.0.0.1:" + std::to_string(kSnmptrapdPort);
        std::vector<std::string> argv = {"snmptrapd", "-f", "-n", "-C", "-c", conf, "-m", "", "-M", "",
                                         "-Lf", m_logPath, "-F", "%N %v\n", listen};
        std::vector<char *> args;
        for (auto &a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawnp(&m_pid, "snmptrapd", nullptr, nullptr, args.data(), environ) != 0)
            m_pid = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        m_log = std::make_unique<LineCounter>(m_logPath, false, "37662");
    }
    ~Snmptrapd()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_dir.empty())
            std::system(("rm -rf " + m_dir).c_str());
    }
    bool started() const { return m_pid > 0; }

    Storm storm(int rate)
    {
        Storm s;
        s.rate = rate;
        m_log->mark();
        const uint64_t before = socketDrops(kSnmptrapdPort);
        runStorm(kSnmptrapdPort, s, [&] { return m_log->lines(); },
                 [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        s.logged = m_log->lines();
        s.receiverDrops = socketDrops(kSnmptrapdPort) - before;
        s.peakMB = processPeakMegabytes(m_pid);
        return s;
    }

private:
    pid_t m_pid = -1;
    std::string m_dir;
    std::string m_logPath;
    std::unique_ptr<LineCounter> m_log;
};

void report(const char *side, const Storm &s)
{
    std::fprintf(stderr, "%-10s %8d/s sent %8d in %.2fs  logged %8lld", side, s.rate, s.sent, s.sendSeconds,
                 static_cast<long long>(s.logged));
    if (s.framed >= 0)
        std::fprintf(stderr, "  framed %8lld (backlog %zu, notifier's %zu)", static_cast<long long>(s.framed),
                     s.frameBacklog, s.notifierBacklog);
    std::fprintf(stderr, "  drops %llu/%llu  peak %.1f MB  %s\n", static_cast<unsigned long long>(s.listenerDrops),
                 static_cast<unsigned long long>(s.receiverDrops), s.peakMB,
                 s.lossless() ? "lossless" : ("lost at: " + s.firstLoss()).c_str());
}

// One side's search: the highest lossless rate it showed, the first storm it
// lost traps of, and the highest peak memory.
struct Search
{
    int lossless = 0;
    int lossy = 0;
    Storm firstLoss;
    double peakMB = 0;

    void note(const Storm &s)
    {
        peakMB = std::max(peakMB, s.peakMB);
        if (s.lossless()) {
            lossless = std::max(lossless, s.rate);
        } else if (lossy == 0 || s.rate < lossy) {
            lossy = s.rate;
            firstLoss = s;
        }
    }
    bool done() const { return lossy != 0; }
};

void BM_LosslessTrapRate(benchmark::State &state)
{
    int argc = 1;
    char name[] = "trap_rate";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (!privateNetwork()) {
        state.SkipWithError("needs root for a private network namespace");
        return;
    }
    Console console;
    Snmptrapd snmptrapd;
    if (!console.started() || !snmptrapd.started()) {
        state.SkipWithError("the console's listener or snmptrapd did not start");
        return;
    }
    for (auto _ : state) {
        Search ours, theirs;
        // Both sides at the same rates while either still has none lost.
        for (int rate = kFirstRate; rate <= kLastRate && !(ours.done() && theirs.done()); rate *= 2) {
            if (!ours.done()) {
                const Storm s = console.storm(rate);
                report("console", s);
                ours.note(s);
            }
            if (!theirs.done()) {
                const Storm s = snmptrapd.storm(rate);
                report("snmptrapd", s);
                theirs.note(s);
            }
        }
        for (int k = 0; k < kBisections; ++k) {
            if (ours.done()) {
                const Storm s = console.storm((ours.lossless + ours.lossy) / 2);
                report("console", s);
                ours.note(s);
            }
            if (theirs.done()) {
                const Storm s = snmptrapd.storm((theirs.lossless + theirs.lossy) / 2);
                report("snmptrapd", s);
                theirs.note(s);
            }
        }
        state.counters["console_per_s"] = ours.lossless;
        state.counters["snmptrapd_per_s"] = theirs.lossless;
        state.counters["ratio"] = theirs.lossless ? double(ours.lossless) / theirs.lossless : 0;
        state.counters["console_peak_MB"] = ours.peakMB;
        state.counters["snmptrapd_peak_MB"] = theirs.peakMB;
        if (ours.done())
            std::fprintf(stderr, "console first lost traps at %d/s: %s\n", ours.firstLoss.rate,
                         ours.firstLoss.firstLoss().c_str());
    }
}
BENCHMARK(BM_LosslessTrapRate)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
