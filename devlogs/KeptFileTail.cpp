#include "devlogs/KeptFileTail.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isBreak(char c) { return c == '\n' || c == '\r'; }

// One byte of the file at `offset`, through a block buffer read backwards.
class BackwardReader
{
public:
    explicit BackwardReader(int fd) : m_fd(fd) {}

    bool at(int64_t offset, char &byte)
    {
        if (offset < m_start || offset >= m_start + m_length) {
            m_start = offset >= int64_t(kBlock) - 1 ? offset - int64_t(kBlock) + 1 : 0;
            const ssize_t n = ::pread(m_fd, m_buffer, kBlock, m_start);
            if (n <= 0)
                return false;
            m_length = n;
        }
        byte = m_buffer[offset - m_start];
        return true;
    }

private:
    static constexpr size_t kBlock = 4096;
    int m_fd;
    char m_buffer[kBlock];
    int64_t m_start = 0;
    int64_t m_length = 0;
};

// The line that ends at `end` (exclusive, line ends skipped backwards
// first): its bytes, and where it starts; empty at the file's start. False
// on a read error.
struct Line
{
    int64_t start = 0;
    QByteArray bytes;
};

bool isEpochRow(const QByteArray &line) { return line.startsWith("01/01/1970,"); }

bool lineBefore(int fd, BackwardReader &reader, int64_t end, Line &line)
{
    char byte = 0;
    while (end > 0 && reader.at(end - 1, byte) && isBreak(byte))
        --end;
    line.start = 0;
    line.bytes.clear();
    if (end == 0)
        return true;
    int64_t start = end;
    while (start > 0 && reader.at(start - 1, byte) && !isBreak(byte))
        --start;
    // Lines are short; a "line" of megabytes is no row the program wrote.
    const int64_t length = std::min<int64_t>(end - start, 1 << 20);
    line.start = start;
    line.bytes.resize(qsizetype(length));
    return length == 0 || ::pread(fd, line.bytes.data(), size_t(length), start) == length;
}

} // namespace

KeptFileTail readKeptFileTail(const QString &path, const KeptLineTest &usableRow, const KeptLineTest &boundary)
{
    KeptFileTail tail;
    // The file is appended to next: what would not be written is not read.
    platform::OwnFileOpen opened = platform::OpenOwnFile(path, O_RDONLY);
    if (!opened.fd.valid()) {
        tail.refusal = std::move(opened.refusal);
        tail.error = opened.error == ENOENT ? 0 : opened.error;
        tail.exists = opened.error != ENOENT;
        return tail;
    }
    const int fd = opened.fd.release();
    tail.exists = true;
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        tail.error = errno;
        ::close(fd);
        return tail;
    }
    tail.size = info.st_size;
    BackwardReader reader(fd);
    const int64_t end = tail.size;
    char byte = 0;
    if (end > 0) {
        if (!reader.at(end - 1, byte)) {
            tail.error = EIO;
            ::close(fd);
            return tail;
        }
        tail.endsWithBreak = isBreak(byte);
    }
    Line line;
    if (lineBefore(fd, reader, end, line)) {
        tail.lastLine = line.bytes;
        tail.onlyLine = line.start == 0;
        // Rows of an unset device clock, or with an impossible time, say
        // nothing of the last kept time; the row before them does. Bounded,
        // as such rows come few at a time.
        for (int steps = 0; !line.bytes.isEmpty() && steps < 100000; ++steps) {
            if (usableRow(line.bytes)) {
                tail.lastRow = line.bytes;
                break;
            }
            if (line.start == 0 || boundary(line.bytes)) {
                tail.walkStoppedAt = line.start;
                break;
            }
            tail.skippedOnlyEpochRows = tail.skippedOnlyEpochRows && isEpochRow(line.bytes);
            if (!lineBefore(fd, reader, line.start, line)) {
                tail.error = EIO;
                break;
            }
        }
    } else {
        tail.error = EIO;
    }
    ::close(fd);
    return tail;
}
