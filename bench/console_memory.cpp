// Peak memory and CPU of the console program, with its windows (offscreen),
// while it polls 1,000 and then 10,000 devices that all answer. A copy of
// Pelwick, alone in its folder (no device monitor beside it), opens a stored
// map of the devices at start; one Python responder serves every device's
// status file by TFTP from the device's own address (127.0.1.1 ... on lo of
// a private network namespace). Once the responder has answered every device
// kCycles times, the program's peak and current resident size are read from
// /proc, and the trap log must show no device lost. The program's CPU time
// over the cycles after the first (the map is opened in the first) is set
// beside the time they took, whole and for its polling thread; the share
// beyond the pauses is the whole less what the polling thread's pause
// before each device costs by itself, which a thread of the bench measures
// meanwhile by taking the same pause over and over. Each figure is printed
// beside its limit; the bytes a device costs come from the difference of
// the two runs. The measured time is how long the cycles took.
// Needs root for the namespaces and port 69; skipped otherwise.
#include "PolledDevices.h"
#include "engine/TrapLog.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/StopSignal.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/Process.h"
#include "tests/harness/Scripts.h"
#include "tests/harness/TempDir.h"
#include "tests/support/AutoLoadMap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The first cycle starts with the map; the later ones show what the program
// keeps from cycle to cycle.
constexpr int kCycles = 3;

// Limits at 10,000 devices for the console with its windows: the peak,
// what a device may add over the run of 1,000, and the program's CPU over a
// cycle beyond the pauses it is asked to take, as a share of one core.
constexpr double kPeakLimitMb = 52;
constexpr double kBytesPerDeviceLimit = 512;
constexpr double kCpuLimitPercent = 2;

// The polling thread's pause before each device.
constexpr uint32_t kPauseBeforeDeviceMs = 5;

// Writes the map and tells the console to open it at start.
void storeAutoLoadMap(const QString &path, int devices)
{
    QList<Node> nodes;
    for (int i = 0; i < devices; ++i)
        nodes << polledDeviceNumber(i);
    const QString error = autoloadmap::store(path, nodes);
    if (!error.isEmpty())
        throw harness::PeerError(error.toStdString());
}

// "name=value" pairs of the responder's last line of counts.
std::map<std::string, long> lastCounts(const std::string &output)
{
    std::map<std::string, long> counts;
    const size_t line = output.rfind("requests=");
    if (line == std::string::npos)
        return counts;
    std::istringstream words(output.substr(line, output.find('\n', line) - line));
    for (std::string word; words >> word;)
        if (const size_t equals = word.find('='); equals != std::string::npos)
            counts[word.substr(0, equals)] = std::stol(word.substr(equals + 1));
    return counts;
}

// The responder's counts as of now.
std::map<std::string, long> askCounts(harness::Process &responder)
{
    const size_t before = responder.output().size();
    kill(responder.pid(), SIGUSR1);
    responder.waitUntil([&] { return responder.output().find('\n', before) != std::string::npos; },
                        "report its counts");
    return lastCounts(responder.output());
}

// A "VmHWM:"-style line of /proc/<pid>/status, in kB; -1 when missing.
long statusKb(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ':') == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// User plus system time so far, in seconds, of a process ("/proc/<pid>")
// or one of its threads ("/proc/<pid>/task/<tid>").
double cpuSeconds(const std::string &procFolder)
{
    std::ifstream stat(procFolder + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may hold blanks: state is 3rd,
    // utime the 14th and stime the 15th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n)
        if (n >= 14)
            ticks += std::stol(field);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// The folder of the console's polling thread, found by its name; empty
// while it has none.
std::string pollerFolder(pid_t pid)
{
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto &thread : std::filesystem::directory_iterator(task, error)) {
        std::ifstream comm(thread.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "poller")
            return thread.path().string();
    }
    return {};
}

// Takes the polling thread's pause over and over on a thread of its own,
// so that what one pause costs in CPU is known on this machine as it is
// loaded while the console polls.
class PauseCost
{
public:
    PauseCost() : m_thread([this] { run(); }) {}
    ~PauseCost()
    {
        m_stop.raise();
        m_thread.join();
    }
    PauseCost(const PauseCost &) = delete;
    PauseCost &operator=(const PauseCost &) = delete;

    struct Reading
    {
        long pauses = 0;
        double cpuSeconds = 0;
    };
    Reading read()
    {
        clockid_t clock{};
        timespec used{};
        if (pthread_getcpuclockid(m_thread.native_handle(), &clock) != 0 || clock_gettime(clock, &used) != 0)
            return {};
        return {m_pauses.load(), double(used.tv_sec) + double(used.tv_nsec) / 1e9};
    }

private:
    void run()
    {
        while (platform::Sleep(kPauseBeforeDeviceMs, m_stop))
            ++m_pauses;
    }

    platform::StopSignal m_stop;
    std::atomic<long> m_pauses{0};
    std::thread m_thread;
};

struct TrapLogSummary
{
    bool read = false;
    int lines = 0;
    int lost = 0;
};

// The lines of the trap log, and how many say a device was lost.
TrapLogSummary summarizeTrapLog()
{
    TrapLogSummary summary;
    summary.read = ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) {
        ++summary.lines;
        summary.lost += line.field(4).contains(QLatin1String("lost"));
    });
    return summary;
}

