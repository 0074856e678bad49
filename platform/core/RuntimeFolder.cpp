/*
 * Picks and holds a private per-user folder for runtime files. openPrivate judges a path with
 * lstat, opens it without following links, and judges it again through the descriptor; hold keeps
 * a descriptor and hands out /proc/self/fd paths through it. runtimeFolderUnder tries existing
 * prefixed folders, then a fixed name, then a mkdtemp one; processChoice makes that choice once
 * per temporary top when $XDG_RUNTIME_DIR is not absolute, and the public functions read it.
 */
#include "platform/core/RuntimeFolder.h"

#include "platform/core/Trace.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Device and inode let hold recognise a new descriptor of the folder already held; fd -1 means
// none is held yet.
struct HeldFolder {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

QString throughDescriptor(int fd)
{
    // Paths built on this reach the folder through the open descriptor, so a rename or swap at the
    // original path does not change where they lead; the trailing "/" lets callers append a name.
    return QStringLiteral("/proc/self/fd/%1/").arg(fd);
}

// A trailing "/" would make an open follow a link after all.
QString withoutTrailingSlash(QString path)
{
    // Stops at one character, so "/" stays "/"; "/tmp//" becomes "/tmp".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

FolderRefusal systemError(const QString &path)
{
    // Reads errno, so it must run right after the call that failed.
    return {path, FolderRefusal::Reason::SystemError, 0, 0, QString::fromLocal8Bit(std::strerror(errno))};
}

std::optional<FolderRefusal> examine(const QString &path, const struct stat &info)
{
    using Reason = FolderRefusal::Reason;
    if (S_ISLNK(info.st_mode))
        return FolderRefusal{path, Reason::SymbolicLink, 0, 0, {}};
    if (!S_ISDIR(info.st_mode))
        return FolderRefusal{path, Reason::NotAFolder, 0, 0, {}};
    // The real user id is compared, the same id runtimeFolderUnder puts in its folder names.
    if (info.st_uid != ::getuid())
        return FolderRefusal{path, Reason::OtherOwner, uint(info.st_uid), 0, {}};
    // Only the permission bits must be 0700; the refusal records all 07777 bits, so 0755 is
    // refused and shown as such.
    if ((info.st_mode & 0777) != 0700)
        return FolderRefusal{path, Reason::OpenMode, 0, uint(info.st_mode & 07777), {}};
    return std::nullopt;
}

// A descriptor of the folder at `path` when it is this user's private
// folder; -1 with the reason in `refusal` when not.
int openPrivate(const QString &path, bool make, FolderRefusal &refusal)
{
    const QByteArray encoded = QFile::encodeName(path);
    // An existing entry is not an error here: the checks below judge whatever is there.
    if (make && ::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        refusal = systemError(path);
        return -1;
    }
    // Looked at first, so a folder we may not open still says whose it is.
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0) {
        refusal = systemError(path);
        return -1;
    }
    if (const std::optional<FolderRefusal> why = examine(path, info)) {
        refusal = *why;
        return -1;
    }
    // The path itself: a symbolic link there, or a later swap, never leads elsewhere.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        refusal = systemError(path);
        return -1;
    }
    // Judged again through the descriptor, so the folder used is the one opened, not whatever was
    // at the path when lstat ran.
    if (::fstat(fd, &info) != 0) {
        refusal = systemError(path);
        ::close(fd);
        return -1;
    }
    if (const std::optional<FolderRefusal> why = examine(path, info)) {
        refusal = *why;
        ::close(fd);
        return -1;
    }
    return fd;
}

// One descriptor per folder; one that was handed out is never closed, as
// paths through it may still be in use.
QString hold(int fd)
{
    struct stat info {};
    ::fstat(fd, &info);
    static std::mutex mutex;
    static HeldFolder held;
    std::lock_guard lock(mutex);
    // The same folder already held: the new descriptor is closed and the held one's path returned,
    // so every caller gets one path; another folder replaces the held one.
    if (held.fd >= 0 && held.device == info.st_dev && held.inode == info.st_ino) {
        ::close(fd);
        return throughDescriptor(held.fd);
    }
    held = {fd, info.st_dev, info.st_ino};
    return throughDescriptor(fd);
}

QString describe(const FolderRefusal &refusal)
{
    switch (refusal.reason) {
    case FolderRefusal::Reason::OtherOwner:
        return QStringLiteral("%1 belongs to user %2").arg(refusal.path).arg(refusal.owner);
    case FolderRefusal::Reason::OpenMode:
        // The mode is printed in octal, padded to four digits, e.g. 0755.
        return QStringLiteral("%1 has mode %2, not 0700").arg(refusal.path).arg(refusal.mode, 4, 8, QChar(u'0'));
    case FolderRefusal::Reason::SymbolicLink:
        return QStringLiteral("%1 is a symbolic link").arg(refusal.path);
    case FolderRefusal::Reason::NotAFolder:
        return QStringLiteral("%1 is not a folder").arg(refusal.path);
    case FolderRefusal::Reason::SystemError:
        break;
    }
    return QStringLiteral("%1 cannot be used: %2").arg(refusal.path, refusal.error);
}

