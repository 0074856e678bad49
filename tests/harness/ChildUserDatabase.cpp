/*
 * Gives a forked child a user database of its own: childUserDatabase returns a step that
 * bind-mounts two files over /etc/passwd and /etc/group in a fresh mount namespace, and
 * SilentUserDatabase runs that step with one FIFO standing for both files, then arms an alarm.
 */
#include "tests/harness/ChildUserDatabase.h"

#include "tests/harness/Process.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harness {

std::function<void()> childUserDatabase(const std::string &passwd, const std::string &group)
{
    return [=] {
        // Making "/" recursively private first keeps the bind mounts out of the mount namespace
        // the child came from; if any of the four calls fails, the child exits with status 2
        // before it runs anything else.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0
            || ::mount(group.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(2);
    };
}

SilentUserDatabase::SilentUserDatabase() : m_fifo(m_folder.file("silent"))
{
    if (::mkfifo(m_fifo.c_str(), 0644) != 0)
        throw PeerError("cannot make the FIFO " + m_fifo + ": " + std::strerror(errno));
}

std::function<void()> SilentUserDatabase::inChild() const
{
    const std::function<void()> silence = childUserDatabase(m_fifo, m_fifo);
    return [silence] {
        silence();
        ::alarm(20);
    };
}

} // namespace harness
