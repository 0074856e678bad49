#include "platform/core/UucpLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// /var/lock is a link to /run/lock on Debian; both are read when they differ.
QStringList lockFolders()
{
    QStringList folders;
    for (const char *folder : {"/run/lock", "/var/lock"}) {
        const QString canonical = QFileInfo(QString::fromLatin1(folder)).canonicalFilePath();
        if (!canonical.isEmpty() && !folders.contains(canonical))
            folders << canonical;
    }
    return folders;
}

// The process a lock file names: ten ASCII digits (HDB) or, from old
// programs, a binary int. -1 when it names none.
pid_t lockPid(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.read(64);
    bool ok = false;
    const long pid = bytes.trimmed().toLong(&ok);
    if (ok)
        return pid > 0 ? pid_t(pid) : -1;
    if (bytes.size() == int(sizeof(int))) {
        int binary = 0;
        std::memcpy(&binary, bytes.constData(), sizeof binary);
        return binary > 0 ? pid_t(binary) : -1;
    }
    return -1;
}

bool alive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Some holder that is not us: a live process, or a lock whose owner cannot
// be told (that one is honoured rather than guessed at).
pid_t liveOwner(const QString &path)
{
    if (!QFileInfo::exists(path))
        return 0;
    const pid_t pid = lockPid(path);
    if (pid == ::getpid())
        return 0;
    if (pid < 0)
        return -1;
    return alive(pid) ? pid : 0;
}

} // namespace

QString uucpLockName(const QString &device)
{
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

pid_t uucpLockOwner(const QString &device)
{
    for (const QString &folder : lockFolders())
        if (const pid_t owner = liveOwner(folder + u'/' + uucpLockName(device)))
            return owner;
    return 0;
}

UucpLock::UucpLock(const QString &device)
{
    const QStringList folders = lockFolders();
    if (folders.isEmpty() || uucpLockOwner(device) != 0)
        return;
    const QString path = folders.first() + u'/' + uucpLockName(device);
    const QByteArray text = QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + '\n';
    // Two tries: a stale lock is removed once and the lock made again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
            ::close(fd);
            if (written)
                m_path = path;
            else
                QFile::remove(path);
            return;
        }
        if (errno != EEXIST || liveOwner(path) != 0)
            return;
        QFile::remove(path);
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
    if (!m_path.isEmpty() && lockPid(m_path) == ::getpid())
        QFile::remove(m_path);
    m_path.clear();
}

} // namespace platform
