/*
 * Reads a kept log file the way the viewers show it. Lines are decoded from the ANSI code page,
 * and leading header lines are skipped up to the first line that is not one. After that, each line
 * that holds the keyword and starts with an ASCII digit before a comma is split into cells.
 */
#include "devlogs/KeptLogRows.h"

#include "devlogs/LineReader.h"
#include "platform/core/AnsiCodePage.h"

#include <QFile>
#include <cstdio>
#include <memory>

namespace {

bool isHeaderLine(const QString &line)
{
    // A line counts as a header when it has no comma or names Date, Min or min; only lines before
    // the first row are tested.
    return !line.contains(u',') || line.contains(QLatin1String("Date")) || line.contains(QLatin1String("Min"))
           || line.contains(QLatin1String("min"));
}

} // namespace

QStringList keptLineCells(const QString &line)
{
    return line.split(u',');
}

QList<QStringList> readKeptRows(const QString &path, const QString &keyword)
{
    QList<QStringList> rows;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(QFile::encodeName(path).constData(), "rbe"),
                                                          &std::fclose);
    if (!file)
        return rows;
    LineReader reader(file.get());
    QByteArray bytes;
    bool inRows = false;
    while (reader.next(bytes)) {
        const QString line = platform::fromAnsi(bytes);
        if (!inRows) {
            if (isHeaderLine(line))
                continue;
            inRows = true;
        }
        if (!keyword.isEmpty() && !line.contains(keyword))
            continue;
        const qsizetype comma = line.indexOf(u',');
        // isDigit accepts any Unicode digit, so the check against '9' keeps only ASCII digits; a
        // comma at 0 means an empty first cell.
        if (comma <= 0 || !line[0].isDigit() || line[0].unicode() > u'9')
            continue;
        rows << keptLineCells(line);
    }
    return rows;
}

bool rowHoldsKeyword(const QStringList &cells, const QString &keyword)
{
    // Only the first 30 cells are searched, however long the row.
    const qsizetype looked = std::min<qsizetype>(cells.size(), 30);
    for (qsizetype i = 0; i < looked; ++i)
        if (cells[i].contains(keyword))
            return true;
    return false;
}
