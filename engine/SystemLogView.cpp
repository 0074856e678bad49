/*
 * Reads and empties the file that WriteSystemLog appends to. Each kept line is filtered by keyword
 * and then split into date, time and event. Both operations hold the lock the caller passes for
 * their whole run.
 */
#include "engine/SystemLogView.h"

#include "engine/SystemLog.h"
#include "platform/core/Utf16TextFile.h"

#include <QFile>

std::optional<SystemLogRow> ParseSystemLogLine(const QString &line)
{
    // "a,b,c,d" gives date "a", time "b" and event "c,d"; "a,b" gives time "b" and an empty event.
    const qsizetype first = line.indexOf(u',');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = line.indexOf(u',', first + 1);
    SystemLogRow row;
    row.date = line.left(first);
    if (second < 0) {
        row.time = line.mid(first + 1);
    } else {
        row.time = line.mid(first + 1, second - first - 1);
        row.event = line.mid(second + 1);
    }
    return row;
}

SystemLogRead ReadSystemLog(platform::CriticalSection *lock, const QString &keyword, std::vector<SystemLogRow> &rows)
{
    const QString path = SystemLogPath();
    platform::CAutoCriticalSection held(lock);
    SystemLogRead result;
    {
        platform::Utf16TextFile create;
        // Opening for append first creates a missing log, and a refusal found here is returned
        // without reading.
        if (!create.open(path, platform::Utf16TextFile::Mode::Append)) {
            result.refusal = create.refusal();
            return result;
        }
    }
    platform::Utf16TextFile file;
    if (!file.open(path, platform::Utf16TextFile::Mode::Read)) {
        result.refusal = file.refusal();
        return result;
    }
    // Set even when no line matches, so an empty result is told apart from a refused file.
    result.read = true;
    while (std::optional<QString> line = file.readLine()) {
        if (line->endsWith(u'\n'))
            line->chop(1);
        // The keyword is matched against the whole line, date and time included.
        if (!keyword.isEmpty() && !line->contains(keyword, Qt::CaseSensitive))
            continue;
        if (std::optional<SystemLogRow> row = ParseSystemLogLine(*line))
            rows.push_back(std::move(*row));
    }
    return result;
}

void ClearSystemLog(platform::CriticalSection *lock)
{
    const QString path = SystemLogPath();
    platform::CAutoCriticalSection held(lock);
    // A log that is already absent counts as cleared; only one that exists but could not be
    // removed is reopened in Write mode.
    if (QFile::remove(path) || !QFile::exists(path))
        return;
    platform::Utf16TextFile file;
    file.open(path, platform::Utf16TextFile::Mode::Write);
}
