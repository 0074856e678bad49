// A trap storm while the main window shows a big map. The console's main
// window, views, document and worker threads run in this process as in the
// program (offscreen, or on the display of xvfb-run with
// QT_QPA_PLATFORM=xcb); it opens a stored map of 10,000 devices in 200
// groups at start, and the list shows the group of 1,000 that holds the
// storm's device. Then 20,000 SNMPv2c traps a second for 10 s come from that
// device to the support library's listener on UDP 162, and right after them
// one trap from another device of the group and one that clears the first
// device's alarm. Reported beside their limits: the traps logged of those
// sent, the longest stall of the window thread from the storm's start until
// the views settle, and how long after the last trap the tree and the list
// showed both devices' final statuses; and the peak memory of the process.
// The poller is held after its first cycle, over the map that is still
// empty at start, so that the storm is measured alone. Needs root: it takes
// a network namespace of its own.
#include "BigMap.h"
#include "TrapStorms.h"
#include "WindowWatchdog.h"
#include "console/MainApp.h"
#include "console/MainFrameWnd.h"
#include "console/OrbaDocument.h"
#include "console/OrbaFileView.h"
#include "console/OrbaTreeView.h"
#include "engine/AppGlobals.h"
#include "engine/TrapLog.h"
#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/ProgramFolder.h"
#include "platform/snmplib/SnmpDll.h"
#include "platform/snmplib/TrapListener.h"
#include "resources/Resources.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/support/AutoLoadMap.h"
#include "tests/support/WorkersHeldClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

using bigmap::kDevices;
using bigmap::kGroups;
constexpr int kShownGroupDevices = bigmap::kBigGroupDevices;
constexpr int kRate = 20000;
constexpr int kStormTraps = kRate * 10;
constexpr int kAfterStormTraps = 2;
constexpr qint64 kStallLimitMs = 50;
constexpr qint64 kSettleLimitMs = 1000;
// How long the bench waits for the views after the last trap.
constexpr qint64 kGiveUpMs = 60000;
// The views' device icon for Normal; each status step is one icon before it.
constexpr int kDeviceImage = 13;
constexpr uint8_t kWarning = 4;     // alarm 2 raised
constexpr uint8_t kInformation = 3; // alarm 2 cleared
const QString kStormDevice = QStringLiteral("127.0.0.1");
const QString kOtherDevice = QStringLiteral("127.0.0.2");
const QString kLastDevice = QStringLiteral("UPS %1").arg(kDevices - 1);

// The storm's device and the other device are the first two of the big group.
QString addressOf(int device)
{
    if (device < 2)
        return device == 0 ? kStormDevice : kOtherDevice;
    return bigmap::addressOf(device);
}

bool privateNetwork()
{
    std::string whyNot;
    return harness::NetNamespace::enter(whyNot) != nullptr;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Runs the window thread's events until `done`; false once `late`.
template<typename Done, typename Late>
bool pumpUntilOr(Done done, Late late)
{
    while (!done()) {
        if (late())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

template<typename Done>
bool pumpUntil(Done done, qint64 ms)
{
    QElapsedTimer waited;
    waited.start();
    return pumpUntilOr(done, [&] { return waited.elapsed() > ms; });
}

// The console as the program runs it, on the stored map.
class Console
{
public:
    Console()
    {
        m_app = new CMainApp([] { return new CMainFrameWnd; }, [] { return new OrbaTreeView; });
        if (!m_app->InitInstance())
            return;
        auto *frame = static_cast<framework::CFrameWnd *>(m_app->m_pMainWnd);
        m_document = dynamic_cast<OrbaDocument *>(frame->GetActiveDocument());
        if (!m_document)
            return;
        for (framework::CView *view : m_document->GetViews())
            if (auto *list = dynamic_cast<OrbaFileView *>(view))
                m_list = list;
            else if (auto *tree = dynamic_cast<OrbaTreeView *>(view))
                m_tree = tree;
    }
    bool ready() const { return m_document && m_list && m_tree; }

    int nodes() const
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        return int(m_document->m_nodeList.size());
    }
    // The current run's id (tree item) of the first node with `address` or `name`.
    uint32_t idOf(const QString &address, const QString &name = {}) const
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        for (const Node &node : m_document->m_nodeList)
            if ((!address.isEmpty() && node.m_strIP == address) || (!name.isEmpty() && node.m_strName == name))
                return node.m_nId;
        return 0;
    }
    void showGroup(uint32_t group) { m_tree->GetTreeCtrl().SelectItem(HTREEITEM(group)); }
    int listRows() const { return m_list->GetListCtrl().GetItemCount(); }

    // Both views show the device in `status`.
    bool shows(uint32_t device, uint8_t status) const
    {
        int image = -1;
        int selected = -1;
        if (!m_tree->GetTreeCtrl().GetItemImage(HTREEITEM(device), image, selected) || image != kDeviceImage - status)
            return false;
        const CListCtrl &list = m_list->GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemData(row) == device)
                return list.GetItemImage(row) == kDeviceImage - status;
        return false;
    }

private:
    CMainApp *m_app = nullptr; // the worker threads use it to the process's end
    OrbaDocument *m_document = nullptr;
    OrbaFileView *m_list = nullptr;
    OrbaTreeView *m_tree = nullptr;
};

