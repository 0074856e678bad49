#include "engine/UninstallWatchThread.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"

#include "platform/core/Clock.h"
#include "platform/core/CloseRequest.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/Thread.h"

using platform::CloseRequestChannel;

namespace {

constexpr uint32_t PollMilliseconds = 300;
constexpr size_t MaxRequestChars = 499;

} // namespace

UINT UninstallWatchThread(void *param)
{
    const HWND frame = reinterpret_cast<HWND>(param);
    CloseRequestChannel::Status status;
    // Held for as long as the watcher runs, which is the console's whole run
    // unless a request comes: while it lives UnInstall finds a console.
    const std::unique_ptr<CloseRequestChannel> channel = CloseRequestChannel::create(&status);
    if (status == CloseRequestChannel::Status::CreateFailed || !channel) {
        platform::MessageBox(0, LoadLangString(IDS_FILE_MAPPING_FAILED), QString(), MB_OK);
        return 0;
    }
    if (status == CloseRequestChannel::Status::MapFailed) {
        platform::MessageBox(0, QStringLiteral("MapViewOfFile function failed"), QString(), MB_OK);
        return 0;
    }

    // The language library is fixed for the run, so the text is read once.
    const QString request = LoadLangString(IDS_CLOSE_REQUEST);
    for (;;) {
        platform::Sleep(PollMilliseconds);
        const QString text = channel->readText(MaxRequestChars);
        // Empty memory is no request, also when the language library lacks
        // the text: the console must not close itself at start.
        if (!text.isEmpty() && text == request)
            break;
    }
    platform::PostMessage(frame, WM_UNINSTALL_CLOSE, 0, 0);
    return 1;
}

platform::CWinThread *StartUninstallWatchThread(HWND frame)
{
    return platform::AfxBeginThread(UninstallWatchThread, reinterpret_cast<void *>(frame),
                                    platform::THREAD_PRIORITY_LOWEST);
}
