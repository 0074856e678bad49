// The trap history on a trap log of 1,000,000 lines, 100,000 of them in
// the current period: how soon the window shows, how long until one
// device's history and the whole map's are in the list, a search over the
// whole map, and one acknowledgement, each with the longest the window
// thread went unanswered beside it. Peak memory is the process's
// high-water mark, so run one benchmark per process to read it for each.
#include "bench/WindowWatchdog.h"
#include "console/TrapDlg.h"
#include "engine/AppGlobals.h"
#include "engine/PelwickIds.h"
#include "engine/TrapLog.h"
#include "platform/core/ProgramFolder.h"
#include "platform/framework/ListCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kLines = 1000000;
constexpr int kPeriodLines = 100000;
constexpr int kDevices = 100;

double peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString deviceAddress(int device)
{
    return QStringLiteral("10.0.%1.%2").arg(device / 200).arg(device % 200 + 1);
}

// The log, written once per process: devices take turns; the period
// starts 100,000 lines before the end.
struct Log
{
    Log()
    {
        platform::overrideProgramFolder(dir.path());
        QFile file(dir.filePath(QStringLiteral("kttrap.log")));
        file.open(QIODevice::WriteOnly);
        QString text = QStringLiteral("\uFEFF");
        const auto flush = [&] {
            file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            text.clear();
        };
        for (int i = 0; i < kLines; ++i) {
            if (i == kLines - kPeriodLines) {
                g_strPeriodDate = QStringLiteral("05/03/2026");
                g_strPeriodTime = QStringLiteral("00:00:00");
                text += QStringLiteral("05/03/2026^00:00:00^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0\r\n");
            }
            const int device = i % kDevices;
            text += QStringLiteral("%1^%2:%3:%4^UPS %5^%6^The UPS is drawing power from the batteries.^%7^2^6^3^2^0\r\n")
                        .arg(i < kLines - kPeriodLines ? QStringLiteral("04/03/2026") : QStringLiteral("05/03/2026"))
                        .arg(i / 3600 % 24, 2, 10, QChar(u'0'))
                        .arg(i / 60 % 60, 2, 10, QChar(u'0'))
                        .arg(i % 60, 2, 10, QChar(u'0'))
                        .arg(device)
                        .arg(deviceAddress(device))
                        .arg(3 + i % 3);
            if (text.size() > 1 << 20)
                flush();
        }
        flush();
    }
    QTemporaryDir dir;
};

Log &log()
{
    static Log log;
    return log;
}

