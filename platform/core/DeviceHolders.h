#pragma once
// Whether another process has a device open, read from its open files in /proc.
#include <QString>

#include <optional>
#include <sys/types.h>

namespace platform {

// True when a process other than this one has `device` open (as itself or
// through a link to it). Processes whose files cannot be read are not seen.
bool openInAnotherProcess(const QString &device);

// Whether process `pid` has `device` open; nothing when its open files
// cannot be read (another user's process, to one who is not root, or one
// that /proc hides) although it lives.
std::optional<bool> processHoldsDevice(pid_t pid, const QString &device);

} // namespace platform
