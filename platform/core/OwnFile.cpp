#include "platform/core/OwnFile.h"

#include "platform/core/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Users of the group database who are `group`'s: its members, and those
// whose own group it is. False when they cannot all be named.
bool usersOfGroup(gid_t group, std::vector<uid_t> &users)
{
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group *found = nullptr;
    int error = 0;
    while ((error = ::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0)
        return false;
    for (char **member = found ? found->gr_mem : nullptr; member && *member; ++member) {
        struct passwd user {};
        struct passwd *named = nullptr;
        char names[4096];
        if (::getpwnam_r(*member, &user, names, sizeof names, &named) != 0 || !named)
            return false;
        users.push_back(named->pw_uid);
    }
    // The enumeration's place is one for the whole process.
    static std::mutex enumeration;
    const std::lock_guard lock(enumeration);
    ::setpwent();
    struct passwd user {};
    struct passwd *next = nullptr;
    char names[4096];
    while (::getpwent_r(&user, names, sizeof names, &next) == 0 && next)
        if (next->pw_gid == group)
            users.push_back(next->pw_uid);
    ::endpwent();
    return true;
}

// Whether anyone but the user and the folder's owner may write in the
// folder: every user may, or its group may and has someone else in it. A
// group of no one else's (a private group, as umask 002 with private groups
// gives the user's folders) writes nothing the user does not.
bool othersMayWrite(const struct stat &folder)
{
    if (folder.st_mode & S_IWOTH)
        return true;
    if (!(folder.st_mode & S_IWGRP))
        return false;
    std::vector<uid_t> users;
    if (!usersOfGroup(folder.st_gid, users))
        return true;
    for (const uid_t user : users)
        if (user != ::geteuid() && user != folder.st_uid)
            return true;
    return false;
}

// Opens `name`; with O_CREAT, tells whether the open made the file.
UniqueFd openTellingMade(const QByteArray &name, int flags, bool &made)
{
    made = false;
    if (!(flags & O_CREAT))
        return UniqueFd(::open(name.constData(), flags));
    // What is there is opened as it is; only what is not is made. A file
    // removed between the two is looked for again.
    UniqueFd fd;
    for (int tries = 0; tries < 100; ++tries) {
        fd = UniqueFd(::open(name.constData(), flags | O_EXCL, S_IRUSR | S_IWUSR));
        if (fd.valid() || errno != EEXIST) {
            made = fd.valid();
            return fd;
        }
        fd = UniqueFd(::open(name.constData(), flags & ~O_CREAT));
        if (fd.valid() || errno != ENOENT)
            return fd;
    }
    return fd;
}

} // namespace

void GiveToFolderOwner(int fd, const struct stat &folder)
{
    if (::geteuid() == 0 && folder.st_uid != 0)
        ::fchown(fd, folder.st_uid, folder.st_gid);
}

int MakeFolderIn(int folder, const QByteArray &name, mode_t mode)
{
    if (::mkdirat(folder, name.constData(), mode) != 0)
        return -1;
    // What the folder's owner may have put in its place meanwhile is theirs
    // already; O_DIRECTORY keeps a second name of some file out.
    const UniqueFd made(::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat above {};
    struct stat info {};
    if (made.valid() && ::fstat(folder, &above) == 0 && ::fstat(made.get(), &info) == 0 && info.st_uid == ::geteuid())
        GiveToFolderOwner(made.get(), above);
    return 0;
}

OwnFileOpen OpenOwnFile(const QString &path, int flags)
{
    QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a pipe put in the file's place must not hold the open.
    const int openFlags = (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool made = false;
    UniqueFd fd = openTellingMade(name, openFlags, made);
    if (!fd.valid() && errno == ELOOP && isLink(name)) {
        // A link of the user's or of root's leads where its maker chose; one
        // of another user's on the way is not followed.
        const FollowedPath followed = FollowTrustedLinks(path);
        if (!followed.foreignLink.isEmpty())
            return refused(path, FileRefusal::Reason::Link, followed.linkOwner);
        name = QFile::encodeName(followed.path);
        fd = openTellingMade(name, openFlags, made);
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
        if (!folderOf(name, folder) || othersMayWrite(folder))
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
    struct stat folder {};
    if (made && folderOf(name, folder))
        GiveToFolderOwner(fd.get(), folder);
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
