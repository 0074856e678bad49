#include "platform/core/HeldFolder.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

QList<QByteArray> partsOf(const QByteArray &path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    return parts;
}

QByteArray pathOf(const QList<QByteArray> &parts, qsizetype count)
{
    if (count == 0)
        return "/";
    QByteArray path;
    for (qsizetype i = 0; i < count; ++i)
        path += '/' + parts[i];
    return path;
}

// The next folder of the way, opened below `folder`; a link is not followed.
int openBelow(int folder, const QByteArray &part)
{
    return ::openat(folder, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

HeldFolder HeldFolder::open(const QByteArray &path)
{
    HeldFolder held;
    held.m_path = path;
    const QList<QByteArray> parts = partsOf(path);
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0;; ++i) {
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            held.m_error = errno;
            if (fd >= 0)
                ::close(fd);
            return held;
        }
        held.m_way.push_back({info.st_dev, info.st_ino});
        if (held.m_openToOthers.isEmpty() && (info.st_mode & S_IWOTH) && !(info.st_mode & S_ISVTX))
            held.m_openToOthers = pathOf(parts, i);
        if (i == parts.size())
            break;
        const int next = openBelow(fd, parts[i]);
        ::close(fd);
        fd = next;
    }
    held.m_fd = fd;
    held.m_error = 0;
    return held;
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

HeldFolder::HeldFolder(HeldFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_error(std::exchange(other.m_error, EBADF))
    , m_path(std::move(other.m_path))
    , m_way(std::move(other.m_way))
    , m_openToOthers(std::move(other.m_openToOthers))
{
}

HeldFolder &HeldFolder::operator=(HeldFolder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_error = std::exchange(other.m_error, EBADF);
        m_path = std::move(other.m_path);
        m_way = std::move(other.m_way);
        m_openToOthers = std::move(other.m_openToOthers);
    }
    return *this;
}

HeldFolder HeldFolder::duplicate() const
{
    HeldFolder copy;
    copy.m_path = m_path;
    copy.m_way = m_way;
    copy.m_openToOthers = m_openToOthers;
    copy.m_error = m_error;
    if (m_fd >= 0) {
        copy.m_fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        copy.m_error = copy.m_fd < 0 ? errno : 0;
    }
    return copy;
}

QByteArray HeldFolder::changed() const
{
    const QList<QByteArray> parts = partsOf(m_path);
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; i < qsizetype(m_way.size()); ++i) {
        struct stat info {};
        const bool same = fd >= 0 && ::fstat(fd, &info) == 0 && FileId{info.st_dev, info.st_ino} == m_way[size_t(i)];
        if (!same || i == parts.size()) {
            if (fd >= 0)
                ::close(fd);
            return same ? QByteArray() : pathOf(parts, i);
        }
        const int next = openBelow(fd, parts[i]);
        ::close(fd);
        fd = next;
    }
    if (fd >= 0)
        ::close(fd);
    return pathOf(parts, parts.size());
}

} // namespace platform
