#pragma once
// Whether another process has a device open, read from its open files in /proc.
#include <QString>

namespace platform {

// True when a process other than this one has `device` open (as itself or
// through a link to it). Processes whose files cannot be read are not seen.
bool openInAnotherProcess(const QString &device);

} // namespace platform
