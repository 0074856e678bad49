/*
 * Fuzz bodies for the log merge and the kept-log reader, which both work on files. Each input is
 * written into a temporary folder that is made once per process, then read through the code under
 * test. The merge target writes a known kept file first, and after each of two merges checks that
 * those bytes are still its prefix.
 */
#include "fuzz/LogFuzzEntries.h"

#include "devlogs/KeptLogRows.h"
#include "devlogs/LogCsvMerge.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QFile>
#include <cstdlib>

namespace {

// Removed with everything in it when the process ends.
const QString &workFolder()
{
    static const QTemporaryDir dir;
    // An invalid temporary folder aborts the run; the comma operator lets abort sit inside the
    // initialiser.
    static const QString folder = dir.isValid() ? dir.path() + u'/' : (std::abort(), QString());
    return folder;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Aborts on a failed open or a short write, so a test never runs on a partly written input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, which then fails the prefix check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void FuzzLogCsvMerge(const uint8_t *data, size_t size)
{
    if (size == 0)
        return;
    static const char *const kinds[] = {"LogData", "LogExtData", "LogEvent", "LogAgent"};
    // Bit 2 picks the variant and bits 0 and 1 the page kind. For example, 0x06 gives Ats with the
    // file _tempPageLogExtData.csv.
    const LogVariant variant = data[0] & 4 ? LogVariant::Ats : LogVariant::Adapter;
    const QString downloaded = workFolder() + QStringLiteral("_tempPage%1.csv").arg(QLatin1String(kinds[data[0] & 3]));
    const QString kept = workFolder() + QStringLiteral("kept.csv");
    const QByteArray keptBytes = "Device Log\r\nDate,Time,Description\r\n05/06/2012,07:08:09,kept row\r\n";
    writeFile(kept, keptBytes);
    writeFile(downloaded, QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    // The second round merges the same page into the already merged kept file.
    for (int round = 0; round < 2; ++round) {
        MergeLogCsv(variant, downloaded, kept);
        if (!readFile(kept).startsWith(keptBytes))
            std::abort();
    }
}

void FuzzKeptLogRows(const uint8_t *data, size_t size)
{
    if (size == 0)
        return;
    static const char *const keywords[] = {"", "2026", ",", "Alarm"};
    const QString keyword = QString::fromLatin1(keywords[data[0] & 3]);
    const QString kept = workFolder() + QStringLiteral("shown.csv");
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    writeFile(kept, bytes);
    const QList<QStringList> rows = readKeptRows(kept, keyword);
    // At most one row a line (ended by LF, CR or both), each starting with
    // a digit and holding the keyword.
    if (rows.size() > bytes.count('\n') + bytes.count('\r') + 1)
        std::abort();
    for (const QStringList &cells : rows) {
        if (cells.size() < 2 || cells.first().isEmpty() || !cells.first().at(0).isDigit())
            std::abort();
        if (!keyword.isEmpty() && !cells.join(u',').contains(keyword))
            std::abort();
        rowHoldsKeyword(cells, keyword);
    }
}
