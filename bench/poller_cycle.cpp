// The polling thread over 1,000 and over 10,000 devices that all answer: one
// Python responder serves every device's status file by TFTP from the
// device's own address (127.0.1.1 ... on lo of a private network namespace),
// and one snmpd on the wildcard address serves every device's trap receiver
// table in every 30th cycle. The waits cost nothing, but for the last two
// cycles, where the 5 ms pause before each device is taken; each measured
// cycle reports its wall time (the poller's work, the round trips and the
// pauses taken), the pauses it asked for and did not take, the thread's own
// CPU time beside the 2 % of one core that a cycle may cost, its waits and
// the process's peak memory, over an empty trap log and over fuller ones
// (every device's link state is read back from the log).
// Needs root for the namespace and ports 69 and 161; skipped otherwise.
#include "PolledDevices.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/PollingThread.h"
#include "engine/TrapLog.h"
#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/StopSignal.h"
#include "platform/core/Utf16TextFile.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/Process.h"
#include "tests/harness/Scripts.h"
#include "tests/harness/SimulatedDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <utility>

namespace {

constexpr int kTableCycle = 30;

// The pause before each device.
constexpr uint32_t kPauseBeforeDeviceMs = 5;

// Adds up the pauses instead of taking them; with `takeDevicePauses`, the
// pauses before each device are taken as the program takes them, so that
// what the poller does while they pass is measured too.
class PauseClock final : public platform::Clock
{
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    uint64_t tickCount() override { return uint64_t(QDateTime::currentMSecsSinceEpoch()); }
    void sleep(uint32_t milliseconds) override
    {
        if (takeDevicePauses && milliseconds <= kPauseBeforeDeviceMs)
            m_never.waitFor(milliseconds);
        else
            pausedMs += milliseconds;
    }
    bool takeDevicePauses = false;
    uint64_t pausedMs = 0;   // asked for and not taken

private:
    platform::StopSignal m_never;
};

class CountingFrame final : public platform::MessageTarget
{
public:
    CountingFrame() { CreateHandle(); }
    LRESULT WindowProc(UINT, WPARAM, LPARAM) override
    {
        ++posts;
        return 0;
    }
    int posts = 0;
};


// A trap receiver table with this computer in row 1 and others after it.
harness::OidTable receiverTable()
{
    const std::string columns = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.";
    harness::OidTable table;
    for (int row = 1; row <= 8; ++row) {
        const std::string r = std::to_string(row);
        table.push_back({columns + "2." + r, "string", row == 1 ? harness::kHostIpv4 : "10.0.0." + r});
        table.push_back({columns + "4." + r, "integer", "2"});
        table.push_back({columns + "5." + r, "integer", "1"});
    }
    return table;
}

// A cycle's work beyond its pauses may take this share of one core.
constexpr double kCpuLimitPercent = 2.0;

double threadCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// How often the thread has waited so far, each wait ending in a wake-up.
long threadWaits()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int linkAndTableEvents()
{
    int count = 0;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) {
        count += line.fields.value(9) == QLatin1String("98") || line.fields.value(9) == QLatin1String("99");
    });
    return count;
}

// Everything the cycles share, set up once on the benchmark thread: the
// namespace belongs to that thread and to what it starts.
class PollerBench
{
public:
    // Made by the first cycle run over `devices`, made anew when the count
    // changes; ended by main() while the thread's message queue still exists.
    static PollerBench &instance(int devices)
    {
        if (s_instance && s_instance->m_devices != devices)
            s_instance.reset();
        if (!s_instance)
            s_instance.reset(new PollerBench(devices));
        return *s_instance;
    }
    static void finish() { s_instance.reset(); }

    // The responder's counts show that every data packet was acknowledged.
    ~PollerBench()
    {
        if (m_poller) {
            m_responder->stop();
            std::printf("tftp responder: %s",
                        m_responder->output().substr(m_responder->output().find('\n') + 1).c_str());
        }
        g_hMainFrame = 0;
        platform::setClock(nullptr);
        platform::overrideProgramFolder(QString());
    }

