#include "platform/core/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

RegularFileRead unreadable(int error)
{
    RegularFileRead result;
    result.error = error ? error : EIO;
    return result;
}

RegularFileRead refused(RegularFileRead::Outcome outcome)
{
    RegularFileRead result;
    result.outcome = outcome;
    return result;
}

// A folder cannot be read as a file; anything else not regular is refused
// before it is opened, as opening a pipe waits for a writer and opening
// some devices acts on them.
std::optional<RegularFileRead> refusal(const struct stat &info)
{
    if (S_ISDIR(info.st_mode))
        return unreadable(EISDIR);
    if (!S_ISREG(info.st_mode))
        return refused(RegularFileRead::Outcome::NotRegular);
    return std::nullopt;
}

// `fd` is open for reading on the regular file that `info` describes.
RegularFileRead readOpenFile(int fd, const struct stat &info, qint64 limit)
{
    RegularFileRead result;
    result.outcome = RegularFileRead::Outcome::Read;
    result.id = {info.st_dev, info.st_ino};
    // Sized by the file, but read to its end: a file may grow meanwhile, and
    // some (those of /proc) tell no size at all.
    QByteArray &bytes = result.bytes;
    bytes.resize(qsizetype(std::clamp<qint64>(info.st_size, 0, limit)) + 1);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) {
            // One byte past the limit tells a file that grew beyond it.
            if (size > limit)
                return refused(RegularFileRead::Outcome::TooLarge);
            bytes.resize(qsizetype(std::min<qint64>(qint64(size) * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(errno);
        if (n == 0)
            break;
        size += n;
    }
    bytes.resize(size);
    return result;
}

} // namespace

RegularFileRead ReadRegularFile(const QString &path, qint64 limit)
{
    // A path-only descriptor opens nothing, a pipe or a device neither: it
    // only names the file, which is then looked at and, if regular, opened
    // for reading through it, so nothing can take its place in between.
    const int named = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (named < 0)
        return unreadable(errno);
    RegularFileRead result;
    struct stat info {};
    if (::fstat(named, &info) != 0) {
        result = unreadable(errno);
    } else if (auto refuse = refusal(info)) {
        result = *refuse;
    } else if (info.st_size > limit) {
        result = refused(RegularFileRead::Outcome::TooLarge);
    } else {
        const int fd = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(named)).constData(), O_RDONLY | O_CLOEXEC);
        result = fd < 0 ? unreadable(errno) : readOpenFile(fd, info, limit);
        if (fd >= 0)
            ::close(fd);
    }
    ::close(named);
    return result;
}

std::optional<FileId> FileIdOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

QString RegularFileBehind(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(name.constData(), resolved) || ::stat(resolved, &info) != 0 || !S_ISREG(info.st_mode))
        return path;
    return QFile::decodeName(resolved);
}

} // namespace platform
