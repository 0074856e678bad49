#pragma once
// Files read whole that must be plain files on a disk: a pipe or a device
// in their place (a link to /dev/zero, a FIFO) is never read, so nothing
// waits on it or fills memory from it; and the identity of a file, to tell
// whether the file at a path is still the one read or written.
#include "platform/core/FileId.h"
#include "platform/core/HeldFolder.h"
#include "platform/core/OwnFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

struct RegularFileRead
{
    enum class Outcome {
        Read,
        Unreadable, // missing, a folder, no right to read, a read error: `error`
        NotRegular, // a pipe, a socket or a device
        TooLarge,   // more than the limit
        Refused,    // not a file to take from beside the program: `refusal`
    };
    Outcome outcome = Outcome::Unreadable;
    QByteArray bytes;
    FileId id;     // of the file read
    int error = 0; // errno when Unreadable
    std::optional<FileRefusal> refusal;
};

// Whose files a read takes.
enum class FileTrust {
    Chosen,        // a file the user named: any, a link followed
    BesideProgram, // one the program finds beside itself: only as OpenOwnFile uses it
};

// Reads `path` when it is a regular file of at most `limit` bytes.
RegularFileRead ReadRegularFile(const QString &path, qint64 limit, FileTrust trust = FileTrust::Chosen);

// `path` with its links followed, but only links of the user's own or of
// root's (the system's): another user's link may lead to a file of
// anyone's, wherever it lies. A part that does not exist is kept as it stands.
struct FollowedPath
{
    QString path;        // absolute; no link left in it, unless a link could not be read
    QString foreignLink; // the first link of another user's met, which was not followed
    QString linkOwner;   // that link's owner
};
FollowedPath FollowTrustedLinks(const QString &path);

// A folder the program keeps things in beside itself, under the rule that
// OpenOwnFile keeps for files: one MayUseIn allows in the folder that
// holds it, reached through no link but the user's own or root's. Held, so that what is made in it stays in it whatever its path
// comes to name. Made first (mode 0700) when `create` and missing.
struct OwnFolderOpen
{
    HeldFolder folder;                  // held when it could be used
    int error = 0;                      // errno when it could not be used; EPERM when refused
    std::optional<FileRefusal> refusal; // when it was there but refused: the link met, or the folder
};
OwnFolderOpen OpenOwnFolder(const QString &path, bool create);

// The file at `path`, a link followed; none when nothing is there.
std::optional<FileId> FileIdOf(const QString &path);

// Where a save to a path goes, worked out once so that the question before
// it and the write name the same file, whatever is changed meanwhile: the
// file's folder is held from here to the save's rename.
struct SaveTarget
{
    enum class Outcome {
        Ready,
        // A link on the way that another user owns (not root): not
        // followed, for it may lead to a file of anyone's.
        ForeignLink,
    };
    Outcome outcome = Outcome::Ready;
    // Ready: the file a save replaces or makes: the regular file that links
    // lead to, or the file not made yet they lead to in a folder that is
    // there, else the last link itself; no link left in it.
    QString file;
    // ForeignLink: the link not followed and the name of its owner.
    QString link;
    QString linkOwner;
    // Ready: the file's folder, held, and the file's name in it.
    HeldFolder folder;
    QByteArray name;

    // Ready: the first folder on the way to the file that lets other users
    // rename and replace what is in it (every user may write it and it
    // lacks the sticky bit, or another user than root owns it), so that
    // another program can move the file or a folder above it while it is
    // saved; empty when there is none.
    QString openFolder() const;
};

SaveTarget ResolveSaveTarget(const QString &path);

} // namespace platform
