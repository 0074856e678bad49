#pragma once
// The end of a kept log file, read backwards from its last byte so that a
// merge never reads the whole file.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct KeptFileTail
{
    bool exists = false;
    int error = 0;              // errno when the file exists but cannot be read
    int64_t size = 0;
    QByteArray lastLine;        // the last line that is not empty
    bool onlyLine = false;      // no line comes before it
    bool endsWithBreak = true;  // the file ends with a line end (or is empty)
    // When the last line is dated 1 January 1970 (a device clock not set):
    // the nearest line before it that is not, and whether it is the file's
    // first line. Empty when the file holds none within reach.
    QByteArray lineBeforeEpochRows;
    bool lineBeforeIsFirst = false;
};

KeptFileTail readKeptFileTail(const QString &path);
