/*
 * Gives the program's folder with a trailing slash: the override while one is set, else the
 * executable's folder, read once from /proc/self/exe.
 */
#include "platform/core/ProgramFolder.h"

#include <QFileInfo>
#include <mutex>

namespace platform {
namespace {

std::mutex overrideLock;
QString overridden;

QString executableFolder()
{
    static const QString folder = [] {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        const qsizetype slash = exe.lastIndexOf(u'/');
        // An unreadable link gives an empty target, so no slash and an empty folder.
        return slash < 0 ? QString() : exe.left(slash + 1);
    }();
    return folder;
}

} // namespace

QString programFolder()
{
    {
        std::lock_guard guard(overrideLock);
        if (!overridden.isEmpty())
            return overridden;
    }
    return executableFolder();
}

void overrideProgramFolder(const QString &folder)
{
    std::lock_guard guard(overrideLock);
    overridden = folder;
    // An empty folder clears the override; "/opt/app" is kept as "/opt/app/".
    if (!overridden.isEmpty() && !overridden.endsWith(u'/'))
        overridden += u'/';
}

} // namespace platform
