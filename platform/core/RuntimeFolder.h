#pragma once
// The user's private folder for sockets and lock files that live only while
// programs run.
#include <QString>

namespace platform {

// $XDG_RUNTIME_DIR when set and absolute, else /tmp/velmora-<uid>/ (made
// 0700). Ends in "/". Empty, with the reason on standard error, when the
// fallback folder exists but is not the user's own private folder: then
// another user could reach what is put there.
QString runtimeFolder();

} // namespace platform
