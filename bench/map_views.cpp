// The two panes on a big map: 10,000 devices in 200 groups, one of them
// holding 1,000, or all at the top. Opening the map file until the tree and
// the list show it (and have laid it out), also over the same map shown,
// selecting the big group in the tree (the list shows its 1,000 devices),
// sorting those rows by address, and one device's status change through the
// main frame's roll-up to both panes; and the idle pass that sets the
// toolbar's buttons from the list's enabling table, with all 1,000 rows
// selected. Goals on the build machine: opening under 1 s, the sort under
// 100 ms, a status change under 10 ms, the idle pass well under the 100 ms
// between two passes.
// Runs offscreen; the views stand alone with their document, no frame.
// Each figure has beside it the longest the window thread went unanswered.
#include "BigMap.h"
#include "bench/WindowWatchdog.h"
#include "console/OrbaFileView.h"
#include "console/OrbaTreeView.h"
#include "console/StatusChangeRelay.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "console/OrbaDocument.h"
#include "engine/StatusDerivation.h"
#include "platform/core/CriticalSection.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/ToolBar.h"
#include "resources/Resources.h"
#include "tests/harness/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSplitter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bigmap::addressOf;
constexpr int kEventNormal = 4;
constexpr int kEventCritical = 7;

struct Panes
{
    Panes()
    {
        resources::initialize();
        {
            OrbaDocument writer;
            writer.m_nodeList = bigmap::nodes(addressOf);
            writer.WriteMapFile(path);
            writer.m_nodeList = bigmap::flatNodes(addressOf);
            writer.WriteMapFile(flatPath);
        }
        framework::CCreateContext context;
        context.m_pCurrentDoc = &document;
        splitter.resize(1000, 700);
        tree->Create(&splitter, &context, 1);
        list->Create(&splitter, &context, 2);
        tree->OnInitialUpdate();
        list->OnInitialUpdate();
        splitter.show();
    }

    void open(const QString &map)
    {
        document.OnOpenDocument(map);
        document.UpdateAllViews(nullptr);
    }
    void open() { open(path); }

    uint32_t bigGroup()
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        return document.m_nodeList.first().m_nId;
    }

    harness::TempDir folder;
    QString path = QString::fromStdString(folder.file("big.mapv4"));
    QString flatPath = QString::fromStdString(folder.file("flat.mapv4"));
    OrbaDocument document;
    QSplitter splitter;
    OrbaTreeView *tree = new OrbaTreeView;
    OrbaFileView *list = new OrbaFileView;
};

Panes &panes()
{
    static Panes *shared = [] {
        static int argc = 1;
        static char name[] = "map_views";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        return new Panes;
    }();
    return *shared;
}

WindowWatchdog &watchdog()
{
    panes();
    static WindowWatchdog shared;
    shared.forget();
    return shared;
}

