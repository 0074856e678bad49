#include "platform/core/ProcessStart.h"

#include <algorithm>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {
namespace {

// A child is reaped by a thread that waits for that one pid only. A SIGCHLD
// handler or SIG_IGN would also reap the children of QProcess, which waits
// for its own; a double fork would need work between fork and exec that a
// threaded process may not do.
void reapWhenDone(pid_t pid, std::function<void(int)> ended = {})
{
    std::thread([pid, ended = std::move(ended)] {
        int status = 0;
        pid_t reaped;
        while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (ended)
            ended(reaped == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
}

class SpawnSettings
{
public:
    SpawnSettings()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings &) = delete;
    SpawnSettings &operator=(const SpawnSettings &) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

// The pidfd calls go through syscall(): this glibc declares its wrappers
// without C linkage for C++.
void ProcessHandle::Terminate() const
{
    if (m_fd.valid())
        ::syscall(SYS_pidfd_send_signal, m_fd.get(), SIGTERM, nullptr, 0);
}

bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder,
                   const QStringList &environment)
{
    return startWatched(program, arguments, workingFolder, environment, {}).started;
}

ProcessStart startWatched(const QString &program, const QStringList &arguments, const QString &workingFolder,
                          const QStringList &environment, std::function<void(int exitCode)> ended)
{
    if (program.isEmpty())
        return {false, ENOENT, {}};
    std::vector<std::string> strings;
    strings.push_back(program.toStdString());
    for (const QString &argument : arguments)
        strings.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    std::vector<std::string> entries;
    for (const QString &entry : environment)
        entries.push_back(entry.toStdString());
    std::vector<char *> envp;
    for (char **inherited = environ; *inherited; ++inherited) {
        const std::string_view name = std::string_view(*inherited).substr(0, std::string_view(*inherited).find('=') + 1);
        if (std::none_of(entries.begin(), entries.end(), [name](const std::string &e) { return e.starts_with(name); }))
            envp.push_back(*inherited);
    }
    for (std::string &entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    SpawnSettings settings;
    posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3);
    const std::string folder = workingFolder.toStdString();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&settings.actions, folder.c_str());

    // The child starts with the signal state of a fresh program, whatever
    // this process blocks or ignores.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&settings.attributes, &none);
    posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
    posix_spawnattr_setflags(&settings.attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv.data(), envp.data()))
        return {false, error, {}};
    // Taken before the reaper can free the number for another process.
    ProcessHandle process(int(::syscall(SYS_pidfd_open, pid, 0)));
    reapWhenDone(pid, std::move(ended));
    return {true, 0, std::move(process)};
}

} // namespace platform
