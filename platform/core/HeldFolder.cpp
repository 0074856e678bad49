#include "platform/core/HeldFolder.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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

// Walks from the root down `parts` one folder at a time, a link never
// followed, handing `step` each folder reached (its index, 0 for the root,
// and its status) until it says stop. The last folder, when the walk got
// there; none, with errno, when a folder could not be reached.
UniqueFd walk(const QList<QByteArray> &parts, const std::function<bool(qsizetype, const struct stat &)> &step)
{
    UniqueFd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (qsizetype i = 0; folder.valid(); ++i) {
        struct stat info {};
        if (::fstat(folder.get(), &info) != 0 || !step(i, info))
            return {};
        if (i == parts.size())
            return folder;
        folder = UniqueFd(::openat(folder.get(), parts[i].constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return {};
}

// Its owner may rename anything in a folder, the sticky bit or not.
bool othersMayRenameIn(const struct stat &folder)
{
    const bool everyoneWrites = (folder.st_mode & S_IWOTH) && !(folder.st_mode & S_ISVTX);
    return everyoneWrites || (folder.st_uid != ::geteuid() && folder.st_uid != 0);
}

} // namespace

HeldFolder HeldFolder::open(const QByteArray &path)
{
    HeldFolder held;
    held.m_path = path;
    const QList<QByteArray> parts = partsOf(path);
    held.m_fd = walk(parts, [&held, &parts](qsizetype i, const struct stat &info) {
        held.m_way.push_back({info.st_dev, info.st_ino});
        if (held.m_openToOthers.isEmpty() && othersMayRenameIn(info))
            held.m_openToOthers = pathOf(parts, i);
        return true;
    });
    held.m_error = held.m_fd.valid() ? 0 : errno;
    return held;
}

HeldFolder HeldFolder::duplicate() const
{
    HeldFolder copy;
    copy.m_path = m_path;
    copy.m_way = m_way;
    copy.m_openToOthers = m_openToOthers;
    copy.m_error = m_error;
    if (held()) {
        copy.m_fd = UniqueFd(::fcntl(fd(), F_DUPFD_CLOEXEC, 0));
        copy.m_error = copy.held() ? 0 : errno;
    }
    return copy;
}

QByteArray HeldFolder::changed() const
{
    const QList<QByteArray> parts = partsOf(m_path);
    qsizetype same = 0; // folders found where they were, from the root
    const UniqueFd end = walk(parts, [this, &same](qsizetype i, const struct stat &info) {
        if (size_t(i) >= m_way.size() || !(FileId{info.st_dev, info.st_ino} == m_way[size_t(i)]))
            return false;
        same = i + 1;
        return true;
    });
    return end.valid() ? QByteArray() : pathOf(parts, same);
}

} // namespace platform
