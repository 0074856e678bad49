#include "platform/core/ShellService.h"

#include "platform/core/ProcessStart.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>

namespace platform {
namespace {

// The desktop's own handler decides; the target travels as one argument and
// never through a shell, so a URL cannot smuggle in a command.
class DesktopShell final : public ShellService
{
public:
    bool open(const QString &target) override
    {
        if (target.isEmpty())
            return false;
        return startDetached(QStringLiteral("xdg-open"), {target});
    }

    // xdg-open ends with a code other than 0 when it found nothing to open
    // the target with (no browser, for a web page).
    void openOrTell(const QString &target, std::function<void()> failed) override
    {
        if (target.isEmpty()) {
            if (failed)
                failed();
            return;
        }
        const auto tell = [failed](int exitCode) {
            QCoreApplication *app = QCoreApplication::instance();
            if (exitCode != 0 && failed && app)
                QMetaObject::invokeMethod(app, failed, Qt::QueuedConnection);
        };
        if (!startWatched(QStringLiteral("xdg-open"), {target}, QString(), {}, tell).started && failed)
            failed();
    }
};

DesktopShell desktopShell;
std::atomic<ShellService *> installed{nullptr};

} // namespace

ShellService &shell()
{
    ShellService *service = installed.load(std::memory_order_acquire);
    return service ? *service : desktopShell;
}

void setShellService(ShellService *service)
{
    installed.store(service, std::memory_order_release);
}

} // namespace platform
