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

} // namespace

KeptFileTail readKeptFileTail(const QString &path)
{
    KeptFileTail tail;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        tail.error = errno == ENOENT ? 0 : errno;
        tail.exists = errno != ENOENT;
        return tail;
    }
    tail.exists = true;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        tail.error = EISDIR;
        ::close(fd);
        return tail;
    }
    tail.size = info.st_size;
    BackwardReader reader(fd);
    int64_t end = tail.size;
    char byte = 0;
    if (end > 0) {
        if (!reader.at(end - 1, byte)) {
            tail.error = EIO;
            ::close(fd);
            return tail;
        }
        tail.endsWithBreak = isBreak(byte);
    }
    while (end > 0 && reader.at(end - 1, byte) && isBreak(byte))
        --end;
    int64_t start = end;
    while (start > 0 && reader.at(start - 1, byte) && !isBreak(byte))
        --start;
    // Lines are short; a last "line" of megabytes is no row the program wrote.
    const int64_t length = std::min<int64_t>(end - start, 1 << 20);
    tail.lastLine.resize(qsizetype(length));
    if (length > 0 && ::pread(fd, tail.lastLine.data(), size_t(length), start) != length)
        tail.error = EIO;
    tail.onlyLine = start == 0;
    ::close(fd);
    return tail;
}
