#include "devlogs/UnendedLastLine.h"

#include <QHash>
#include <mutex>

namespace {

// One line at most for each kept file; both collection threads and the
// viewers merge, each into its own files at a time.
std::mutex g_lock;
struct Ending
{
    QByteArray before;
    QByteArray line;
    bool operator==(const Ending &) const = default;
};
QHash<QString, Ending> g_endings;

} // namespace

bool TakeUnendedLastLine(const QString &kept, const QByteArray &before, const QByteArray &line)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    const Ending ending{before, line};
    const auto seen = g_endings.constFind(kept);
    if (seen != g_endings.constEnd() && *seen == ending) {
        g_endings.remove(kept);
        return true;
    }
    g_endings.insert(kept, ending);
    return false;
}

void ForgetUnendedLastLine(const QString &kept)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_endings.remove(kept);
}
