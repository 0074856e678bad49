#include "console/MainFrameWnd.h"
#include "console/OrbaTreeView.h"
#include "devlogs/LogDownloadThread.h"
#include "engine/LogDownloadWorkers.h"
#include "engine/MainApp.h"
#include "platform/core/MessageBoxService.h"

#include <cstdio>
#include <cstdlib>

namespace {

// For runs without anyone at the screen (the end-to-end tests):
// VELMORA_MESSAGE_BOXES=stderr keeps the boxes on standard error, answered
// with their first button, instead of modal windows no one can close.
class StandardErrorBoxes final : public platform::MessageBoxService
{
public:
    explicit StandardErrorBoxes(platform::MessageBoxService &plain) : m_plain(plain) {}
    int show(HWND owner, const QString &text, const QString &caption, UINT style) override
    {
        return m_plain.show(owner, text, caption, style);
    }

private:
    platform::MessageBoxService &m_plain;
};

void routeBoxesToStandardErrorWhenAsked()
{
    if (qEnvironmentVariable("VELMORA_MESSAGE_BOXES") != QStringLiteral("stderr"))
        return;
    static StandardErrorBoxes boxes(platform::messageBoxes());
    platform::setMessageBoxService(&boxes);
}

} // namespace

CMainApp theApp([] { return new CMainFrameWnd; }, [] { return new OrbaTreeView; });

int main(int argc, char *argv[])
{
    routeBoxesToStandardErrorWhenAsked();
    SetLogDownloadWorkers(LogDownloadThread, AtsLogDownloadThread);
    const int code = framework::AfxWinMain(argc, argv);
    // The worker threads run until the process ends and use the
    // program-wide objects to the last: the process ends here, without
    // destroying those objects under them.
    std::fflush(nullptr);
    std::_Exit(code);
}
