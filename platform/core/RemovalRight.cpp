#include "platform/core/RemovalRight.h"

#include "platform/core/OwnFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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
    if (!(folder.st_mode & S_ISVTX) || info.st_uid == user || folder.st_uid == user)
        return right;
    right.who = RemovalRight::Who::OwnersOrRoot;
    if (info.st_uid != 0)
        right.owner = UserName(info.st_uid);
    if (folder.st_uid != 0 && folder.st_uid != info.st_uid)
        right.folderOwner = UserName(folder.st_uid);
    return right;
}

} // namespace platform
