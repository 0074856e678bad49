#pragma once
// Reads a device's page line by line, whatever its line ends: CR LF, LF
// alone or CR alone. Only the current line is held.
#include <QByteArray>
#include <cstdio>

class LineReader
{
public:
    explicit LineReader(std::FILE *file) : m_file(file) {}

    // The next line without its line end; false at the end of the file or
    // on a read error (see failed()).
    bool next(QByteArray &line);
    bool failed() const { return m_failed; }
    // Whether the line last read had its line end: a page cut part-way
    // ends in a line without one.
    bool lineEnded() const { return m_ended; }

private:
    std::FILE *m_file;
    bool m_failed = false;
    bool m_ended = false;
};
