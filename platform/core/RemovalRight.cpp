#include "platform/core/RemovalRight.h"

#include "platform/core/OwnFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kRead = S_IROTH, kWrite = S_IWOTH, kSearch = S_IXOTH;

// What a walk needs of a node: whose it is, its mode, and whether the file
// system's attributes keep it and what it holds (immutable, append-only),
// which no mode tells.
struct Node
{
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    bool pinned = false;
};

// statx(2) of `name` in `at`, as fstatat(2) with `flags` would find it.
std::optional<Node> nodeAt(int at, const char *name, int flags)
{
    struct statx found {};
    if (::statx(at, name, flags, STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID, &found) != 0)
        return std::nullopt;
    constexpr __u64 kPinning = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    return Node{found.stx_mode, found.stx_uid, found.stx_gid, (found.stx_attributes & found.stx_attributes_mask & kPinning) != 0};
}

// Whether getxattr(2)'s `result` for a node's access list tells of one, or
// of none it could read: either way the mode does not tell who may what.
bool accessListOrUnknown(ssize_t result)
{
    return result >= 0 || errno != ENODATA;
}

// The rights, as the others' bits, that the mode of `node` gives a member
// of `group` who does not own it; none where `accessList` adds to the mode.
mode_t memberRights(const Node &node, gid_t group, bool accessList)
{
    if (accessList)
        return 0;
    // A member may be in a node's other group too, and is then judged by its bits.
    const mode_t groups = (node.mode & S_IRWXG) >> 3;
    return node.gid == group ? groups : groups & node.mode & S_IRWXO;
}

// Whether a member of `group` has `rights` to the node open at `fd`, `node`
// its status; on a read-only mount no member is taken to.
bool groupHas(int fd, const Node &node, gid_t group, mode_t rights)
{
    struct statvfs mount {};
    if (::fstatvfs(fd, &mount) != 0 || (mount.f_flag & ST_RDONLY))
        return false;
    const bool accessList = accessListOrUnknown(::fgetxattr(fd, "system.posix_acl_access", nullptr, 0));
    return (memberRights(node, group, accessList) & rights) == rights;
}

// Whether a member of `group` may search every folder above the folder
// `folderPath`, from "/" down, by the real path. The user may only search
// some of them, so they are looked at by path, not opened.
bool membersReach(const char *folderPath, gid_t group)
{
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folderPath, nullptr), &std::free);
    if (!real)
        return false;
    const std::string folder(real.get());
    for (size_t end = 1; end < folder.size(); end = folder.find('/', end + 1)) {
        const std::string above = folder.substr(0, end);
        const std::optional<Node> node = nodeAt(AT_FDCWD, above.c_str(), 0);
        const bool accessList = accessListOrUnknown(::getxattr(above.c_str(), "system.posix_acl_access", nullptr, 0));
        if (!node || !(memberRights(*node, group, accessList) & kSearch))
            return false;
    }
    return true;
}

// Whose right to take things out of folders a walk judges: the user's, as
// the kernel judges it, or that of any member of a group, by the modes.
struct Remover
{
    static Remover theUser(uid_t uid) { return {uid, {}}; }
    static Remover memberOf(gid_t group) { return {0, group}; }

    uid_t uid = 0;
    std::optional<gid_t> group;

    bool mayEmpty(int at, const char *name, int fd, const Node &folder) const
    {
        if (group)
            return groupHas(fd, folder, *group, kRead | kWrite | kSearch);
        return ::faccessat(at, name, W_OK | X_OK, AT_EACCESS) == 0;
    }

    // In a sticky folder: only the user's own entry, or any in the user's
    // folder. A member may own none of it.
    bool mayTake(const Node &folder, const Node &entry) const
    {
        return !(folder.mode & S_ISVTX) || (!group && (entry.uid == uid || folder.uid == uid));
    }
};