// What the views leave for later (the list's layout of its icons) is done
// before a stall is counted as over.
void letTheViewsSettle()
{
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Into empty panes, or over the same map shown (which the open takes down).
void openInto(benchmark::State &state, const QString &map, bool overShownMap = false)
{
    Panes &p = panes();
    if (overShownMap) {
        p.open(map);
        letTheViewsSettle();
    }
    WindowWatchdog &dog = watchdog();
    for (auto _ : state) {
        state.PauseTiming();
        if (!overShownMap)
            p.document.DeleteContents();
        letTheViewsSettle();
        state.ResumeTiming();
        dog.watch();
        p.open(map);
        state.PauseTiming();
        letTheViewsSettle();
        dog.rest();
        state.ResumeTiming();
    }
    dog.report(state);
    state.counters["tree items"] = double(p.tree->GetTreeCtrl().GetCount());
    state.counters["list items"] = double(p.list->GetListCtrl().GetItemCount());
}

void OpenMapFileIntoTreeAndList(benchmark::State &state)
{
    openInto(state, panes().path);
}
BENCHMARK(OpenMapFileIntoTreeAndList)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenMapOfDevicesAtTheTop(benchmark::State &state)
{
    openInto(state, panes().flatPath);
}
BENCHMARK(OpenMapOfDevicesAtTheTop)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReopenMapOfDevicesAtTheTop(benchmark::State &state)
{
    openInto(state, panes().flatPath, true);
}
BENCHMARK(ReopenMapOfDevicesAtTheTop)->Unit(benchmark::kMillisecond)->Iterations(5);

void SelectGroupOf1000Devices(benchmark::State &state)
{
    Panes &p = panes();
    p.open();
    CTreeCtrl &tree = p.tree->GetTreeCtrl();
    WindowWatchdog &dog = watchdog();
    for (auto _ : state) {
        state.PauseTiming();
        tree.SelectItem(tree.GetRootItem());
        state.ResumeTiming();
        dog.watch();
        tree.SelectItem(p.bigGroup());
        dog.rest();
    }
    dog.report(state);
    state.counters["list items"] = double(p.list->GetListCtrl().GetItemCount());
}
BENCHMARK(SelectGroupOf1000Devices)->Unit(benchmark::kMillisecond)->Iterations(10);

void SortGroupOf1000ByAddress(benchmark::State &state)
{
    Panes &p = panes();
    p.open();
    p.tree->GetTreeCtrl().SelectItem(p.bigGroup());
    p.list->SendMessage(WM_SET_REPORT_STYLE, 0, 0);
    CListCtrl &list = p.list->GetListCtrl();
    WindowWatchdog &dog = watchdog();
    for (auto _ : state) {
        state.PauseTiming();
        p.document.m_nSortOrder = 2; // the next click ascends after a rebuild in list order
        emit list.columnClick(0);
        emit list.columnClick(1);
        state.ResumeTiming();
        dog.watch();
        emit list.columnClick(1);
        dog.rest();
    }
    dog.report(state);
    state.counters["rows"] = double(list.GetItemCount());
}
BENCHMARK(SortGroupOf1000ByAddress)->Unit(benchmark::kMillisecond)->Iterations(10);

void OneDeviceStatusChange(benchmark::State &state)
{
    Panes &p = panes();
    p.open();
    p.tree->GetTreeCtrl().SelectItem(p.bigGroup());
    StatusChangeRelay relay(p.list->GetSafeHwnd(), p.tree->GetSafeHwnd(), nullptr);
    const QString address = addressOf(500);
    bool critical = false;
    WindowWatchdog &dog = watchdog();
    for (auto _ : state) {
        critical = !critical;
        dog.watch();
        OnDeviceStatusChanged(p.document, address, critical ? kEventCritical : kEventNormal, relay);
        dog.rest();
    }
    dog.report(state);
}
BENCHMARK(OneDeviceStatusChange)->Unit(benchmark::kMillisecond)->Iterations(50);

void IdleUpdateOfTheToolbar(benchmark::State &state)
{
    Panes &p = panes();
    p.open();
    p.tree->GetTreeCtrl().SelectItem(p.bigGroup());
    CListCtrl &list = p.list->GetListCtrl();
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    // The main window's buttons that have a command.
    const UINT buttons[] = {57600, 57601, 40090, 40098, 40008, 40052, 40077, 57635,
                            57634, 57637, 40026, 40027, 40031, 40097, 40041};
    CToolBar bar;
    bar.SetButtons(buttons, int(std::size(buttons)));
    WindowWatchdog &dog = watchdog();
    for (auto _ : state) {
        dog.watch();
        for (const UINT id : buttons) {
            framework::CCmdUI cmdUI(id, &bar);
            p.list->OnUpdateCmdUI(&cmdUI);
        }
        dog.rest();
    }
    dog.report(state);
    state.counters["selected rows"] = double(list.GetSelectedCount());
    state.counters["copy enabled"] = double(bar.IsButtonEnabled(57634));
}
BENCHMARK(IdleUpdateOfTheToolbar)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
