#include "devlogs/UnendedLastLine.h"

#include <QHash>
#include <mutex>

namespace {

// One line at most for each kept file; both collection threads and the
// viewers merge, each into its own files at a time.
std::mutex g_lock;
QHash<QString, QByteArray> g_lines;

} // namespace

bool TakeUnendedLastLine(const QString &kept, const QByteArray &line)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    const auto seen = g_lines.constFind(kept);
    if (seen != g_lines.constEnd() && *seen == line) {
        g_lines.remove(kept);
        return true;
    }
    g_lines.insert(kept, line);
    return false;
}

void ForgetUnendedLastLine(const QString &kept)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_lines.remove(kept);
}
