#include "platform/core/OwnFile.h"

#include "platform/core/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

OwnFileOpen refused(const QString &path, FileRefusal::Reason reason, QString owner = {})
{
    OwnFileOpen result;
    result.error = EPERM;
    result.refusal = FileRefusal{reason, path, std::move(owner)};
    return result;
}

OwnFileOpen failed(int error)
{
    OwnFileOpen result;
    result.error = error ? error : EIO;
    return result;
}

bool isLink(const QByteArray &name)
{
    struct stat there {};
    return ::lstat(name.constData(), &there) == 0 && S_ISLNK(there.st_mode);
}

// The folder that holds `name`, as it is now; false when it cannot be looked at.
bool folderOf(const QByteArray &name, struct stat &folder)
{
    const QByteArray path = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    return ::stat(path.constData(), &folder) == 0;
}

// The user's own file, root's, or that of the owner of the folder that
// holds it, who may replace it at will anyway.
bool mayUse(const QByteArray &name, const struct stat &info)
{
    if (info.st_uid == ::geteuid() || info.st_uid == 0)
        return true;
    struct stat folder {};
    return folderOf(name, folder) && folder.st_uid == info.st_uid;
}

} // namespace

OwnFileOpen OpenOwnFile(const QString &path, int flags)
{
    QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a pipe put in the file's place must not hold the open.
    const int openFlags = (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    UniqueFd fd(::open(name.constData(), openFlags, S_IRUSR | S_IWUSR));
    if (!fd.valid() && errno == ELOOP && isLink(name)) {
        // A link of the user's or of root's leads where its maker chose; one
        // of another user's on the way is not followed.
        const FollowedPath followed = FollowTrustedLinks(path);
        if (!followed.foreignLink.isEmpty())
            return refused(path, FileRefusal::Reason::Link, followed.linkOwner);
        name = QFile::encodeName(followed.path);
        fd = UniqueFd(::open(name.constData(), openFlags, S_IRUSR | S_IWUSR));
    }
    struct stat info {};
    if (!fd.valid()) {
        const int error = errno;
        // Left a link by the walk: one that leads to nothing it could follow.
        if (error == ELOOP && isLink(name))
            return refused(path, FileRefusal::Reason::NotRegular);
        if (error == ENXIO || error == EISDIR)
            return refused(path, FileRefusal::Reason::NotRegular);
        // Another user's file that its owner keeps from us is theirs all the
        // same: the user learns why the program goes without it.
        if ((error == EACCES || error == EPERM) && ::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode)
            && !mayUse(name, info))
            return refused(path, FileRefusal::Reason::OtherOwner, UserName(info.st_uid));
        return failed(error);
    }
    if (::fstat(fd.get(), &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return refused(path, FileRefusal::Reason::NotRegular);
    if (!mayUse(name, info))
        return refused(path, FileRefusal::Reason::OtherOwner, UserName(info.st_uid));
    // A second name made by someone who may write the folder, for a file of
    // the user's, would have the writes go there too. Where no one but the
    // user and the folder's owner may write, it is a name of theirs (a backup).
    if (info.st_nlink > 1) {
        struct stat folder {};
        if (!folderOf(name, folder) || (folder.st_mode & (S_IWGRP | S_IWOTH)))
            return refused(path, FileRefusal::Reason::SecondName);
    }
    if (::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return failed(errno);
    if ((flags & O_ACCMODE) != O_RDONLY) {
        if ((flags & O_TRUNC) && ::ftruncate(fd.get(), 0) != 0)
            return failed(errno);
        // A file of ours made by an older version open to everyone is closed
        // up too; another's file keeps the mode its owner gave it.
        if (info.st_uid == ::geteuid())
            ::fchmod(fd.get(), S_IRUSR | S_IWUSR);
    }
    OwnFileOpen result;
    result.fd = std::move(fd);
    return result;
}

QString UserName(uid_t uid)
{
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

} // namespace platform
