// Map files of 10,000 nodes saved and loaded; 100,000 trap-log lines
// appended and the current period read back. Peak memory is the process's
// high-water mark, so run one benchmark per process to read it for each.
#include "engine/OrbaMap.h"
#include "engine/TrapEventIndex.h"
#include "engine/TrapLog.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Archive.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kNodes = 10000;
constexpr int kTrapLines = 100000;

double peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes. It is the
    // high-water mark of the whole process since start.
    return double(usage.ru_maxrss) / 1024.0;
}

void fillMap(OrbaMap &doc)
{
    for (int i = 0; i < kNodes; ++i) {
        Node n;
        n.m_cKind = i % 10 == 0 ? NodeKind::Group : NodeKind::Device;
        n.m_cLevel = uint8_t(1 + i % 3);
        n.m_strName = QStringLiteral("device %1 in the east hall").arg(i);
        n.m_product.edit().m_strModel = QStringLiteral("20020101");
        n.m_product.edit().m_strFirmware = QStringLiteral("2.14.07");
        n.m_strMac = QStringLiteral("00:11:22:33:%1:%2").arg(i / 256 % 256, 2, 16, QChar(u'0')).arg(i % 256, 2, 16, QChar(u'0'));
        n.m_strIP = QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256);
        n.m_access.edit().m_strReadCommunity = QStringLiteral("public");
        n.m_access.edit().m_strWriteCommunity = QStringLiteral("private");
        n.m_nId = uint32_t(i + 1);
        n.m_nParentId = uint32_t(i / 10 * 10 + 1);
        doc.m_nodeList << n;
    }
}

// The program folder is redirected into the temporary dir for the benchmark's scope. The
// destructor body resets it before the member dir is removed.
struct Folder
{
    Folder() { platform::overrideProgramFolder(dir.path()); }
    ~Folder() { platform::overrideProgramFolder(QString()); }
    QTemporaryDir dir;
};

void BM_SaveMap10k(benchmark::State &state)
{
    Folder folder;
    OrbaMap doc;
    fillMap(doc);
    // Every iteration saves to the same path, so each save replaces the file from the one before.
    const QString path = folder.dir.filePath("big.mapv4");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.WriteMapFile(path));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_SaveMap10k)->Unit(benchmark::kMillisecond);

// The save without its file: the encoding alone, to tell it from the
// write, the flushes and the rename that make the save safe.
void BM_EncodeMap10k(benchmark::State &state)
{
    OrbaMap doc;
    fillMap(doc);
    for (auto _ : state) {
        QByteArray bytes;
        // A fresh buffer per iteration means each run encodes into an empty array, not one grown
        // by earlier runs.
        platform::CArchive ar(&bytes, platform::CArchive::store);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeMap10k)->Unit(benchmark::kMillisecond);

void BM_LoadMap10k(benchmark::State &state)
{
    Folder folder;
    const QString path = folder.dir.filePath("big.mapv4");
    {
        OrbaMap doc;
        fillMap(doc);
        doc.WriteMapFile(path);
    }
    OrbaMap doc;
    for (auto _ : state) {
        // The same map object is reloaded each time, and the node count must come back as the
        // 10,000 written.
        if (!doc.ReadMapFile(path) || doc.m_nodeList.size() != kNodes)
            state.SkipWithError("load failed");
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_LoadMap10k)->Unit(benchmark::kMillisecond);

// One event of the same device, as the appended lines carry it.
TrapSet deviceEvent(const QString &message, int eventCode)
{
    TrapSet r;
    r.m_strName = QStringLiteral("device 17 in the east hall");
    r.m_strIP = QStringLiteral("10.0.0.17");
    r.m_strMessage = message;
    r.m_nSource = 2;
    r.m_cTrapType = 6;
    r.m_cEventKind = 3;
    r.m_nEventCode = eventCode;
    return r;
}

void BM_AppendTrapLog100k(benchmark::State &state)
{
    Folder folder;
    TrapSet r = deviceEvent(QStringLiteral("The UPS has switched to battery backup power."), 5);
    r.m_cSeverity = 5;
    for (auto _ : state) {
        // Removing the file and starting a period happen outside the timing, so each iteration
        // appends into a new log.
        state.PauseTiming();
        QFile::remove(TrapLogPath());
        BeginTrapLogPeriod();
        state.ResumeTiming();
        for (int i = 0; i < kTrapLines; ++i) {
            // The text is split at index 10: characters 0–9 are the date, and the time starts
            // after the character at 10.
            const QString now = GetDateTimeText();
            r.m_strDate = now.left(10);
            r.m_strTime = now.mid(11);
            AppendTrapLog(&r);
        }
    }
    // Items are iterations × 100,000, so the report gives a per-line rate.
    state.SetItemsProcessed(state.iterations() * kTrapLines);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_AppendTrapLog100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadPeriod100k(benchmark::State &state)
{
    Folder folder;
    TrapSet r = deviceEvent(QStringLiteral("Communication lost"), 98);
    BeginTrapLogPeriod();
    for (int i = 0; i < kTrapLines; ++i) {
        // The event kind alternates 3, 4, 3 … across the appended lines.
        r.m_cEventKind = uint8_t(3 + i % 2);
        AppendTrapLog(&r);
    }
    for (auto _ : state) {
        int lines = 0;
        ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &) { ++lines; });
        benchmark::DoNotOptimize(GetLinkStateFromTrapLog(r.m_strIP));
        // The check expects exactly one line beyond the 100,000 appended in this period.
        if (lines != kTrapLines + 1)
            state.SkipWithError("lines lost");
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ReadPeriod100k)->Unit(benchmark::kMillisecond);

} // namespace
