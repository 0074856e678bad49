#include "platform/core/FolderRule.h"

#include "platform/core/UserDatabase.h"

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;

// Users of the group database who are `group`'s: its members, and those
// whose own group it is. None when they cannot all be named.
std::optional<std::vector<uid_t>> usersOfGroup(gid_t group)
{
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group *found = nullptr;
    int error = 0;
    while ((error = ::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0)
        return std::nullopt;
    std::vector<uid_t> users;
    for (char **member = found ? found->gr_mem : nullptr; member && *member; ++member) {
        struct passwd user {};
        struct passwd *named = nullptr;
        char names[4096];
        if (::getpwnam_r(*member, &user, names, sizeof names, &named) != 0 || !named)
            return std::nullopt;
        users.push_back(named->pw_uid);
    }
    // The enumeration's place is one for the whole process, and so is the
    // lookup under way (AskUserDatabase).
    ::setpwent();
    struct passwd user {};
    struct passwd *next = nullptr;
    char names[4096];
    while (::getpwent_r(&user, names, sizeof names, &next) == 0 && next)
        if (next->pw_gid == group)
            users.push_back(next->pw_uid);
    ::endpwent();
    return users;
}

// Whether the group of `folder` has a user in it other than `first` and
// `second`; none when its users cannot all be named.
std::optional<bool> groupHasOthers(const FolderStatus &folder, uid_t first, uid_t second)
{
    const std::vector<uid_t> *users = folder.groupUsers();
    if (!users)
        return std::nullopt;
    return std::any_of(users->begin(), users->end(), [&](uid_t user) { return user != first && user != second; });
}

// Only its group, not every user, may write the folder.
bool onlyItsGroupWrites(const struct stat &folder)
{
    return (folder.st_mode & S_IWGRP) && !(folder.st_mode & S_IWOTH);
}

// As GroupSharesFolder; none when the group's users cannot all be named.
std::optional<bool> groupShares(const FolderStatus &folder)
{
    if (!onlyItsGroupWrites(folder.status()))
        return false;
    const uid_t forWhom = ::geteuid() == 0 ? folder.status().st_uid : ::geteuid();
    return groupHasOthers(folder, forWhom, forWhom);
}

} // namespace

const std::vector<uid_t> *FolderStatus::groupUsers() const
{
    if (!m_looked) {
        m_looked = true;
        m_users = AskUserDatabase([group = m_status.st_gid] { return usersOfGroup(group); });
    }
    return m_users ? &*m_users : nullptr;
}

bool OthersMayWrite(const FolderStatus &folder)
{
    const struct stat &status = folder.status();
    if (status.st_mode & S_IWOTH)
        return true;
    if (!(status.st_mode & S_IWGRP))
        return false;
    return groupHasOthers(folder, ::geteuid(), status.st_uid).value_or(true);
}

bool GroupSharesFolder(const FolderStatus &folder)
{
    return groupShares(folder).value_or(false);
}

bool MayUseIn(const FolderStatus &folder, const struct stat &file)
{
    const struct stat &status = folder.status();
    if (file.st_uid == ::geteuid() || file.st_uid == 0 || file.st_uid == status.st_uid)
        return true;
    if (!onlyItsGroupWrites(status) || (status.st_mode & S_ISVTX))
        return false;
    const std::vector<uid_t> *users = folder.groupUsers();
    return users && std::find(users->begin(), users->end(), file.st_uid) != users->end();
}

void SettleMade(int fd, const FolderStatus &folder, mode_t ownerMode)
{
    const struct stat &status = folder.status();
    if (::geteuid() == 0 && status.st_uid != 0)
        ::fchown(fd, status.st_uid, status.st_gid);
    if (!GroupSharesFolder(folder) || ::fchown(fd, uid_t(-1), status.st_gid) != 0)
        return;
    // A folder made in a set-group-ID folder keeps the bit, as mkdir gave it.
    struct stat made {};
    const mode_t kept = ::fstat(fd, &made) == 0 && S_ISDIR(made.st_mode) ? made.st_mode & S_ISGID : 0;
    ::fchmod(fd, kept | ownerMode | ((ownerMode & S_IRWXU) >> 3));
}

void SettleOpened(int fd, const FolderStatus &folder, const struct stat &file)
{
    const struct stat &status = folder.status();
    const mode_t had = file.st_mode & kGroupReadWrite;
    mode_t group = 0;
    if (onlyItsGroupWrites(status)) {
        const bool foldersGroup = file.st_gid == status.st_gid;
        // Asked only where the answer may change the file; unanswered, the
        // group's rights on it stay as they are.
        std::optional<bool> shares;
        if (!foldersGroup || had != kGroupReadWrite)
            shares = groupShares(folder);
        if (shares == true && (foldersGroup || ::fchown(fd, uid_t(-1), status.st_gid) == 0))
            group = kGroupReadWrite;
        else if (foldersGroup || !shares)
            group = had;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR | group);
}

void SettleReplacement(int fd, const FolderStatus &folder, const struct stat &old)
{
    const uid_t me = ::geteuid();
    const struct stat &status = folder.status();
    mode_t mode = old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    gid_t group = old.st_gid;
    if (GroupSharesFolder(folder)) {
        group = status.st_gid;
        mode |= kGroupReadWrite;
    } else if (me != 0 && old.st_uid != me) {
        // Its owner keeps it through its group, where the writer is in it.
        mode |= kGroupReadWrite;
    }
    // Every user's rights are kept only as the writer, root or the folder's
    // owner gave them: a member's file planted open to all must not open
    // what the writer saves over it.
    if (me != 0 && old.st_uid != me && old.st_uid != 0 && old.st_uid != status.st_uid)
        mode &= ~S_IRWXO;
    // A group the writer may not give has no rights on the file: the
    // writer's own would get those of another.
    if (::fchown(fd, me == 0 ? old.st_uid : uid_t(-1), group) != 0)
        mode &= ~S_IRWXG;
    ::fchmod(fd, mode);
}

} // namespace platform
