#include "platform/core/UucpLock.h"

#include "platform/core/DeviceHolders.h"
#include "platform/core/NodeAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// What lay at a lock's path when it was read.
struct LockFile
{
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    uid_t owner = uid_t(-1);  // read with `pid`
    pid_t pid = -1;           // the process it names; -1 when none
};

// A process as /proc/<pid>/status, which every user may read unless /proc
// hides other users' processes, gives it.
struct ProcessIdentity
{
    pid_t process = -1;        // its thread group: a thread id gives its process
    std::vector<uid_t> users;  // real, effective, saved and file-system user
    std::vector<gid_t> groups; // its groups of every kind, supplementary too
};

// /var/lock is a link to /run/lock on Debian; both are read when they differ.
QStringList lockFolders()
{
    const QString chosen = qEnvironmentVariable("VELMORA_LOCK_DIR");
    if (!chosen.isEmpty())
        return {chosen};
    QStringList folders;
    for (const char *folder : {"/run/lock", "/var/lock"}) {
        const QString canonical = QFileInfo(QString::fromLatin1(folder)).canonicalFilePath();
        if (!canonical.isEmpty() && !folders.contains(canonical))
            folders << canonical;
    }
    return folders;
}

QString deviceNode(const QString &device)
{
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

QString lockNameOfNode(const QString &node)
{
    QString name = node;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

// Ten ASCII digits (HDB, some programs add words after them) or, from old
// programs, a binary int. -1 when the bytes name no process. A binary pid is
// below 2^22, so its four bytes always hold a zero, which text never does:
// read as text, the bytes of pid 2610 would be "2\n".
pid_t pidOf(const QByteArray &bytes)
{
    if (bytes.size() == qsizetype(sizeof(int)) && bytes.contains('\0')) {
        int binary = 0;
        std::memcpy(&binary, bytes.constData(), sizeof binary);
        return binary > 0 ? pid_t(binary) : -1;
    }
    qsizetype at = 0;
    while (at < bytes.size() && bytes[at] == ' ')
        ++at;
    const qsizetype digits = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
        ++at;
    if (at > digits && (at == bytes.size() || QChar::isSpace(uchar(bytes[at])))) {
        bool ok = false;
        const qlonglong pid = bytes.mid(digits, at - digits).toLongLong(&ok);
        return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : -1;
    }
    return -1;
}

// The folder is writable by every user, so what lies there is read only
// when it is a plain file, without following a link or waiting for a FIFO's
// writer, and only its first bytes.
LockFile readLock(const QString &path)
{
    LockFile lock;
    const QByteArray name = QFile::encodeName(path);
    struct stat found{};
    if (::lstat(name.constData(), &found) != 0)
        return lock;
    lock.exists = true;
    lock.dev = found.st_dev;
    lock.ino = found.st_ino;
    if (!S_ISREG(found.st_mode))
        return lock;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return lock;
    struct stat opened{};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == lock.dev && opened.st_ino == lock.ino) {
        lock.owner = opened.st_uid;
        char bytes[32];
        ssize_t n;
        do
            n = ::read(fd, bytes, sizeof bytes);
        while (n < 0 && errno == EINTR);
        if (n > 0)
            lock.pid = pidOf(QByteArray(bytes, qsizetype(n)));
    }
    ::close(fd);
    return lock;
}

bool alive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::vector<uint> numbersOf(const QByteArray &text)
{
    std::vector<uint> numbers;
    for (const QByteArray &number : text.simplified().split(' ')) {
        bool ok = false;
        const uint value = number.toUInt(&ok);
        if (ok)
            numbers.push_back(value);
    }
    return numbers;
}

// Nothing when the status cannot be read: the process has gone, or /proc
// hides other users' processes.
std::optional<ProcessIdentity> identityOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    ProcessIdentity identity;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Tgid:")) {
            identity.process = pid_t(line.mid(5).trimmed().toInt());
        } else if (line.startsWith("Uid:")) {
            for (const uint user : numbersOf(line.mid(4)))
                identity.users.push_back(uid_t(user));
        } else if (line.startsWith("Gid:") || line.startsWith("Groups:")) {
            for (const uint group : numbersOf(line.mid(line.indexOf(':') + 1)))
                identity.groups.push_back(gid_t(group));
        }
    }
    if (identity.process <= 0 || identity.users.empty())
        return std::nullopt;
    return identity;
}

