#pragma once
// Opening a web page or a document with the desktop's handler goes through
// one service, so tests can see what would have been opened.
#include <QString>

#include <functional>

namespace platform {

class ShellService
{
public:
    virtual ~ShellService() = default;
    // Opens `target` (a URL or a file path); false when nothing could open it.
    virtual bool open(const QString &target) = 0;
    // The same for a person waiting to see the target: `failed` runs, on
    // the thread of the application's event loop, when nothing could open
    // it, which the desktop's handler may only tell after a while.
    virtual void openOrTell(const QString &target, std::function<void()> failed)
    {
        if (!open(target) && failed)
            failed();
    }
};

ShellService &shell();
// Installs `service` (not owned); null restores the desktop handler.
void setShellService(ShellService *service);

} // namespace platform
