#include "platform/core/RuntimeFolder.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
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
        std::fprintf(stderr, "Cannot create %s: %s\n", path.constData(), std::strerror(errno));
        return {};
    }
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()
        || (info.st_mode & 077) != 0) {
        std::fprintf(stderr, "%s is not a private folder of this user; not used\n", path.constData());
        return {};
    }
    return folder;
}

} // namespace platform
