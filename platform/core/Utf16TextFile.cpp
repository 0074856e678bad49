/*
 * Reads and writes UTF-16LE text through a raw descriptor, tracking the byte offset itself in
 * m_position. Reads and overwrites go through pread and pwrite at that offset, and appends go
 * through write on an O_APPEND descriptor. m_buffer holds bytes read ahead from m_position, and
 * write and seek drop it so that the next read starts again from the file. Open must succeed
 * before write, readLine or seek do anything.
 */
#include "platform/core/Utf16TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// The UTF-16LE byte-order mark, FF FE.
constexpr char mark[] = {'\xFF', '\xFE'};

// Little-endian unit from two bytes; the caller makes sure index + 1 is in range.
char16_t unitAt(const QByteArray &bytes, qsizetype index)
{
    return char16_t(uint8_t(bytes[index]) | (uint8_t(bytes[index + 1]) << 8));
}

} // namespace

Utf16TextFile::~Utf16TextFile()
{
    close();
}

bool Utf16TextFile::open(const QString &path, Mode mode)
{
    // Any earlier file is closed first, so a failed open leaves nothing open.
    close();
    int flags = 0;
    switch (mode) {
    case Mode::Read: flags = O_RDONLY; break;
    case Mode::Write: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::Append: flags = O_WRONLY | O_CREAT | O_APPEND; break;
    case Mode::ReadWrite: flags = O_RDWR; break;
    }
    OwnFileOpen opened = OpenOwnFile(path, flags);
    m_refusal = std::move(opened.refusal);
    if (!opened.fd.valid())
        return false;
    m_fd = opened.fd.release();
    m_mode = mode;
    m_position = 0;
    m_buffer.clear();
    struct stat info {};
    // Only writing modes on an empty file get the mark; if fstat fails, info stays zeroed and no
    // mark is added.
    m_needsMark = mode != Mode::Read && fstat(m_fd, &info) == 0 && info.st_size == 0;
    if (mode == Mode::Append)
        m_position = info.st_size;
    return true;
}

void Utf16TextFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
}

bool Utf16TextFile::write(const QString &text)
{
    if (m_fd < 0 || m_mode == Mode::Read)
        return false;
    // Sized for a CR before every character at most, then filled in place:
    // a storm's lines go out thousands at a time.
    QByteArray bytes(text.size() * 4 + 2, Qt::Uninitialized);
    char *out = bytes.data();
    if (m_needsMark) {
        std::memcpy(out, mark, 2);
        out += 2;
    }
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\n') {
            *out++ = '\r';
            *out++ = '\0';
        }
        *out++ = char(unit & 0xFF);
        *out++ = char(unit >> 8);
    }
    bytes.truncate(out - bytes.constData());
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Append uses write so that the kernel puts every call at the current end, even when
        // others append meanwhile.
        const ssize_t n = m_mode == Mode::Append
            ? ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done))
            : ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), m_position + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // The buffer may hold bytes that were just overwritten, so it is dropped.
    m_needsMark = false;
    m_position += done;
    m_buffer.clear();
    return true;
}

bool Utf16TextFile::fill()
{
    char chunk[8192];
    for (;;) {
        // Reads past what is already buffered and appends one chunk; false at the end of the file
        // or on error.
        const ssize_t n = ::pread(m_fd, chunk, sizeof chunk, m_position + m_buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        m_buffer.append(chunk, n);
        return true;
    }
}

std::optional<QString> Utf16TextFile::readLine(int bufferChars)
{
    if (m_fd < 0 || m_mode == Mode::Write || m_mode == Mode::Append)
        return std::nullopt;
    // The mark is skipped only at offset 0, also after seek(0), and the position moves to 2 past
    // it.
    if (m_position == 0) {
        fill();
        if (m_buffer.startsWith(QByteArray(mark, 2))) {
            m_buffer.remove(0, 2);
            m_position = 2;
        }
    }
    QString line;
    qsizetype used = 0; // bytes of m_buffer taken into `line`
    for (;;) {
        // As with fgetws, one character is kept for the terminator: bufferChars 5 stops after 4
        // characters.
        if (bufferChars > 0 && line.size() >= bufferChars - 1)
            break;
        // Refilling below 4 bytes lets a CR LF pair be seen whole.
        if (m_buffer.size() - used < 4)
            fill();
        // A single odd byte at the end of the file is left unread.
        if (m_buffer.size() - used < 2)
            break;
        const char16_t unit = unitAt(m_buffer, used);
        // CR LF comes back as "\n", while a lone CR is kept as it is.
        if (unit == u'\r' && m_buffer.size() - used >= 4 && unitAt(m_buffer, used + 2) == u'\n') {
            used += 4;
            line += u'\n';
            break;
        }
        used += 2;
        line += QChar(unit);
        if (unit == u'\n')
            break;
    }
    m_buffer.remove(0, used);
    // The position counts bytes, including the CRs that were dropped, so it matches the file's
    // offsets.
    m_position += used;
    if (used == 0)
        return std::nullopt;
    return line;
}

bool Utf16TextFile::seek(int64_t byteOffset)
{
    if (m_fd < 0 || m_mode == Mode::Append || byteOffset < 0)
        return false;
    m_position = byteOffset;
    m_buffer.clear();
    return true;
}

} // namespace platform
