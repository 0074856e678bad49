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

// Whether the folder holds something the user may not take out of it:
// anything, where the user may not write it (or read it); in a sticky one,
// another's entry unless the folder is the user's; and so on down its
// folders. Beyond a bound of entries looked at, it is taken to.
bool keepsSomething(const QByteArray &path, uid_t user, int &budget)
{
    struct stat self {};
    const bool mayWrite = ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    DIR *folder = ::opendir(path.constData());
    if (!folder || ::fstat(::dirfd(folder), &self) != 0) {
        if (folder)
            ::closedir(folder);
        return true;
    }
    bool kept = false;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        const QByteArray inside = path + '/' + entry->d_name;
        kept = !mayWrite || --budget < 0 || ::lstat(inside.constData(), &info) != 0
               || ((self.st_mode & S_ISVTX) && info.st_uid != user && self.st_uid != user)
               || (S_ISDIR(info.st_mode) && keepsSomething(inside, user, budget));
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
                          && keepsSomething(QFile::encodeName(path), user, budget);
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