// The process's name for the log, from a file its owner can change: only
// printable characters are kept.
QString programName(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    QString name = QString::fromUtf8(comm.read(64)).trimmed();
    for (QChar &c : name)
        if (!c.isPrint())
            c = u'?';
    return name;
}

// Another process's lock that counts. Anyone may write any number into the
// folder, and thread ids are open to every user: a lock speaks for the
// process it names only when that process's user or root made it, as far as
// its status can be read, and a thread stands for its process, so a lock
// naming one of our own threads is ours; none speaks for PID 1. The
// process's open files decide where they can be read. Where they cannot
// (another user's process, or a setuid one, to one who is not root) the
// lock's maker decides: it counts when that user could open the node, as
// root always could, so a program that locked and opened the port as root
// and then became a user outside the node's group keeps it. The maker's
// groups are the database's and the process's own, the maker being one of
// its users, real, effective or saved: a service may get its right to the
// port from whatever started it, a setuid program from whoever ran it.
// Where /proc hides the process, nothing tells its groups nor whether it is
// the program that made the lock: it counts unless no groups at all could
// let its maker in, as another program's live session is worse to break
// into than a stale lock is to leave.
UucpLockHolder liveHolder(const QString &path, const LockFile &lock, const QString &node)
{
    if (lock.pid <= 0 || !alive(lock.pid))
        return {};
    const std::optional<ProcessIdentity> named = identityOf(lock.pid);
    const pid_t process = named ? named->process : lock.pid;
    if (process == ::getpid() || process == 1)
        return {};
    if (named && lock.owner != 0 && std::ranges::find(named->users, lock.owner) == named->users.end())
        return {};
    if (const std::optional<bool> holds = processHoldsDevice(process, node)) {
        if (!*holds)
            return {};
    } else if (!(named ? userMayOpen(lock.owner, named->groups, node) : userMightOpen(lock.owner, node))
                    .value_or(true)) {
        return {};
    }
    return {path, process, programName(process), lock.owner, !named};
}

// Only the file that was judged stale goes, not one that another program
// put in its place meanwhile.
void removeIfUnchanged(const QString &path, const LockFile &lock)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat now{};
    if (lock.exists && ::lstat(name.constData(), &now) == 0 && now.st_dev == lock.dev && now.st_ino == lock.ino)
        ::unlink(name.constData());
}

// The first live holder of `node` in the lock folders.
UucpLockHolder holderIn(const QStringList &folders, const QString &node)
{
    const QString name = lockNameOfNode(node);
    for (const QString &folder : folders) {
        const QString path = folder + u'/' + name;
        if (UucpLockHolder holder = liveHolder(path, readLock(path), node))
            return holder;
    }
    return {};
}

} // namespace

QString uucpLockName(const QString &device)
{
    return lockNameOfNode(deviceNode(device));
}

UucpLockHolder uucpLockHolder(const QString &device)
{
    return holderIn(lockFolders(), deviceNode(device));
}

UucpLock::UucpLock(const QString &device)
{
    // The folders and the node are resolved once: the modem probe locks
    // every port it opens, every few seconds.
    const QStringList folders = lockFolders();
    const QString node = deviceNode(device);
    if (folders.isEmpty() || holderIn(folders, node))
        return;
    const QString path = folders.first() + u'/' + lockNameOfNode(node);
    const QByteArray name = QFile::encodeName(path);
    const QByteArray text = QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + '\n';
    // Two tries: a stale lock is removed once and the lock made again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
            ::close(fd);
            if (written)
                m_path = path;
            else
                ::unlink(name.constData());
            return;
        }
        if (errno != EEXIST)
            return;
        const LockFile lock = readLock(path);
        if (liveHolder(path, lock, node))
            return;
        removeIfUnchanged(path, lock);
    }
}

UucpLock::~UucpLock()
{
    release();
}

UucpLock::UucpLock(UucpLock &&other) noexcept : m_path(std::exchange(other.m_path, QString())) {}

UucpLock &UucpLock::operator=(UucpLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::exchange(other.m_path, QString());
    }
    return *this;
}

void UucpLock::release()
{
    // Only a lock that is still ours goes.
    if (!m_path.isEmpty()) {
        const LockFile lock = readLock(m_path);
        if (lock.pid == ::getpid())
            removeIfUnchanged(m_path, lock);
    }
    m_path.clear();
}

} // namespace platform
