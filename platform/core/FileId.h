#pragma once
// The identity of a file, to tell whether what a path names is still the
// file it named before.
#include <sys/types.h>

namespace platform {

struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId &) const = default;
};

} // namespace platform
