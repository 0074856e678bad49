#pragma once
// Opens a file of the user's own that lies where others may write too (the
// program's folder): a link in its place, a file of another user, a file
// with a second name or anything but a plain file is refused, never
// followed, emptied or written, so no one can turn the program's writes to
// a file of theirs or of anyone's, nor feed it lines of their own.
#include "platform/core/UniqueFd.h"

#include <QString>
#include <optional>
#include <sys/types.h>

namespace platform {

struct FileRefusal
{
    enum class Reason {
        Link,       // a symbolic link, or a file with another name beside this one
        OtherOwner, // a file of another user: `owner`
        NotRegular, // a folder, a pipe, a socket or a device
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
// close-on-exec. A new file is the owner's only, and one opened for writing
// is made so: the files kept beside the program name devices and events.
// O_TRUNC empties the file only once it is known to be the user's own.
OwnFileOpen OpenOwnFile(const QString &path, int flags);

// The name of the user `uid`, else the number.
QString UserName(uid_t uid);

} // namespace platform