void BM_TrapStormOnBigMap(benchmark::State &state)
{
    if (!privateNetwork()) {
        state.SkipWithError("needs root for a private network namespace");
        return;
    }
    std::string whyNot;
    if (!harness::enterPrivateSharedMemory(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    QTemporaryDir folder;
    platform::overrideProgramFolder(folder.path());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    trapstorms::hideSerialPorts(folder.path());
    resources::initialize();
    // The poller's pause after a cycle and the log collectors' waits.
    static WorkersHeldClock clock(5000);
    platform::setClock(&clock);
    const QString error = autoloadmap::store(folder.path() + QStringLiteral("/big.mapv4"), bigmap::nodes(addressOf));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }

    Console console;
    if (!console.ready()) {
        state.SkipWithError("the console did not start");
        return;
    }
    // The poller's first cycle, over the empty map, ends in the held pause
    // before the window thread opens the map.
    for (int waited = 0; clock.pollerPauses() == 0 && waited < 10000; waited += 10)
        QThread::msleep(10);
    // Open once the list shows the root's groups and the tree has given
    // every node its item.
    if (!pumpUntil([&] {
            return console.nodes() == kGroups + kDevices && console.listRows() == kGroups && console.idOf({}, kLastDevice);
        }, 60000)) {
        state.SkipWithError("the map did not open");
        return;
    }
    const uint32_t stormDevice = console.idOf(kStormDevice);
    const uint32_t otherDevice = console.idOf(kOtherDevice);
    console.showGroup(console.idOf({}, QStringLiteral("Group 0")));
    if (!pumpUntil([&] { return console.listRows() == kShownGroupDevices; }, 30000)) {
        state.SkipWithError("the list did not show the group");
        return;
    }

    trapstorms::LineCounter log(TrapLogPath().toStdString(), true);
    log.mark();
    const QByteArray added = trapstorms::alarmTrap(trapstorms::kAlarmAdded);
    const QByteArray removed = trapstorms::alarmTrap(trapstorms::kAlarmRemoved);
    for (auto _ : state) {
        WindowWatchdog watchdog;
        QElapsedTimer run;
        run.start();
        std::atomic<qint64> lastSentAt{-1};
        double sendSeconds = 0;
        std::thread sender([&] {
            sendSeconds = trapstorms::sendPaced(snmplib::kTrapPort, kRate, kStormTraps, added);
            const int other = trapstorms::trapSocket(snmplib::kTrapPort, "127.0.0.2");
            send(other, added.constData(), size_t(added.size()), 0);
            close(other);
            const int storm = trapstorms::trapSocket(snmplib::kTrapPort);
            send(storm, removed.constData(), size_t(removed.size()), 0);
            close(storm);
            lastSentAt = run.elapsed();
        });
        std::atomic<int64_t> logged{0};
        std::atomic<bool> counting{true};
        std::thread counter([&] {
            while (counting) {
                logged = log.lines();
                std::this_thread::sleep_for(100ms);
            }
            logged = log.lines();
        });
        const auto sinceLast = [&] { return lastSentAt < 0 ? qint64(0) : run.elapsed() - lastSentAt; };
        const bool settled = pumpUntilOr([&] {
            return lastSentAt >= 0 && console.shows(stormDevice, kInformation) && console.shows(otherDevice, kWarning);
        }, [&] { return sinceLast() > kGiveUpMs; });
        const qint64 settleMs = settled ? sinceLast() : -1;
        const qint64 stallMs = watchdog.longestStallMs();
        sender.join();
        // The log may still be written to after the views settled.
        pumpUntil([&] { return logged >= kStormTraps + kAfterStormTraps; }, 5000);
        counting = false;
        counter.join();

        std::fprintf(stderr,
                     "storm of %d traps at %d/s sent in %.2f s, then %d: logged %lld of %d; "
                     "longest window stall %lld ms (limit %lld; the thread ran %.0f ms of it); "
                     "views settled %lld ms after the last trap "
                     "(limit %lld; -1: not within %lld ms); peak %.1f MB\n",
                     kStormTraps, kRate, sendSeconds, kAfterStormTraps, static_cast<long long>(logged.load()),
                     kStormTraps + kAfterStormTraps, static_cast<long long>(stallMs),
                     static_cast<long long>(kStallLimitMs), watchdog.longestStallRunningMs(),
                     static_cast<long long>(settleMs),
                     static_cast<long long>(kSettleLimitMs), static_cast<long long>(kGiveUpMs), peakMegabytes());
        state.counters["logged"] = double(logged.load());
        state.counters["sent"] = kStormTraps + kAfterStormTraps;
        state.counters["longest_stall_ms"] = double(stallMs);
        state.counters["stall_running_ms"] = watchdog.longestStallRunningMs();
        state.counters["settled_ms"] = double(settleMs);
        state.counters["peak_MB"] = peakMegabytes();
    }
    DLL_StopTrapThread();
}
BENCHMARK(BM_TrapStormOnBigMap)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The console's worker threads run until the process ends, as in the
    // program: it ends here, without destroying what they use.
    std::fflush(nullptr);
    std::_Exit(0);
}
