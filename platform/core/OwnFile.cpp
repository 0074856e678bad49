#include "platform/core/OwnFile.h"

#include "platform/core/FolderRule.h"
#include "platform/core/RegularFile.h"
#include "platform/core/UserDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <grp.h>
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

// A file's folder, held, and its name in it: what is decided about the file
// is decided on the folder it lies in, whatever its path comes to name.
struct FileInFolder
{
    UniqueFd folder;
    QByteArray name;

    explicit FileInFolder(const QString &path)
    {
        const QFileInfo info(path);
        name = QFile::encodeName(info.fileName());
        folder = UniqueFd(::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    bool isLink() const
    {
        struct stat there {};
        return ::fstatat(folder.get(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(there.st_mode);
    }
};

// Opens the file; with O_CREAT, tells whether the open made it.
UniqueFd openTellingMade(const FileInFolder &file, int flags, bool &made)
{
    made = false;
    if (!file.folder.valid())
        return {};
    const int folder = file.folder.get();
    const char *name = file.name.constData();
    if (!(flags & O_CREAT))
        return UniqueFd(::openat(folder, name, flags));
    // What is there is opened as it is; only what is not is made. A file
    // removed between the two is looked for again.
    UniqueFd fd;
    for (int tries = 0; tries < 100; ++tries) {
        fd = UniqueFd(::openat(folder, name, flags | O_EXCL, S_IRUSR | S_IWUSR));
        if (fd.valid() || errno != EEXIST) {
            made = fd.valid();
            return fd;
        }
        fd = UniqueFd(::openat(folder, name, flags & ~O_CREAT));
        if (fd.valid() || errno != ENOENT)
            return fd;
    }
    return fd;
}

} // namespace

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
        SettleMade(made.get(), FolderStatus(above), mode);
    return 0;
}

OwnFileOpen OpenOwnFile(const QString &path, int flags)
{
    std::optional<FileInFolder> file;
    file.emplace(path);
    // O_NONBLOCK: a pipe put in the file's place must not hold the open.
    const int openFlags = (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool made = false;
    UniqueFd fd = openTellingMade(*file, openFlags, made);
    if (!fd.valid() && errno == ELOOP && file->isLink()) {
        // A link of the user's or of root's leads where its maker chose; one
        // of another user's on the way is not followed.
        const FollowedPath followed = FollowTrustedLinks(path);
        if (!followed.foreignLink.isEmpty())
            return refused(path, FileRefusal::Reason::Link, followed.linkOwner);
        file.emplace(followed.path);
        fd = openTellingMade(*file, openFlags, made);
    }
    struct stat folder {};
    struct stat info {};
    if (!fd.valid()) {
        const int error = errno;
        // Left a link by the walk: one that leads to nothing it could follow.
        if (error == ELOOP && file->isLink())
            return refused(path, FileRefusal::Reason::NotRegular);
        if (error == ENXIO || error == EISDIR)
            return refused(path, FileRefusal::Reason::NotRegular);
        // Another user's file that its owner keeps from us is theirs all the
        // same: the user learns why the program goes without it.
        if ((error == EACCES || error == EPERM) && file->folder.valid() && ::fstat(file->folder.get(), &folder) == 0
            && ::fstatat(file->folder.get(), file->name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && !MayUseIn(FolderStatus(folder), info))
            return refused(path, FileRefusal::Reason::OtherOwner, UserName(info.st_uid));
        return failed(error);
    }
    if (::fstat(fd.get(), &info) != 0 || ::fstat(file->folder.get(), &folder) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return refused(path, FileRefusal::Reason::NotRegular);
    const FolderStatus in(folder);
    if (!MayUseIn(in, info))
        return refused(path, FileRefusal::Reason::OtherOwner, UserName(info.st_uid));
    // A second name made by someone who may write the folder, for a file of
    // the user's, would have the writes go there too. Where no one but the
    // user and the folder's owner may write, it is a name of theirs (a backup).
    if (info.st_nlink > 1 && OthersMayWrite(in))
        return refused(path, FileRefusal::Reason::SecondName);
    if (::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return failed(errno);
    if ((flags & O_ACCMODE) != O_RDONLY && (flags & O_TRUNC) && ::ftruncate(fd.get(), 0) != 0)
        return failed(errno);
    if (made)
        SettleMade(fd.get(), in, S_IRUSR | S_IWUSR);
    else if ((flags & O_ACCMODE) != O_RDONLY && info.st_uid == ::geteuid())
        SettleOpened(fd.get(), in, info);
    OwnFileOpen result;
    result.fd = std::move(fd);
    return result;
}

namespace {

// The name `lookup` (getpwuid_r, getgrgid_r) finds for `id`, else the
// number. A group's entry lists its members, so it may need more room.
template<typename Entry, typename Id>
QString NameIn(Id id, int (*lookup)(Id, Entry *, char *, size_t, Entry **), char *Entry::*name)
{
    const std::optional<QString> found = AskUserDatabase([=]() -> std::optional<QString> {
        constexpr size_t kLargest = size_t(1) << 20;
        std::vector<char> buffer(4096);
        Entry entry {};
        Entry *result = nullptr;
        int error = 0;
        while ((error = lookup(id, &entry, buffer.data(), buffer.size(), &result)) == ERANGE && buffer.size() < kLargest)
            buffer.resize(buffer.size() * 2);
        if (error == 0 && result)
            return QString::fromLocal8Bit(result->*name);
        return std::nullopt;
    });
    return found.value_or(QString::number(id));
}

} // namespace

QString UserName(uid_t uid)
{
    return NameIn(uid, &::getpwuid_r, &passwd::pw_name);
}

QString GroupName(gid_t gid)
{
    return NameIn(gid, &::getgrgid_r, &group::gr_name);
}

} // namespace platform
