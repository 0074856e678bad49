#include "platform/core/RuntimeFolder.h"

#include "platform/core/Trace.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

QString runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (xdg.startsWith(u'/'))
        return xdg.endsWith(u'/') ? xdg : xdg + u'/';

    const QString folder = QStringLiteral("/tmp/velmora-%1/").arg(getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        report(lcRuntime, QStringLiteral("Cannot create %1: %2").arg(folder, reason));
        return {};
    }
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()
        || (info.st_mode & 077) != 0) {
        report(lcRuntime, QStringLiteral("%1 is not a private folder of this user; not used").arg(folder));
        return {};
    }
    return folder;
}

} // namespace platform