    // Why the cycles cannot run (no namespace, a peer that did not start).
    const std::string &problem() const { return m_problem; }

    // Runs cycles over an empty map (nothing but the closing pause) until
    // `cycle` is next.
    void skipTo(int cycle)
    {
        QList<Node> nodes;
        {
            platform::CAutoCriticalSection lock(&g_csDocument);
            nodes.swap(m_document.m_nodeList);
        }
        while (m_poller->cycle() < cycle)
            m_poller->RunCycle();
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document.m_nodeList.swap(nodes);
    }

    // Tops the current period of the trap log up to `lines` trap lines of
    // the devices, none of them a link or table event; every device's link
    // state is read back from these lines.
    void fillTrapLog(int lines)
    {
        platform::Utf16TextFile file;
        file.open(TrapLogPath(), platform::Utf16TextFile::Mode::Append);
        QString chunk;
        for (; m_logLines < lines; ++m_logLines) {
            const int code = 1 + m_logLines % 24;
            chunk += QStringLiteral("%1^%2^UPS %3^%4^alarm %5^4^2^6^%6^%5^0\n")
                         .arg(g_strPeriodDate, g_strPeriodTime)
                         .arg(m_logLines % m_devices)
                         .arg(polledAddress(m_logLines % m_devices))
                         .arg(code)
                         .arg(3 + m_logLines % 2);
            if (chunk.size() > 1 << 20) {
                file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
    }

    struct Result
    {
        double wallMs;
        double cpuMs;
        uint64_t pausedMs;
        int posts;
        int events;
        long waits;
    };

    Result runCycle(bool takeDevicePauses)
    {
        m_clock.takeDevicePauses = takeDevicePauses;
        m_clock.pausedMs = 0;
        m_frame->posts = 0;
        const int eventsBefore = linkAndTableEvents();
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = threadCpuMs();
        const long waitsBefore = threadWaits();
        m_poller->RunCycle();
        const double cpuMs = threadCpuMs() - cpuBefore;
        const long waits = threadWaits() - waitsBefore;
        const double wallMs = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        return {wallMs, cpuMs, m_clock.pausedMs, m_frame->posts, linkAndTableEvents() - eventsBefore, waits};
    }

private:
    explicit PollerBench(int devices) : m_devices(devices)
    {
        std::string whyNot;
        m_netns = harness::NetNamespace::enter(whyNot);
        if (!m_netns) {
            m_problem = "skipped: " + whyNot;
            return;
        }
        platform::overrideProgramFolder(m_folder.path());
        platform::setClock(&m_clock);
        g_nIpMode = 1;
        g_strLocalAddress = QString::fromLatin1(harness::kHostIpv4);
        m_frame = std::make_unique<CountingFrame>();
        g_hMainFrame = m_frame->GetSafeHwnd();

        try {
            startPeers();
        } catch (const harness::PeerError &error) {
            m_problem = error.what();
            return;
        }
        for (int i = 0; i < m_devices; ++i)
            m_document.m_nodeList << polledDeviceNumber(i);
        m_poller = std::make_unique<Poller>(&m_document);
        m_poller->Start();
    }

    void startPeers()
    {
        m_responder = std::make_unique<harness::Process>(harness::Process::Options{
            "tftp responder", {harness::kPython, VELMORA_BENCH_DIR "/tftp_responder.py"}, {}, 0});
        const pid_t responder = m_responder->pid();
        m_responder->waitUntil([&] { return harness::portIsBound(harness::Protocol::Udp, "0.0.0.0", 69, 0, responder); },
                               "listen on udp 0.0.0.0:69");
        m_tables = std::make_unique<harness::SimulatedDevice>("0.0.0.0", receiverTable());
    }

    const int m_devices;
    std::string m_problem;
    std::unique_ptr<harness::NetNamespace> m_netns;
    QTemporaryDir m_folder;
    PauseClock m_clock;
    std::unique_ptr<CountingFrame> m_frame;
    std::unique_ptr<harness::Process> m_responder;
    std::unique_ptr<harness::SimulatedDevice> m_tables;
    OrbaMap m_document;
    std::unique_ptr<Poller> m_poller;
    int m_logLines = 0;

    static std::unique_ptr<PollerBench> s_instance;
};

std::unique_ptr<PollerBench> PollerBench::s_instance;

void BM_PollerCycle(benchmark::State &state)
{
    const int devices = int(state.range(0));
    PollerBench &bench = PollerBench::instance(devices);
    if (!bench.problem().empty()) {
        state.SkipWithError(bench.problem().c_str());
        return;
    }
    const int cycle = int(state.range(1));
    const int logLines = int(state.range(2)) * devices;
    const bool pausesTaken = state.range(3) != 0;
    bench.skipTo(cycle);
    bench.fillTrapLog(logLines);
    for (auto _ : state) {
        const PollerBench::Result result = bench.runCycle(pausesTaken);
        // In the program the pauses pass in real time: the cycle lasts both.
        const double cycleMs = result.wallMs + double(result.pausedMs);
        const double cpuPercent = cycleMs > 0 ? 100.0 * result.cpuMs / cycleMs : 0;
        state.SetIterationTime(result.wallMs / 1000.0);
        state.counters["wall_ms"] = result.wallMs;
        state.counters["paused_ms"] = double(result.pausedMs);
        state.counters["cpu_ms"] = result.cpuMs;
        state.counters["cpu_pct"] = cpuPercent;
        state.counters["peak_rss_MB"] = double(peakMemoryKb()) / 1024.0;
        state.counters["posts"] = result.posts;
        state.counters["link_table_events"] = result.events;
        state.counters["waits"] = double(result.waits);
        std::printf("cycle %d: %d devices, %d trap-log lines, %s, wall %.1f ms, pauses not taken %llu ms, "
                    "CPU %.1f ms = %.2f %% of one core over the cycle (limit %.0f %%), peak RSS %.1f MB, "
                    "posts %d, link/table events %d, waits %ld (%.1f a device)\n",
                    cycle, devices, logLines, pausesTaken ? "5 ms pauses taken" : "no pause taken", result.wallMs,
                    static_cast<unsigned long long>(result.pausedMs), result.cpuMs, cpuPercent, kCpuLimitPercent,
                    double(peakMemoryKb()) / 1024.0, result.posts, result.events, result.waits,
                    double(result.waits) / devices);
        std::fflush(stdout);
    }
}

// {devices, cycle, trap-log lines of the period per device, 5 ms pauses
// taken}: ordinary cycles, the one that also asks every device's trap
// receiver table (the cycles before it run over an empty map), ordinary
// cycles over a fuller trap log; then, with the pauses before each device
// taken, the next table cycle and an ordinary one, as the program runs
// them, wake-ups and all.
void cycles(benchmark::internal::Benchmark *bench)
{
    const std::array<std::array<int, 3>, 8> steps{{{1, 0, 0},
                                                   {2, 0, 0},
                                                   {3, 0, 0},
                                                   {kTableCycle, 0, 0},
                                                   {kTableCycle + 1, 1, 0},
                                                   {kTableCycle + 2, 10, 0},
                                                   {2 * kTableCycle, 10, 1},
                                                   {2 * kTableCycle + 1, 10, 1}}};
    bench->ArgNames({"devices", "cycle", "log_lines_per_device", "pauses_taken"});
    for (const int devices : {kFewPolledDevices, kManyPolledDevices})
        for (const auto &[cycle, lines, taken] : steps)
            bench->Args({devices, cycle, lines, taken});
}
BENCHMARK(BM_PollerCycle)->Apply(cycles)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PollerBench::finish();
    benchmark::Shutdown();
    return 0;
}
