/*
 * Splits a stdio stream into lines one byte at a time, treating CR LF, LF or CR alone as a single
 * line end.
 */
#include "devlogs/LineReader.h"

bool LineReader::next(QByteArray &line)
{
    line.clear();
    int c = std::getc(m_file);
    if (c == EOF) {
        m_failed = std::ferror(m_file) != 0;
        return false;
    }
    while (c != EOF && c != '\n' && c != '\r') {
        line.append(char(c));
        c = std::getc(m_file);
    }
    if (c == '\r') {
        // After a CR, a following LF is swallowed so CR LF counts once; any other byte is pushed
        // back to start the next line.
        const int after = std::getc(m_file);
        if (after != '\n' && after != EOF)
            std::ungetc(after, m_file);
    }
    if (c == EOF && std::ferror(m_file)) {
        m_failed = true;
        return false;
    }
    m_ended = c != EOF;
    return true;
}
