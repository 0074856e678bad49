#include "platform/core/RemovalRight.h"

#include "platform/core/OwnFile.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

// Whether the folder `name` in `at` holds something the user may not take
// out of it: anything, where the user may not write it (or read it); in a
// sticky one, another's entry unless the folder is the user's; and so on
// down its folders, reached by handle, as paths may grow beyond the longest
// one. Beyond a bound of entries looked at, it is taken to.
bool keepsSomething(int at, const char *name, uid_t user, int &budget)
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
    const bool mayWrite = ::faccessat(at, name, W_OK | X_OK, AT_EACCESS) == 0;
    bool kept = false;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        struct stat info {};
        kept = !mayWrite || --budget < 0 || ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
               || ((self.st_mode & S_ISVTX) && info.st_uid != user && self.st_uid != user)
               || (S_ISDIR(info.st_mode) && keepsSomething(fd, entry->d_name, user, budget));
        if (kept)
            break;
    }
    ::closedir(folder);
    return kept;
}

} // namespace

RemovalRight WhoMayRemove(const QString &path)
{
    RemovalRight right;
    const uid_t user = ::geteuid();
    struct stat info {};
    struct stat folder {};
    const QByteArray folderPath = QFile::encodeName(QFileInfo(path).absolutePath());
    if (user == 0 || ::lstat(QFile::encodeName(path).constData(), &info) != 0
        || ::stat(folderPath.constData(), &folder) != 0)
        return right;
    // The user's own folder the user closed, the user may open again.
    if (folder.st_uid != user && ::faccessat(AT_FDCWD, folderPath.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        right.who = RemovalRight::Who::FolderWriters;
        return right;
    }
    // A folder goes only once it is empty, and what it holds goes only for
    // whoever may write it.
    constexpr int kEntriesLookedAt = 4096;
    int budget = kEntriesLookedAt;
    const bool keptFull = S_ISDIR(info.st_mode) && info.st_uid != user
                          && keepsSomething(AT_FDCWD, QFile::encodeName(path).constData(), user, budget);
    if (!keptFull && (!(folder.st_mode & S_ISVTX) || info.st_uid == user || folder.st_uid == user))
        return right;
    right.who = RemovalRight::Who::OwnersOrRoot;
    if (info.st_uid != 0)
        right.owner = UserName(info.st_uid);
    if (keptFull)
        return right;
    if (folder.st_uid != 0 && folder.st_uid != info.st_uid)
        right.folderOwner = UserName(folder.st_uid);
    return right;
}

} // namespace platform
