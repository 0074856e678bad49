#include "platform/core/OwnFile.h"

#include <QFile>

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

} // namespace

OwnFileOpen OpenOwnFile(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a pipe put in the file's place must not hold the open.
    const int openFlags = (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    UniqueFd fd(::open(name.constData(), openFlags, S_IRUSR | S_IWUSR));
    if (!fd.valid()) {
        const int error = errno;
        struct stat there {};
        if (error == ELOOP && ::lstat(name.constData(), &there) == 0 && S_ISLNK(there.st_mode))
            return refused(path, FileRefusal::Reason::Link);
        if (error == ENXIO || error == EISDIR)
            return refused(path, FileRefusal::Reason::NotRegular);
        return failed(error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return refused(path, FileRefusal::Reason::NotRegular);
    if (info.st_uid != ::geteuid())
        return refused(path, FileRefusal::Reason::OtherOwner, UserName(info.st_uid));
    // A hard link to another file of ours (where the kernel lets others
    // make one) would have the writes go there.
    if (info.st_nlink > 1)
        return refused(path, FileRefusal::Reason::Link);
    if (::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return failed(errno);
    if ((flags & O_ACCMODE) != O_RDONLY) {
        if ((flags & O_TRUNC) && ::ftruncate(fd.get(), 0) != 0)
            return failed(errno);
        // A file made by an older version open to everyone is closed up too.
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
