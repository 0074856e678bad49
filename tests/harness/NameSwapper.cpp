/*
 * Forks a child that drops to the given user and swaps two names with renameat2 RENAME_EXCHANGE in
 * an endless loop; the destructor kills and reaps it.
 */
#include "tests/harness/NameSwapper.h"

#include "tests/harness/Process.h"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace harness {

NameSwapper::NameSwapper(uid_t user, const std::string &first, const std::string &second)
{
    m_pid = ::fork();
    if (m_pid < 0)
        throw PeerError("cannot start trading " + first + " and " + second);
    if (m_pid == 0) {
        // Only system calls from here: the test's other threads are gone.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Supplementary groups are dropped and the gid is set while still privileged; after
        // setresuid the process could no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(1);
        for (;;)
            ::syscall(SYS_renameat2, AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE);
    }
}

NameSwapper::~NameSwapper()
{
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

} // namespace harness
