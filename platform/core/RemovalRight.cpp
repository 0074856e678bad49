#include "platform/core/RemovalRight.h"

#include "platform/core/OwnFile.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kRead = S_IROTH, kWrite = S_IWOTH, kSearch = S_IXOTH;

// Whether a member of `group` who does not own the node open at `fd`,
// `node` its status, has `rights` (given as the others' bits) to it. Its
// mode alone tells only where no access list adds to it and it may be
// written at all; elsewhere no member is taken to.
bool groupHas(int fd, const struct stat &node, gid_t group, mode_t rights)
{
    struct statvfs mount {};
    if (::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) >= 0 || errno != ENODATA
        || ::fstatvfs(fd, &mount) != 0 || (mount.f_flag & ST_RDONLY))
        return false;
    // A member may be in a node's other group too, and is then judged by its bits.
    const mode_t groups = (node.st_mode & S_IRWXG) >> 3;
    const mode_t theirs = node.st_gid == group ? groups : groups & node.st_mode & S_IRWXO;
    return (theirs & rights) == rights;
}

// Whose right to take things out of folders a walk judges: the user's, as
// the kernel judges it, or that of any member of a group, by the modes.
struct Remover
{
    static Remover theUser(uid_t uid) { return {uid, {}}; }
    static Remover memberOf(gid_t group) { return {0, group}; }

    uid_t uid = 0;
    std::optional<gid_t> group;

    bool mayEmpty(int at, const char *name, int fd, const struct stat &folder) const
    {
        if (group)
            return groupHas(fd, folder, *group, kRead | kWrite | kSearch);
        return ::faccessat(at, name, W_OK | X_OK, AT_EACCESS) == 0;
    }

    // In a sticky folder: only the user's own entry, or any in the user's
    // folder. A member may own none of it.
    bool mayTake(const struct stat &folder, const struct stat &entry) const
    {
        return !(folder.st_mode & S_ISVTX) || (!group && (entry.st_uid == uid || folder.st_uid == uid));
    }
};

// Whether the folder `name` in `at` holds something `remover` may not take
// out of it: anything, where they may not write it (or read it); in a
// sticky one, what Remover::mayTake keeps; and so on down its folders,
// reached by handle, as paths may grow beyond the longest one. Beyond a
// bound of entries looked at, it is taken to.
bool keepsSomething(int at, const char *name, const Remover &remover, int &budget)
{
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
    struct stat self {};
    if (!folder || ::fstat(fd, &self) != 0) {
        if (folder)
            ::closedir(folder);
        else if (fd >= 0)
            ::close(fd);
        return true;
    }
    const bool mayEmpty = remover.mayEmpty(at, name, fd, self);
    bool kept = false;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        struct stat info {};
        kept = !mayEmpty || --budget < 0 || ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
               || !remover.mayTake(self, info)
               || (S_ISDIR(info.st_mode) && keepsSomething(fd, entry->d_name, remover, budget));
        if (kept)
            break;
    }
    ::closedir(folder);
    return kept;
}

constexpr int kEntriesLookedAt = 4096;

// Whether the members of the folder `name`'s group, `info` its status, may
// empty it and remove it from the folder `holderPath`, `holder` its status.
bool groupMayRemove(const char *name, const struct stat &info, const char *holderPath, const struct stat &holder)
{
    const UniqueFd holderFd(::open(holderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if ((holder.st_mode & S_ISVTX) || !holderFd.valid() || !groupHas(holderFd.get(), holder, info.st_gid, kWrite | kSearch))
        return false;
    int budget = kEntriesLookedAt;
    return !keepsSomething(AT_FDCWD, name, Remover::memberOf(info.st_gid), budget);
}

} // namespace

RemovalRight WhoMayRemove(const QString &path)
{
    RemovalRight right;
    const uid_t user = ::geteuid();
    struct stat info {};
    struct stat folder {};
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folderPath = QFile::encodeName(QFileInfo(path).absolutePath());
    if (user == 0 || ::lstat(name.constData(), &info) != 0 || ::stat(folderPath.constData(), &folder) != 0)
        return right;
    // The user's own folder the user closed, the user may open again.
    if (folder.st_uid != user && ::faccessat(AT_FDCWD, folderPath.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        right.who = RemovalRight::Who::FolderWriters;
        return right;
    }
    // A folder goes only once it is empty, and what it holds goes only for
    // whoever may write it.
    int budget = kEntriesLookedAt;
    const bool keptFull = S_ISDIR(info.st_mode) && info.st_uid != user
                          && keepsSomething(AT_FDCWD, name.constData(), Remover::theUser(user), budget);
    if (!keptFull && (!(folder.st_mode & S_ISVTX) || info.st_uid == user || folder.st_uid == user))
        return right;
    right.who = RemovalRight::Who::OwnersOrRoot;
    if (info.st_uid != 0)
        right.owner = UserName(info.st_uid);
    if (keptFull) {
        if (groupMayRemove(name.constData(), info, folderPath.constData(), folder))
            right.group = GroupName(info.st_gid);
        return right;
    }
    if (folder.st_uid != 0 && folder.st_uid != info.st_uid)
        right.folderOwner = UserName(folder.st_uid);
    return right;
}

} // namespace platform