// What a folder holds that a remover may not take out of it: nothing;
// something they are kept from; or something its attributes pin, which
// only root, clearing them, takes out.
enum class Kept { Nothing, Something, ForRoot };

// What the folder `name` in `at` holds that `remover` may not take out of
// it: anything, where it is immutable or append-only (for root alone), or
// where they may not write it (or read it); in a sticky one, what
// Remover::mayTake keeps; such an entry (for root alone); and so on down
// its folders, reached by handle, as paths may grow beyond the longest
// one. It stops at the first thing kept: below, a server mounted there may
// never answer. Beyond a bound of entries looked at, something is taken to
// be kept.
Kept keepsSomething(int at, const char *name, const Remover &remover, int &budget)
{
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
    const std::optional<Node> self = folder ? nodeAt(fd, "", AT_EMPTY_PATH) : std::nullopt;
    if (!self) {
        if (folder)
            ::closedir(folder);
        else if (fd >= 0)
            ::close(fd);
        return Kept::Something;
    }
    const bool mayEmpty = remover.mayEmpty(at, name, fd, *self);
    Kept kept = Kept::Nothing;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        std::optional<Node> info;
        if (self->pinned)
            kept = Kept::ForRoot;
        else if (!mayEmpty || --budget < 0 || !(info = nodeAt(fd, entry->d_name, AT_SYMLINK_NOFOLLOW)))
            kept = Kept::Something;
        else if (info->pinned)
            kept = Kept::ForRoot;
        else if (!remover.mayTake(*self, *info))
            kept = Kept::Something;
        else if (S_ISDIR(info->mode))
            kept = keepsSomething(fd, entry->d_name, remover, budget);
        if (kept != Kept::Nothing)
            break;
    }
    ::closedir(folder);
    return kept;
}

constexpr int kEntriesLookedAt = 4096;

// Whether the members of the folder `name`'s group, `info` its status, may
// reach the folder `holderPath` that holds it, empty the first and remove
// it from the second.
bool groupMayRemove(const char *name, const struct stat &info, const char *holderPath)
{
    const UniqueFd holderFd(::open(holderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::optional<Node> holder = holderFd.valid() ? nodeAt(holderFd.get(), "", AT_EMPTY_PATH) : std::nullopt;
    if (!holder || (holder->mode & S_ISVTX)
        || !groupHas(holderFd.get(), *holder, info.st_gid, kWrite | kSearch) || !membersReach(holderPath, info.st_gid))
        return false;
    int budget = kEntriesLookedAt;
    return keepsSomething(AT_FDCWD, name, Remover::memberOf(info.st_gid), budget) == Kept::Nothing;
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
    const Kept kept = S_ISDIR(info.st_mode) && info.st_uid != user
                          ? keepsSomething(AT_FDCWD, name.constData(), Remover::theUser(user), budget)
                          : Kept::Nothing;
    const bool keptFull = kept != Kept::Nothing;
    // Immutable or append-only, it or its folder keeps it for root alone.
    const std::optional<Node> self = nodeAt(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW);
    const std::optional<Node> holder = nodeAt(AT_FDCWD, folderPath.constData(), 0);
    if (kept == Kept::ForRoot || (self && self->pinned) || (holder && holder->pinned)) {
        right.who = RemovalRight::Who::OwnersOrRoot;
        return right;
    }
    if (!keptFull && (!(folder.st_mode & S_ISVTX) || info.st_uid == user || folder.st_uid == user))
        return right;
    right.who = RemovalRight::Who::OwnersOrRoot;
    if (info.st_uid != 0)
        right.owner = UserName(info.st_uid);
    if (keptFull) {
        if (groupMayRemove(name.constData(), info, folderPath.constData()))
            right.group = GroupName(info.st_gid);
        return right;
    }
    if (folder.st_uid != 0 && folder.st_uid != info.st_uid)
        right.folderOwner = UserName(folder.st_uid);
    return right;
}

} // namespace platform