void waitLoaded(TrapDlg &dialog)
{
    while (dialog.IsLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Opens the history; the counters tell when the window showed and when the last row came.
void openHistory(benchmark::State &state, const QString *address, int mode)
{
    log();
    double shownMs = 0;
    qsizetype rows = 0;
    WindowWatchdog dog;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        dog.watch();
        TrapDlg dialog(nullptr, address, mode);
        dialog.Create(IDD_TRAP_LIST);
        dialog.ShowWindow(framework::SW_SHOW);
        QCoreApplication::processEvents();
        shownMs = double(timer.nsecsElapsed()) / 1e6;
        waitLoaded(dialog);
        dog.rest();
        rows = static_cast<CListCtrl *>(dialog.GetDlgItem(trap_list::IDC_LIST)->GetWidget())->GetItemCount();
        dialog.DestroyWindow();
    }
    dog.report(state);
    state.counters["shown_ms"] = shownMs;
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_OpenOneDeviceHistory(benchmark::State &state)
{
    const QString address = deviceAddress(7);
    openHistory(state, &address, 0);
}

void BM_OpenWholeMapHistory(benchmark::State &state)
{
    openHistory(state, nullptr, 0);
}

void BM_OpenAcknowledgeList(benchmark::State &state)
{
    const QString address = deviceAddress(7);
    openHistory(state, &address, 1);
}

void BM_SearchWholeMap(benchmark::State &state)
{
    log();
    TrapDlg dialog(nullptr, nullptr, 0);
    dialog.Create(IDD_TRAP_LIST);
    waitLoaded(dialog);
    auto *list = static_cast<CListCtrl *>(dialog.GetDlgItem(trap_list::IDC_LIST)->GetWidget());
    WindowWatchdog dog;
    WindowWatchdog allDog;
    for (auto _ : state) {
        state.PauseTiming();
        dialog.SetDlgItemText(trap_list::IDC_KEYWORD, QString());
        allDog.watch();
        dialog.OnCmdMsg(trap_list::IDC_SEARCH_ALL, 0); // every row again, no keyword
        waitLoaded(dialog);
        allDog.rest();
        dialog.SetDlgItemText(trap_list::IDC_KEYWORD, QStringLiteral("UPS 42"));
        state.ResumeTiming();
        dog.watch();
        dialog.OnCmdMsg(trap_list::IDC_SEARCH, 0);
        waitLoaded(dialog);
        dog.rest();
    }
    dog.report(state);
    // Search All with no keyword: every row shown again.
    state.counters["all_stall_max_ms"] = double(allDog.longestStallMs());
    state.counters["all_stall_ran_ms"] = allDog.longestStallRunningMs();
    state.counters["rows_left"] = double(list->GetItemCount());
    state.counters["peak_MB"] = peakMegabytes();
    dialog.DestroyWindow();
}

// The sort itself, on the user-interface thread, after the log is read again.
void BM_SortWholeMapByDeviceName(benchmark::State &state)
{
    log();
    TrapDlg dialog(nullptr, nullptr, 0);
    dialog.Create(IDD_TRAP_LIST);
    waitLoaded(dialog);
    auto *list = static_cast<CListCtrl *>(dialog.GetDlgItem(trap_list::IDC_LIST)->GetWidget());
    double sortMs = 0;
    WindowWatchdog dog;
    for (auto _ : state) {
        QElapsedTimer timer;
        dog.watch();
        emit list->columnClick(2);
        // Reading again runs in the background; what is left at its end is the sort.
        while (dialog.IsLoading()) {
            timer.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        sortMs = double(timer.nsecsElapsed()) / 1e6;
        dog.rest();
    }
    state.counters["last_step_ms"] = sortMs;
    state.counters["rows"] = double(list->GetItemCount());
    state.counters["peak_MB"] = peakMegabytes();
    dog.report(state);
    dialog.DestroyWindow();
}

// A click on a row of the whole map's history: the list tells its dialog
// what changed, and the dialog asks what is selected.
void BM_ClickRowWholeMap(benchmark::State &state)
{
    log();
    TrapDlg dialog(nullptr, nullptr, 0);
    dialog.Create(IDD_TRAP_LIST);
    dialog.ShowWindow(framework::SW_SHOW);
    waitLoaded(dialog);
    auto *view = dialog.GetDlgItem(trap_list::IDC_LIST)->GetWidget()->findChild<QTableView *>();
    int row = 0;
    WindowWatchdog dog;
    for (auto _ : state) {
        state.PauseTiming();
        const QRect rect = view->visualRect(view->model()->index(row++ % 10, 1));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        dog.watch();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, rect.center(), view->viewport()->mapToGlobal(rect.center()), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &click);
        }
        QCoreApplication::processEvents();
        dog.rest();
    }
    dog.report(state);
    dialog.DestroyWindow();
}

void BM_AcknowledgeOneEvent(benchmark::State &state)
{
    log();
    const QString address = deviceAddress(7);
    TrapDlg dialog(nullptr, &address, 1);
    dialog.Create(IDD_TRAP_LIST);
    waitLoaded(dialog);
    auto *list = static_cast<CListCtrl *>(dialog.GetDlgItem(trap_list::IDC_LIST)->GetWidget());
    int row = 0;
    WindowWatchdog dog;
    for (auto _ : state) {
        state.PauseTiming();
        list->SetItemState(-1, 0, LVIS_SELECTED);
        list->SetItemState(row++ % list->GetItemCount(), LVIS_SELECTED, LVIS_SELECTED);
        state.ResumeTiming();
        dog.watch();
        dialog.OnCmdMsg(trap_list::IDC_ACKNOWLEDGE, 0);
        dog.rest();
    }
    dog.report(state);
    dialog.DestroyWindow();
}

} // namespace

BENCHMARK(BM_OpenOneDeviceHistory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenAcknowledgeList)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenWholeMapHistory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchWholeMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortWholeMapByDeviceName)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ClickRowWholeMap)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AcknowledgeOneEvent)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
