// The device monitor's grids polled at their 3-second period, 400 devices
// each, against one snmpd on the wildcard address that answers for every
// device (127.0.1.1 ... 127.0.2.150 on lo of a private network namespace):
// the Orba grid with 20 columns (17 of them asked every cycle), and the
// Tervalon, Tervalon IO 2400, Fenn and ATS grids with their columns out of
// the box. Reports the longest stall of the window thread, the periods
// between cycle starts, how long each cycle kept sending, the CPU time of
// this process and its peak memory. Needs root for the namespace and port
// 161; skipped otherwise.
#include "bench/WindowWatchdog.h"
#include "engine/PipeRecords.h"
#include "monitor/core/CfgDocument.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/grid/ListViews.h"
#include "monitor/grid/PollPlan.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kDevices = 400;
constexpr int kCycles = 4;
constexpr qint64 kProbeMs = 5;
const int kColumns[] = {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 65, 66, 67};

QString deviceAddress(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
}

harness::OidTable answers()
{
    harness::OidTable table;
    for (const char *oid : {".1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3", ".1.3.6.1.4.1.37662.1.2.1.1.4.4.1.2",
                            ".1.3.6.1.4.1.4555.1.1.2.1.3.2.1.2"}) {
        for (int arc = 1; arc <= 3; ++arc)
            table.push_back({std::string(oid) + "." + std::to_string(arc), "integer", std::to_string(2300 + arc)});
    }
    for (const char *oid : {".1.3.6.1.2.1.33.1.4.4.1.5", ".1.3.6.1.2.1.33.1.2.4", ".1.3.6.1.2.1.33.1.2.7",
                            ".1.3.6.1.2.1.33.1.3.3.1.2"})
        table.push_back({oid, "integer", "50"});
    return table;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakMemoryKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "monitor_grid";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

void addDevices(CCfgDocument &doc, int columnSet)
{
    for (int i = 0; i < kDevices; ++i) {
        CDeviceData device;
        device.m_strGroup = QStringLiteral("Bench");
        device.m_strName = QStringLiteral("Device %1").arg(i);
        device.m_strIP = deviceAddress(i);
        device.m_strReadCommunity = QStringLiteral("public");
        device.m_nSNMP = 2;
        doc.m_arrDevices[columnSet][0].append(device);
    }
}

// Polls the view's grid for kCycles cycles and reports; `requestsPerCycle`
// 0 when the kind's requests are not counted.
void pollAndReport(benchmark::State &state, CViewEx &view, const QString &answered, int requestsPerCycle)
{
    CListCtrlMib &grid = view.Grid();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QList<qint64> starts, sendingMs;
        bool wasSending = false;
        qint64 startedAt = 0;
        WindowWatchdog dog;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(kProbeMs);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const bool sending = grid.IsSending();
            if (sending && !wasSending) {
                startedAt = clock.elapsed();
                starts.append(startedAt);
            }
            if (!sending && wasSending)
                sendingMs.append(clock.elapsed() - startedAt);
            wasSending = sending;
        });
        const double cpuBefore = cpuSeconds();
        probe.start();
        dog.watch();
        view.StartPolling();
        // A kind that asks nothing never sends: a few periods are enough to see it.
        // The loop sleeps between events: processEvents with a time limit would
        // spin and count its own spinning as the grid's CPU.
        QEventLoop loop;
        QTimer::singleShot(3000 * (kCycles + 2), &loop, &QEventLoop::quit);
        QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
            if (starts.size() > kCycles)
                loop.quit();
        });
        loop.exec();
        view.StopPolling();
        dog.rest();
        const qint64 longestStall = dog.longestStallMs();
        const double cpu = cpuSeconds() - cpuBefore;

        QList<qint64> periods{0};
        for (int i = 1; i < starts.size(); ++i)
            periods.append(starts[i] - starts[i - 1]);
        if (periods.size() > 1)
            periods.removeFirst();
        const qint64 longestPeriod = *std::max_element(periods.begin(), periods.end());
        const qint64 shortestPeriod = *std::min_element(periods.begin(), periods.end());
        const qint64 longestSending = sendingMs.isEmpty() ? 0 : *std::max_element(sendingMs.begin(), sendingMs.end());
        int filled = 0;
        for (int row = 0; row < grid.GetItemCount(); ++row)
            filled += answered.isEmpty() ? !grid.GetItemText(row, 3).isEmpty() : grid.GetItemText(row, 3) == answered;
        const double cycles = qMax<double>(1, double(starts.size()));
        dog.report(state);
        state.counters["period_min_ms"] = double(shortestPeriod);
        state.counters["period_max_ms"] = double(longestPeriod);
        state.counters["sending_max_ms"] = double(longestSending);
        state.counters["cpu_ms_per_cycle"] = cpu * 1e3 / cycles;
        if (requestsPerCycle > 0)
            state.counters["cpu_us_per_request"] = cpu * 1e6 / (requestsPerCycle * cycles);
        state.counters["peak_rss_MB"] = double(peakMemoryKb()) / 1024.0;
        state.counters["rows_answered"] = filled;
        std::printf("%s, %d devices: window stall max %lld ms, %d cycles, period %lld..%lld ms, sending at most "
                    "%lld ms a cycle, CPU %.1f ms a cycle, peak RSS %.1f MB, %d rows answered\n",
                    qPrintable(view.Name()), kDevices, longestStall, int(starts.size()), shortestPeriod,
                    longestPeriod, longestSending, cpu * 1e3 / cycles, double(peakMemoryKb()) / 1024.0, filled);
    }
}

