#pragma once
// Opening a web page or a document with the desktop's handler goes through
// one service, so tests can see what would have been opened.
#include <QString>

namespace platform {

class ShellService
{
public:
    virtual ~ShellService() = default;
    // Opens `target` (a URL or a file path); false when nothing could open it.
    virtual bool open(const QString &target) = 0;
};

ShellService &shell();
// Installs `service` (not owned); null restores the desktop handler.
void setShellService(ShellService *service);

} // namespace platform
