#pragma once
// The end of a kept log file, read backwards from its last byte so that a
// merge never reads the whole file.
#include "platform/core/OwnFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct KeptFileTail
{
    bool exists = false;
    int error = 0;              // errno when the file exists but cannot be read
    // The file is there but not the user's own plain file (a link another
    // user put in its place, say); `error` is EPERM.
    std::optional<platform::FileRefusal> refusal;
    int64_t size = 0;
    QByteArray lastLine;        // the last line that is not empty
    bool onlyLine = false;      // no line comes before it
    bool endsWithBreak = true;  // the file ends with a line end (or is empty)
    // The nearest line from the end that holds a usable last kept time;
    // empty when there is none after the line where the walk stopped.
    QByteArray lastRow;
    // Where that walk stopped without one: the start of a boundary line (a
    // header) or 0 (the file's first line); -1 when it found a row or gave
    // up (rows without a usable time, more than it reads).
    int64_t walkStoppedAt = -1;
    // The lines walked over were all dated 1 January 1970 (or there were none).
    bool skippedOnlyEpochRows = true;
};

using KeptLineTest = std::function<bool(const QByteArray &line)>;

// Walks back from the last line over lines that `usableRow` refuses, up to
// a line that `boundary` accepts or the first line.
KeptFileTail readKeptFileTail(const QString &path, const KeptLineTest &usableRow, const KeptLineTest &boundary);
