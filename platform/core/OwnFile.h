#pragma once
// Opens a file kept beside the program, where others than the user may
// write too: a link another user made in its place, a file of a user who
// could not have put it there of right, a second name of a file where
// others may make one, or anything but a plain file is refused, never
// followed, emptied or written, so no one can turn the program's writes to
// a file of theirs or of anyone's, nor feed it texts of their own.
#include "platform/core/UniqueFd.h"

#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

struct FileRefusal
{
    enum class Reason {
        Link,       // a symbolic link of another user: `owner`
        OtherOwner, // a file of another user's that MayUseIn does not allow: `owner`
        NotRegular, // a folder, a pipe, a socket or a device
        SecondName, // a file with another name too, in a folder others may write
    };
    Reason reason = Reason::Link;
    QString path;
    QString owner;
};

struct OwnFileOpen
{
    UniqueFd fd;                        // open when the file could be used
    int error = 0;                      // errno when it could not be used; EPERM when refused
    std::optional<FileRefusal> refusal; // when it was there but refused
};

// Opens `path` with the access and creation flags of open(2) (O_RDONLY,
// O_WRONLY or O_RDWR; O_CREAT, O_APPEND, O_TRUNC); the descriptor is
// close-on-exec and the open never waits (a pipe in the file's place).
//
// The file's folder is held first and the file opened in it, so that whose
// file it is, who else may write there and whom a new file is given to are
// decided on the folder it lies in (FolderRule), never on its path walked
// again. Used: a plain file that MayUseIn allows, reached through no link
// but the user's own or root's. A file with a second name is used only where
// no one but the user and the folder's owner may write the folder
// (OthersMayWrite).
//
// A new file is made as SettleMade says (0600), and one of the user's
// opened for writing as SettleOpened says: the files kept beside the
// program name devices and events. O_TRUNC empties the file only once it
// is known to be usable.
OwnFileOpen OpenOwnFile(const QString &path, int flags);

// mkdirat(2), the folder made settled as SettleMade says.
int MakeFolderIn(int folder, const QByteArray &name, mode_t mode);

// The name of the user `uid`, else (none, or none in time: AskUserDatabase)
// the number.
QString UserName(uid_t uid);

// The name of the group `gid`, as UserName names a user.
QString GroupName(gid_t gid);

} // namespace platform
