#include "tests/harness/PrivateSharedMemory.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace harness {

bool enterPrivateSharedMemory(std::string &whyNot)
{
    if (unshare(CLONE_NEWNS) != 0) {
        whyNot = std::string("a private /dev/shm needs a mount namespace: ") + std::strerror(errno);
        return false;
    }
    // Private first, so the new mount does not reach the machine's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
        whyNot = std::string("cannot mount a private /dev/shm: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace harness
