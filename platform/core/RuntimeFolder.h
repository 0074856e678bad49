#pragma once
// The user's private folder for sockets and lock files that live only while
// programs run.
#include <QString>

namespace platform {

// $XDG_RUNTIME_DIR when set and absolute, else the private folder
// /tmp/velmora-<uid> (made 0700) as privateFolder gives it. Ends in "/".
// Empty, with the reason on standard error, when the fallback folder is not
// the user's own private folder: then another user could reach what is put
// there.
QString runtimeFolder();

// The folder at `path`, made 0700 when missing, as a path that reaches it
// through a descriptor held for the rest of the process: "/proc/self/fd/<n>/".
// Names under it stay in that folder whatever becomes of `path` later.
// Empty, with the reason on standard error, unless `path` itself (not a
// symbolic link) is a folder of this user with mode 0700.
QString privateFolder(const QString &path);

} // namespace platform