// The folders and files of one run; removed afterwards.
class ConsoleFolder
{
public:
    ConsoleFolder()
    {
        std::filesystem::create_directory(programFolder());
        std::filesystem::create_directory(m_root.file("config"));
        std::filesystem::create_directory(m_root.file("runtime"));
        chmod(m_root.file("runtime").c_str(), 0700);
        std::filesystem::copy_file(PELWICK_PROGRAM, program());
        // Read by this process's registry calls and inherited by the program.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_root.file("config")));
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_root.file("runtime")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
        platform::overrideProgramFolder(QString::fromStdString(programFolder()));
    }
    ~ConsoleFolder() { platform::overrideProgramFolder(QString()); }

    std::string programFolder() const { return m_root.file("program"); }
    std::string program() const { return m_root.file("program/Pelwick"); }
    QString mapPath() const { return QString::fromStdString(m_root.file("devices.mapv4")); }

private:
    harness::TempDir m_root;
};

// The peak of the run of 1,000 devices, for the bytes a device adds.
double g_fewDevicesPeakKb = 0;

void BM_ConsoleMemory(benchmark::State &state)
{
    const int devices = int(state.range(0));
    std::string whyNot;
    if (!harness::enterPrivateSharedMemory(whyNot)) {
        state.SkipWithError(("skipped: " + whyNot).c_str());
        return;
    }
    const std::unique_ptr<harness::NetNamespace> netns = harness::NetNamespace::enter(whyNot);
    if (!netns) {
        state.SkipWithError(("skipped: " + whyNot).c_str());
        return;
    }
    for (auto _ : state) {
        try {
            harness::Process responder(harness::Process::Options{
                "tftp responder", {harness::kPython, VELMORA_BENCH_DIR "/tftp_responder.py"}, {}, 0});
            responder.waitUntil(
                [&] {
                    return responder.output().find("ready\n") != std::string::npos
                           && harness::portIsBound(harness::Protocol::Udp, "0.0.0.0", 69, 0, responder.pid());
                },
                "listen on udp 0.0.0.0:69");

            ConsoleFolder folder;
            storeAutoLoadMap(folder.mapPath(), devices);
            QElapsedTimer timer;
            timer.start();
            harness::Process console(harness::Process::Options{"Pelwick", {folder.program()}, {}, 0});
            const std::string consoleFolder = "/proc/" + std::to_string(console.pid());
            PauseCost pauseCost;

            // A cycle asks every device once, then pauses about 5 s; one
            // takes about 6 ms a device.
            const qint64 limitMs = kCycles * (30'000 + 10 * qint64(devices));
            std::map<std::string, long> counts;
            std::string residentByCycle;
            std::string cpuByCycle;
            double cpuAtCycle = 0;
            double pollerCpuAtCycle = 0;
            long answeredAtCycle = 0;
            PauseCost::Reading pausesAtCycle;
            qint64 msAtCycle = 0;
            double laterCpu = 0;
            double laterPollerCpu = 0;
            long laterPauses = 0;
            PauseCost::Reading laterPauseCost;
            qint64 laterMs = 0;
            while (counts["answered"] < long(kCycles) * devices) {
                if (!console.running())
                    console.fail("ended while polling");
                if (timer.hasExpired(limitMs))
                    console.fail("did not poll every device " + std::to_string(kCycles) + " times; responder: "
                                 + responder.output().substr(responder.output().rfind("requests=")));
                std::this_thread::sleep_for(500ms);
                const long before = counts["answered"];
                counts = askCounts(responder);
                if (before / devices < counts["answered"] / devices) {
                    const double cpu = cpuSeconds(consoleFolder);
                    const std::string poller = pollerFolder(console.pid());
                    const double pollerCpu = poller.empty() ? 0 : cpuSeconds(poller);
                    const PauseCost::Reading pauses = pauseCost.read();
                    const qint64 ms = timer.elapsed();
                    residentByCycle += " " + std::to_string(statusKb(console.pid(), "VmRSS"));
                    char share[32];
                    std::snprintf(share, sizeof share, " %.2f%%",
                                  100.0 * (cpu - cpuAtCycle) * 1000.0 / double(ms - msAtCycle));
                    cpuByCycle += share;
                    if (msAtCycle > 0) {
                        laterCpu += cpu - cpuAtCycle;
                        laterPollerCpu += pollerCpu - pollerCpuAtCycle;
                        // One pause before each device and one after the cycle.
                        laterPauses += counts["answered"] - answeredAtCycle + 1;
                        laterPauseCost.pauses += pauses.pauses - pausesAtCycle.pauses;
                        laterPauseCost.cpuSeconds += pauses.cpuSeconds - pausesAtCycle.cpuSeconds;
                        laterMs += ms - msAtCycle;
                    }
                    cpuAtCycle = cpu;
                    pollerCpuAtCycle = pollerCpu;
                    answeredAtCycle = counts["answered"];
                    pausesAtCycle = pauses;
                    msAtCycle = ms;
                }
            }
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            const long peakKb = statusKb(console.pid(), "VmHWM");
            const long currentKb = statusKb(console.pid(), "VmRSS");
            if (!console.running())
                console.fail("ended while polling");
            console.stop();
            responder.stop();
            counts = lastCounts(responder.output());
            const TrapLogSummary log = summarizeTrapLog();
            const auto percentOfCore = [&](double seconds) {
                return laterMs > 0 ? 100.0 * seconds * 1000.0 / double(laterMs) : 0;
            };
            const double cpuPercent = percentOfCore(laterCpu);
            const double pauseSeconds = laterPauseCost.pauses > 0
                                            ? laterPauseCost.cpuSeconds / double(laterPauseCost.pauses)
                                            : 0;
            const double pausesPercent = percentOfCore(pauseSeconds * double(laterPauses));
            const double beyondPausesPercent = cpuPercent - pausesPercent;

            state.SetIterationTime(seconds);
            state.counters["VmHWM_MB"] = double(peakKb) / 1024.0;
            state.counters["VmRSS_MB"] = double(currentKb) / 1024.0;
            state.counters["cpu_pct"] = cpuPercent;
            state.counters["cpu_beyond_pauses_pct"] = beyondPausesPercent;
            state.counters["answered"] = double(counts["answered"]);
            state.counters["lost"] = log.lost;
            std::printf("Pelwick polling %d devices, %d cycles in %.1f s: VmHWM %ld kB (%.1f MB), VmRSS %ld kB (%.1f MB)\n",
                        devices, kCycles, seconds, peakKb, double(peakKb) / 1024.0, currentKb,
                        double(currentKb) / 1024.0);
            std::printf("tftp responder: requests=%ld answered=%ld acks=%ld refused=%ld\n", counts["requests"],
                        counts["answered"], counts["acks"], counts["refused"]);
            std::printf("VmRSS after each cycle (kB):%s\n", residentByCycle.c_str());
            std::printf("CPU of one core in each cycle:%s; over the cycles after the first %.2f %%, of it the "
                        "polling thread %.2f %% and the other threads %.2f %%\n",
                        cpuByCycle.c_str(), cpuPercent, percentOfCore(laterPollerCpu),
                        percentOfCore(laterCpu - laterPollerCpu));
            std::printf("the pauses before each device: %ld taken, %.1f us of CPU each (%ld timed here), %.2f %%; "
                        "CPU beyond the pauses %.2f %%",
                        laterPauses, pauseSeconds * 1e6, laterPauseCost.pauses, pausesPercent, beyondPausesPercent);
            if (devices == kManyPolledDevices)
                std::printf(" (limit %.0f %%)", kCpuLimitPercent);
            std::printf("\n");
            if (devices == kFewPolledDevices)
                g_fewDevicesPeakKb = double(peakKb);
            if (devices == kManyPolledDevices) {
                std::printf("peak %.1f MB (limit %.0f MB with the windows)", double(peakKb) / 1024.0, kPeakLimitMb);
                if (g_fewDevicesPeakKb > 0) {
                    const double perDevice = (double(peakKb) - g_fewDevicesPeakKb) * 1024.0
                                             / double(kManyPolledDevices - kFewPolledDevices);
                    state.counters["bytes_per_device"] = perDevice;
                    std::printf("; %.0f bytes a device over the peak at %d devices (limit %.0f)", perDevice,
                                kFewPolledDevices, kBytesPerDeviceLimit);
                }
                std::printf("\n");
            }
            std::printf("trap log: %d lines, %d of them a device lost\n", log.lines, log.lost);
            std::fflush(stdout);
            if (!log.read)
                state.SkipWithError("the console wrote no trap log");
            else if (log.lost != 0 || counts["refused"] != 0)
                state.SkipWithError("not every device answered every request; see the counts above");
        } catch (const harness::PeerError &error) {
            state.SkipWithError(error.what());
        }
    }
}
BENCHMARK(BM_ConsoleMemory)
    ->ArgName("devices")
    ->Arg(kFewPolledDevices)
    ->Arg(kManyPolledDevices)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
