#include "platform/core/RuntimeFolder.h"

#include "platform/core/Trace.h"

#include <QFile>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

struct HeldFolder {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

QString throughDescriptor(int fd)
{
    return QStringLiteral("/proc/self/fd/%1/").arg(fd);
}

} // namespace

QString privateFolder(const QString &path)
{
    // A trailing "/" would make the open follow a link after all.
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QByteArray encoded = QFile::encodeName(folder);
    const auto refuse = [&](const QString &why) {
        report(lcRuntime, QStringLiteral("%1 %2; not used").arg(path, why));
        return QString();
    };
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(QStringLiteral("cannot be created: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // The path itself: a symbolic link there, or a later swap, never leads elsewhere.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return refuse(QStringLiteral("is not a private folder of this user"));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 0777) != 0700) {
        ::close(fd);
        return refuse(QStringLiteral("is not a private folder of this user"));
    }
    // One descriptor per folder; one that was handed out is never closed,
    // as paths through it may still be in use.
    static std::mutex mutex;
    static HeldFolder held;
    std::lock_guard lock(mutex);
    if (held.fd >= 0 && held.device == info.st_dev && held.inode == info.st_ino) {
        ::close(fd);
        return throughDescriptor(held.fd);
    }
    held = {fd, info.st_dev, info.st_ino};
    return throughDescriptor(fd);
}

QString runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (xdg.startsWith(u'/'))
        return xdg.endsWith(u'/') ? xdg : xdg + u'/';
    return privateFolder(QStringLiteral("/tmp/velmora-%1").arg(::getuid()));
}

} // namespace platform
