/*
 * Builds command lines that run a program as another user through setpriv, plus helpers that make
 * folders, files, FIFOs and links as uid 65534 with them. asUser only puts setpriv in front of
 * argv, and runCommand or runChecked then runs the result. runAsUser instead forks this process
 * and drops its ids in the child itself, passing the step's string back through a pipe. The
 * Planted* factories wrap such steps as deferred actions, each paired with the message start a
 * test expects.
 */
#include "tests/harness/OtherUser.h"

#include "tests/harness/TempDir.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace harness {

std::vector<std::string> asOtherUser(const std::vector<std::string> &argv)
{
    return asUser(kOtherUid, kOtherUid, {}, argv);
}

std::vector<std::string> asUser(uid_t user, gid_t group, const std::vector<gid_t> &groups,
                                const std::vector<std::string> &argv)
{
    // The groups become one flag; for example, {4, 27} gives "--groups=4,27". With no groups,
    // --clear-groups is used instead, so the child keeps none of the caller's groups.
    std::string supplementary;
    for (const gid_t g : groups)
        supplementary += (supplementary.empty() ? "--groups=" : ",") + std::to_string(g);
    std::vector<std::string> full = {"setpriv", "--reuid=" + std::to_string(user), "--regid=" + std::to_string(group),
                                     groups.empty() ? "--clear-groups" : supplementary, "--"};
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

void makeFolderAsOtherUser(const std::string &path)
{
    runChecked(asOtherUser({"/bin/mkdir", "-m", "0700", path}));
}

void makeFileAsOtherUser(const std::string &path)
{
    runChecked(asOtherUser({"/usr/bin/touch", path}));
}

std::string runAsUser(uid_t user, const std::vector<gid_t> &groups, const std::function<std::string()> &step,
                      const std::function<void()> &asRoot)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        throw PeerError("cannot make a pipe for a child as user " + std::to_string(user));
    const pid_t child = ::fork();
    if (child < 0)
        throw PeerError("cannot start a child as user " + std::to_string(user));
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(60);
        if (asRoot)
            asRoot();
        // Groups go first, then the gid, then the uid, because setgroups and setresgid are refused
        // once the uid is no longer root.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(user, user, user) != 0
            || ::setresuid(user, user, user) != 0)
            ::_exit(1);
        // The child exits 0 only when one write took every byte of the result; _exit skips the
        // exit handlers inherited from the parent.
        const std::string result = step();
        ::_exit(::write(channel[1], result.data(), result.size()) == ssize_t(result.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char bytes[256];
    // End of file comes only when the child has ended, because the parent closed its own copy of
    // the write end.
    for (ssize_t n; (n = ::read(channel[0], bytes, sizeof bytes)) > 0;)
        result.append(bytes, size_t(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw PeerError("the child as user " + std::to_string(user) + " failed (status " + std::to_string(status)
                        + "), having given \"" + result + "\"");
    return result;
}

void linkAsOtherUser(const std::string &target, const std::string &link)
{
    runChecked(asOtherUser({"/bin/ln", "-s", target, link}));
}

PlantedFile theirFile(const std::string &path, const std::string &bytes)
{
    // Written first, then given away: the other user may not write the folder.
    return {"their file",
            [=] {
                writeFileAtomically(path, bytes);
                if (::chown(path.c_str(), kOtherUid, kOtherUid) != 0)
                    throw PeerError("cannot give " + path + " to the other user");
            },
            path + " belongs to user nobody: the program does not use it"};
}

PlantedFile theirFifo(const std::string &path)
{
    return {"their FIFO", [=] { runChecked(asOtherUser({"mkfifo", path})); },
            path + " is not a plain file: the program does not use it"};
}

PlantedFile theirLink(const std::string &target, const std::string &path)
{
    return {"their link", [=] { linkAsOtherUser(target, path); }, path + " is a link: the program does not use it"};
}

} // namespace harness
