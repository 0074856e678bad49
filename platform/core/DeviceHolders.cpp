#include "platform/core/DeviceHolders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <limits.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

struct DirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

bool isNumber(const char *name)
{
    if (!*name)
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// The links are read, never followed: a file behind one may be on a mount
// that does not answer. Nothing when the folder cannot be opened.
std::optional<bool> holds(const std::string &process, const std::string &target)
{
    const std::string folder = "/proc/" + process + "/fd";
    const Dir fds(::opendir(folder.c_str()));
    if (!fds)
        return std::nullopt;
    char link[PATH_MAX];
    while (const dirent *entry = ::readdir(fds.get())) {
        if (!isNumber(entry->d_name))
            continue;
        const ssize_t n = ::readlink((folder + '/' + entry->d_name).c_str(), link, sizeof link - 1);
        if (n > 0 && size_t(n) == target.size() && target.compare(0, target.size(), link, size_t(n)) == 0)
            return true;
    }
    return false;
}

} // namespace

bool openInAnotherProcess(const QString &device)
{
    const QString canonical = QFileInfo(device).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const std::string target = QFile::encodeName(canonical).toStdString();
    const std::string self = std::to_string(::getpid());
    const Dir processes(::opendir("/proc"));
    if (!processes)
        return false;
    while (const dirent *entry = ::readdir(processes.get()))
        if (isNumber(entry->d_name) && self != entry->d_name && holds(entry->d_name, target).value_or(false))
            return true;
    return false;
}

std::optional<bool> processHoldsDevice(pid_t pid, const QString &device)
{
    const QString canonical = QFileInfo(device).canonicalFilePath();
    if (canonical.isEmpty() || pid <= 0)
        return false;
    const std::optional<bool> held = holds(std::to_string(pid), QFile::encodeName(canonical).toStdString());
    // No folder is also what /proc mounted with hidepid shows of a process
    // that lives: only one that has ended holds nothing.
    if (!held && ::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    return held;
}

} // namespace platform
