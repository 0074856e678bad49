/*
 * Adds the users alice and bob and the group team by bind-mounting extended copies of /etc/passwd
 * and /etc/group over the originals, inside a private mount namespace. The destructor detaches the
 * mounts.
 */
#include "tests/harness/TeamUsers.h"

#include "tests/harness/Process.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

namespace harness {
namespace {

constexpr const char *kDatabases[] = {"/etc/passwd", "/etc/group"};

// Adds a newline when the file does not end with one, so the appended entries start on their own
// line.
std::string withLines(const std::string &file, const std::string &lines)
{
    std::string text = readFile(file);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text + lines;
}

} // namespace

TeamUsers::TeamUsers()
{
    const std::string alice = std::to_string(kAlice);
    const std::string bob = std::to_string(kBob);
    // The real databases are read here, before any mount replaces them.
    const std::string copies[] = {
        withLines(kDatabases[0], "alice:x:" + alice + ":" + alice + "::/nonexistent:/usr/sbin/nologin\n" + "bob:x:"
                                     + bob + ":" + bob + "::/nonexistent:/usr/sbin/nologin\n"),
        withLines(kDatabases[1], "alice:x:" + alice + ":\nbob:x:" + bob + ":\nteam:x:" + std::to_string(kTeam)
                                     + ":alice,bob\n"),
    };
    // MS_PRIVATE keeps the bind mounts below from spreading back to the host's mount namespace.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        throw PeerError(std::string("a user database of the test's own needs a mount namespace: ") + std::strerror(errno));
    for (int i = 0; i < 2; ++i) {
        const std::string copy = m_files.write(i == 0 ? "passwd" : "group", copies[i]);
        // 0644 lets programs running as other users read the copies.
        if (::chmod(copy.c_str(), 0644) != 0 || ::mount(copy.c_str(), kDatabases[i], nullptr, MS_BIND, nullptr) != 0)
            throw PeerError("cannot put " + copy + " in the place of " + kDatabases[i] + ": " + std::strerror(errno));
    }
}

TeamUsers::~TeamUsers()
{
    // MNT_DETACH unmounts even while a file is still open; errors are ignored.
    for (const char *database : kDatabases)
        ::umount2(database, MNT_DETACH);
}

} // namespace harness
