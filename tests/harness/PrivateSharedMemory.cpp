/*
 * Gives the calling thread a new mount namespace, marks every mount in it private, then mounts a
 * fresh tmpfs over each folder. It stops at the first failure, with the step and errno's text in
 * whyNot.
 */
#include "tests/harness/PrivateSharedMemory.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace harness {

bool enterPrivateFolders(const std::vector<std::string> &folders, std::string &whyNot)
{
    if (unshare(CLONE_NEWNS) != 0) {
        whyNot = std::string("private system folders need a mount namespace: ") + std::strerror(errno);
        return false;
    }
    // Private first, so the new mounts do not reach the machine's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        whyNot = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    for (const std::string &folder : folders) {
        // nosuid and nodev keep the new folders from honouring setuid bits or device files;
        // mode=1777 opens them to every user with the sticky bit.
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
            whyNot = "cannot mount a private " + folder + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool enterPrivateSharedMemory(std::string &whyNot)
{
    return enterPrivateFolders({"/dev/shm"}, whyNot);
}

} // namespace harness
