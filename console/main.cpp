#include "console/MainFrameWnd.h"
#include "console/OrbaTreeView.h"
#include "console/StartPrivileges.h"
#include "devlogs/LogDownloadThread.h"
#include "engine/LogDownloadWorkers.h"
#include "console/MainApp.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/TerminationSignals.h"

#include <cstdio>
#include <cstdlib>

CMainApp theApp([] { return new CMainFrameWnd; }, [] { return new OrbaTreeView; });

int main(int argc, char *argv[])
{
    // A logout in the first moments ends the console in order too, once it
    // can: the signal waits for the application to take it.
    platform::CatchTerminationSignals();
    // Joined before any wait for a closing console, so that a request
    // written during it closes this one.
    CloseRequestMemory closeRequest = JoinCloseRequestMemory();
    // Before anything of Qt: no capability outlives this line.
    if (!HoldTrapPortsThenDropCapabilities(closeRequest)) {
        std::fputs("Velmora cannot give up the capabilities it was started with, and does not start.\n", stderr);
        return 1;
    }
    theApp.SetCloseRequestMemory(std::move(closeRequest));
    platform::RouteBoxesToStandardErrorWhenAsked();
    SetLogDownloadWorkers(LogDownloadThread, AtsLogDownloadThread);
    const int code = framework::AfxWinMain(argc, argv);
    // The worker threads run until the process ends and use the
    // program-wide objects to the last: the process ends here, without
    // destroying those objects under them.
    std::fflush(nullptr);
    std::_Exit(code);
}
