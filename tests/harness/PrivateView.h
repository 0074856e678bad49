#pragma once
// What a child about to drop root sees of the machine, changed in a mount
// namespace of its own so that nothing else sees it: /proc mounted as a
// hardened system mounts it, a group database with one more member. Meant
// for the `asRoot` step of runAsUser; a child that cannot have the view
// ends (status 2).
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"

#include <algorithm>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harness {

// The child's own mount namespace, where the changes below stay.
inline void ownMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        ::_exit(2);
}

// /proc as mounted hidepid=2: other users' processes, and setuid ones, are
// not there, though kill() finds them alive.
inline void hideOtherUsersProcesses()
{
    if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0)
        ::_exit(2);
}

// `file` as the group database.
inline void useGroupFile(const std::string &file)
{
    if (::mount(file.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
        ::_exit(2);
}

// A copy of /etc/group, written to `path` and readable by all, where `user`
// is also a member of `group`.
inline std::string groupFileWithMember(const std::string &path, const std::string &group, const std::string &user)
{
    std::string groups = readFile("/etc/group");
    const std::string line = "\n" + group + ":x:";
    const size_t at = groups.find(line);
    if (at == std::string::npos)
        throw PeerError("no group " + group + " in /etc/group");
    const size_t end = std::min(groups.find('\n', at + 1), groups.size());
    groups.insert(end, groups[end - 1] == ':' ? user : "," + user);
    writeFileAtomically(path, groups);
    if (::chmod(path.c_str(), 0644) != 0)
        throw PeerError("cannot open " + path + " to all");
    return path;
}

} // namespace harness
