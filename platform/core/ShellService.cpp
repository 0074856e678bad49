#include "platform/core/ShellService.h"

#include "platform/core/ProcessStart.h"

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
