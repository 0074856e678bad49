#pragma once
// What the System Log viewer reads of "system.log": one row per entry,
// its date, its time and its whole event text.
#include "platform/core/CriticalSection.h"
#include "platform/core/OwnFile.h"

#include <QString>
#include <optional>
#include <vector>

struct SystemLogRow
{
    QString date;
    QString time;
    QString event;
};

// The row of one line (without its line end): the text before the first
// comma, the next field, and everything after the second comma (an event
// text may hold commas of its own). None for a line without a comma.
std::optional<SystemLogRow> ParseSystemLogLine(const QString &line);

struct SystemLogRead
{
    bool read = false;
    // Not read as the log is not the user's own plain file: the writer
    // refuses it too, so what it refused to write is told here.
    std::optional<platform::FileRefusal> refusal;
};

// The rows of the log, in file order, of the lines that contain `keyword`
// (case-sensitive, anywhere in the line; empty takes every line), read
// under `lock`. A missing log is created empty, as the writer would.
SystemLogRead ReadSystemLog(platform::CriticalSection *lock, const QString &keyword, std::vector<SystemLogRow> &rows);

// Empties the log under `lock`: deletes it, or when it cannot be deleted,
// writes it empty.
void ClearSystemLog(platform::CriticalSection *lock);