// `doc`'s devices in the view `makeView` gives, polled against one simulated
// agent in a network of its own.
template<typename MakeView>
void pollInView(benchmark::State &state, CCfgDocument &doc, MakeView makeView, const QString &expected,
                int expectedCells)
{
    std::string whyNot;
    const auto netns = harness::NetNamespace::enter(whyNot);
    if (!netns) {
        state.SkipWithError(("skipped: " + whyNot).c_str());
        return;
    }
    harness::SimulatedDevice responder("0.0.0.0", answers());

    QTemporaryDir folder;
    const MonitorContext context {.document = &doc, .configPath = folder.filePath(QStringLiteral("Quorlane.cfg"))};
    QWidget host;
    host.resize(1600, 1000);
    CViewEx *view = makeView();
    view->Create(view->Name(), QRect(0, 0, 1600, 1000), &host, context);
    pollAndReport(state, *view, expected, expectedCells);
    delete view->GetWidget();
}

void BM_MonitorGridPolling(benchmark::State &state)
{
    application();
    CCfgDocument doc;
    // The view's columns: the fixed three, 15 asked ones, status and Browse.
    QList<CColumnData> columns = doc.m_arrColSets[COLSET_ORBA].first(3);
    for (int type : kColumns) {
        CColumnData c;
        c.m_iColType = type;
        c.m_strCaption = QString::number(type);
        c.m_nWidth = 50;
        columns.append(c);
    }
    columns.append(doc.m_arrColSets[COLSET_ORBA].mid(doc.m_arrColSets[COLSET_ORBA].size() - 2));
    doc.SetOrbaColumns(columns);
    addDevices(doc, COLSET_ORBA);
    pollInView(state, doc, [] { return new CViewOrba; }, QStringLiteral("230.1"), kDevices * int(std::size(kColumns)));
}

// The other four kinds with the columns they have out of the box.
void BM_MonitorGridOfKind(benchmark::State &state)
{
    application();
    CCfgDocument doc;
    const int columnSet = int(state.range(0));
    addDevices(doc, columnSet);
    pollInView(
        state, doc,
        [columnSet]() -> CViewEx * {
            switch (columnSet) {
            case COLSET_TERVALON: return new CViewTervalon;
            case COLSET_TERVALON_IO2400: return new CViewTervalonIO2400;
            case COLSET_FENN: return new CViewFenn;
            default: return new CViewATS;
            }
        },
        QString(), 0);
}

BENCHMARK(BM_MonitorGridPolling)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorGridOfKind)
    ->ArgName("column_set")
    ->Arg(COLSET_TERVALON)
    ->Arg(COLSET_TERVALON_IO2400)
    ->Arg(COLSET_FENN)
    ->Arg(COLSET_ATS)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
