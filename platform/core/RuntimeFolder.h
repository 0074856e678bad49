#pragma once
// The user's private folder for sockets and lock files that live only while
// programs run.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Why a folder was not taken as a private folder of this user.
struct FolderRefusal
{
    enum class Reason {
        OtherOwner,   // `owner` made it
        OpenMode,     // its permission bits are `mode`, not 0700
        SymbolicLink,
        NotAFolder,
        SystemError,  // `error` says why it cannot be made or opened
    };
    QString path;
    Reason reason = Reason::SystemError;
    uint owner = 0;
    uint mode = 0;
    QString error;
};

// $XDG_RUNTIME_DIR when set and absolute, else the folder that
// runtimeFolderUnder gives for $TMPDIR (when absolute) or /tmp; chosen once
// per process. Ends in "/". Empty, with the reason on standard error, when
// no private folder of this user can be had.
QString runtimeFolder();

// "XDG_RUNTIME_DIR=<folder>" for a program this one starts, so that it
// meets this one in the same runtime folder without looking for it; empty
// when it inherits $XDG_RUNTIME_DIR or there is no runtime folder.
QStringList runtimeFolderEnvironment();

// The folder runtimeFolder() would not take, when it took another in its
// place or none: what a program tells its user.
struct RuntimeFolderRefusal
{
    FolderRefusal refused;
    QString used; // the folder taken instead; empty when none could be made
};
std::optional<RuntimeFolderRefusal> runtimeFolderRefusal();

// How the runtime folder is chosen under `top` when $XDG_RUNTIME_DIR is not
// set. The fixed `top`/velmora-<uid> can be made first by another user, so
// it is not the only choice: a folder `top`/velmora-<uid>-XXXXXX (random
// name) is taken instead. Every program of the user finds that folder the
// same way, by its name, and takes it only when it is this user's own 0700
// folder and no link; no other user can make one that passes.
//  1. the first such folder, by name, when one exists;
//  2. else `top`/velmora-<uid>, made 0700 when missing, when it is private;
//  3. else a new folder of the first kind, made 0700 with a random name.
struct RuntimeFolderChoice
{
    QString folder; // as privateFolder gives it; empty when none
    QString path;   // its real path, for other programs
    // The fixed folder when it exists and is not this user's private folder.
    std::optional<FolderRefusal> refused;
};
RuntimeFolderChoice runtimeFolderUnder(const QString &top);

// The folder at `path`, made 0700 when missing, as a path that reaches it
// through a descriptor held for the rest of the process: "/proc/self/fd/<n>/".
// Names under it stay in that folder whatever becomes of `path` later.
// Empty, with the reason on standard error and in `refusal` when given,
// unless `path` itself (not a symbolic link) is a folder of this user with
// mode 0700.
QString privateFolder(const QString &path, FolderRefusal *refusal = nullptr);

} // namespace platform
