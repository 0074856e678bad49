// Merging a page of 5,000 new rows into kept data logs of 10,000 and of
// 1,000,000 rows: the time and the memory must not grow with the kept file
// (goal: under 100 ms). Each round cuts the kept file back to its rows
// before merging again. Peak memory is the process's high-water mark, so
// run one benchmark per process to read it for each.
#include "devlogs/LogCsvMerge.h"
#include "resources/Resources.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QByteArray row(int index)
{
    // One row a minute from 2020 on; good for well over a million rows.
    const int minutes = index;
    const int day = minutes / 1440;
    return QByteArray::number(day % 28 + 1).rightJustified(2, '0') + '/' + QByteArray::number(day / 28 % 12 + 1).rightJustified(2, '0')
           + '/' + QByteArray::number(2020 + day / 336) + ',' + QByteArray::number(minutes / 60 % 24).rightJustified(2, '0') + ':'
           + QByteArray::number(minutes % 60).rightJustified(2, '0') + ":00,230,231,45,100,77,50.0,120";
}

void mergeIntoKeptFile(benchmark::State &state)
{
    resources::initialize();
    const int keptRows = int(state.range(0));
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("PageLogData.csv"));
    const QString page = dir.filePath(QStringLiteral("_tempPageLogData.csv"));
    const QByteArray head = "UPS Data Log\r\nDate,Time,Input Voltage PHASE R,Output Voltage PHASE R,Output Load,"
                            "Battery Capacity,UPS Temperature (\xB0" "F),Input Frequency,Battery Runtime\r\nunits\r\n";
    {
        QFile file(page);
        file.open(QIODevice::WriteOnly);
        // Written in pieces, so that setting up holds no more than the merge does.
        file.write(head);
        QByteArray piece;
        for (int i = 0; i < keptRows; ++i) {
            piece += row(i) + "\r\n";
            if (piece.size() > 65536) {
                file.write(piece);
                piece.clear();
            }
        }
        file.write(piece);
    }
    MergeOrbaLogCsv(page, kept);
    const qint64 keptSize = QFile(kept).size();
    {
        QFile file(page);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray bytes = head;
        for (int i = keptRows - 100; i < keptRows + 5000; ++i)
            bytes += row(i) + "\r\n";
        file.write(bytes);
    }
    for (auto _ : state) {
        const LogMergeResult result = MergeOrbaLogCsv(page, kept);
        if (result.rowsWritten != 5000)
            state.SkipWithError("the merge did not append the 5,000 new rows");
        state.PauseTiming();
        if (::truncate(QFile::encodeName(kept).constData(), keptSize) != 0)
            state.SkipWithError("cannot cut the kept file back");
        state.ResumeTiming();
    }
    state.counters["kept_MB"] = double(keptSize) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK(mergeIntoKeptFile)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
