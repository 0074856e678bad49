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

// Whether the folder may hold something: it has an entry, or cannot be read.
bool holdsAnything(const QByteArray &path)
{
    DIR *folder = ::opendir(path.constData());
    if (!folder)
        return true;
    bool found = false;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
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
    if (::faccessat(AT_FDCWD, folderPath.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        right.who = RemovalRight::Who::FolderWriters;
        return right;
    }
    // A folder goes only once it is empty, and what it holds goes only for
    // whoever may write it.
    const QByteArray itself = QFile::encodeName(path);
    const bool keptFull = S_ISDIR(info.st_mode) && info.st_uid != user
                          && ::faccessat(AT_FDCWD, itself.constData(), W_OK | X_OK, AT_EACCESS) != 0
                          && holdsAnything(itself);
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