// The names under `top` that begin with `prefix`, in order.
std::vector<QString> namesUnder(const QString &top, const QString &prefix)
{
    std::vector<QString> names;
    DIR *folder = ::opendir(QFile::encodeName(top).constData());
    if (!folder)
        return names;
    while (const dirent *entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(prefix))
            names.push_back(name);
    }
    ::closedir(folder);
    // Sorted so every process of the user tries the candidates in one order and meets in the same
    // folder.
    std::sort(names.begin(), names.end());
    return names;
}

// The choice for the process's $TMPDIR, or null while $XDG_RUNTIME_DIR decides.
const RuntimeFolderChoice *processChoice()
{
    // An absolute $XDG_RUNTIME_DIR is used as it stands, with no choice made.
    if (qEnvironmentVariable("XDG_RUNTIME_DIR").startsWith(u'/'))
        return nullptr;
    const QString tmp = qEnvironmentVariable("TMPDIR");
    // An unset or relative $TMPDIR falls back to /tmp.
    const QString top = tmp.startsWith(u'/') ? withoutTrailingSlash(tmp) : QStringLiteral("/tmp");
    // Chosen once: every part of the program must meet in the same folder.
    static std::mutex mutex;
    static std::map<QString, RuntimeFolderChoice> chosen;
    std::lock_guard lock(mutex);
    // Keyed by the top, so a changed $TMPDIR gets its own choice; map entries do not move, so the
    // pointer returned stays valid.
    auto found = chosen.find(top);
    if (found == chosen.end())
        found = chosen.emplace(top, runtimeFolderUnder(top)).first;
    return &found->second;
}

} // namespace

QString privateFolder(const QString &path, FolderRefusal *refusal)
{
    FolderRefusal why;
    const int fd = openPrivate(withoutTrailingSlash(path), true, why);
    if (fd < 0) {
        report(lcRuntime, describe(why) + QStringLiteral("; not used"));
        if (refusal)
            *refusal = why;
        return {};
    }
    return hold(fd);
}

RuntimeFolderChoice runtimeFolderUnder(const QString &top)
{
    const QString uid = QString::number(::getuid());
    const QString fixed = top + QStringLiteral("/velmora-") + uid;
    const QString prefix = QStringLiteral("velmora-%1-").arg(uid);
    RuntimeFolderChoice choice;
    struct stat info {};
    // A missing fixed folder leaves no refusal and may be made below; one there that examine
    // rejects is recorded and not made again.
    if (::lstat(QFile::encodeName(fixed).constData(), &info) == 0)
        choice.refused = examine(fixed, info);

    // Also records the real path for runtimeFolderEnvironment, and reports why the fixed name was
    // passed over when another folder is used.
    const auto take = [&choice](int fd, const QString &path) {
        choice.folder = hold(fd);
        choice.path = path;
        if (choice.refused)
            report(lcRuntime, describe(*choice.refused) + QStringLiteral("; %1 is used instead").arg(path));
        return choice;
    };
    // Whoever made it, another program of the user already meets others there.
    for (const QString &name : namesUnder(top, prefix)) {
        FolderRefusal notOurs;
        // A candidate that is not this user's private folder is skipped without a report.
        if (const int fd = openPrivate(top + u'/' + name, false, notOurs); fd >= 0)
            return take(fd, top + u'/' + name);
    }
    if (!choice.refused) {
        FolderRefusal why;
        if (const int fd = openPrivate(fixed, true, why); fd >= 0)
            return take(fd, fixed);
        choice.refused = why;
    }
    // mkdtemp replaces the X's with a unique suffix and makes the folder with mode 0700.
    QByteArray made = QFile::encodeName(top + u'/' + prefix + QStringLiteral("XXXXXX"));
    if (::mkdtemp(made.data())) {
        FolderRefusal why;
        if (const int fd = openPrivate(QFile::decodeName(made), false, why); fd >= 0)
            return take(fd, QFile::decodeName(made));
        report(lcRuntime, describe(why) + QStringLiteral("; not used"));
    }
    // Reached only with a refusal set, from the lstat check or from the attempt to make the fixed
    // folder; folder and path stay empty.
    report(lcRuntime, describe(*choice.refused) + QStringLiteral("; no private folder can be made in its place"));
    return choice;
}

QString runtimeFolder()
{
    if (const RuntimeFolderChoice *choice = processChoice())
        return choice->folder;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A trailing "/" is added to match the paths hold gives, so callers append names the same way.
    return xdg.endsWith(u'/') ? xdg : xdg + u'/';
}

QStringList runtimeFolderEnvironment()
{
    const RuntimeFolderChoice *choice = processChoice();
    // Empty when $XDG_RUNTIME_DIR decides or no folder could be made; the real path is passed, not
    // the /proc one, which names a descriptor of this process only.
    if (!choice || choice->path.isEmpty())
        return {};
    return {QStringLiteral("XDG_RUNTIME_DIR=") + choice->path};
}

std::optional<RuntimeFolderRefusal> runtimeFolderRefusal()
{
    const RuntimeFolderChoice *choice = processChoice();
    if (!choice || !choice->refused)
        return std::nullopt;
    // Given even when another folder was used, together with that folder's path.
    return RuntimeFolderRefusal{*choice->refused, choice->path};
}

} // namespace platform
