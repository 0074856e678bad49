#include "engine/UninstallWatchThread.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"

#include "platform/core/Clock.h"
#include "platform/core/CloseRequest.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/StopSignal.h"
#include "platform/core/Thread.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

using platform::CloseRequestChannel;

namespace {

constexpr uint32_t PollMilliseconds = 300;
constexpr size_t MaxRequestChars = 499;

// One watcher's run, shared by its thread and whoever ends it.
struct Watch
{
    HWND frame = 0;
    platform::StopSignal end;   // asks the thread to leave
    platform::StopSignal ended; // its memory is gone, or it never had one
};

std::mutex g_lastMutex;
std::shared_ptr<Watch> g_last;

// Raises `ended` however the thread leaves.
struct EndedMark
{
    Watch &watch;
    ~EndedMark() { watch.ended.raise(); }
};

// A console that has taken a request keeps its memory, marked as closing,
// until the process ends: a console started meanwhile then waits for
// this one to give its trap port and pipe up, instead of taking it for a
// running copy. The system lets the memory go with the process, and the
// next one to look removes it.
void keepUntilTheEnd(std::unique_ptr<CloseRequestChannel> channel)
{
    static std::mutex mutex;
    static auto &kept = *new std::vector<std::unique_ptr<CloseRequestChannel>>;
    std::lock_guard lock(mutex);
    kept.push_back(std::move(channel));
}

struct WatchStart
{
    std::shared_ptr<Watch> watch;
    CloseRequestMemory memory;
};

// 1 after a request, 0 when ended first or when there is no memory.
UINT watchForRequest(Watch &watch, CloseRequestMemory memory)
{
    const CloseRequestChannel::Status status = memory.status;
    // Held for the console's whole run: while it lives UnInstall finds a
    // console.
    std::unique_ptr<CloseRequestChannel> channel = std::move(memory.channel);
    if (status == CloseRequestChannel::Status::CreateFailed || !channel) {
        platform::MessageBox(0, LoadLangString(IDS_FILE_MAPPING_FAILED), QString(), MB_OK);
        return 0;
    }
    if (status == CloseRequestChannel::Status::MapFailed) {
        platform::MessageBox(0, QStringLiteral("MapViewOfFile function failed"), QString(), MB_OK);
        return 0;
    }

    // This console owns the trap port now: a request left from before it
    // joined has nobody left to take it.
    channel->dismissEarlierRequests();
    // The language library is fixed for the run, so the text is read once.
    const QString request = LoadLangString(IDS_CLOSE_REQUEST);
    for (;;) {
        if (!platform::Sleep(PollMilliseconds, watch.end))
            return 0;
        const std::optional<QString> text = channel->readNewRequest(MaxRequestChars);
        // Empty memory is no request, also when the language library lacks
        // the text: the console must not close itself at start.
        if (text && !text->isEmpty() && *text == request) {
            channel->markTaken();
            keepUntilTheEnd(std::move(channel));
            return 1;
        }
    }
}

} // namespace

CloseRequestMemory JoinCloseRequestMemory()
{
    CloseRequestMemory memory;
    memory.channel = CloseRequestChannel::create(&memory.status);
    return memory;
}

UINT UninstallWatchThread(void *param)
{
    const std::unique_ptr<WatchStart> start(static_cast<WatchStart *>(param));
    Watch &watch = *start->watch;
    platform::NameThisThread("close-watch");
    UINT result;
    {
        const EndedMark mark{watch};
        result = watchForRequest(watch, std::move(start->memory));
    }
    if (result == 1)
        platform::PostMessage(watch.frame, WM_UNINSTALL_CLOSE, 0, 0);
    return result;
}

platform::CWinThread *StartUninstallWatchThread(HWND frame, CloseRequestMemory memory)
{
    auto watch = std::make_shared<Watch>();
    watch->frame = frame;
    {
        std::lock_guard lock(g_lastMutex);
        g_last = watch;
    }
    return platform::AfxBeginThread(UninstallWatchThread, new WatchStart{std::move(watch), std::move(memory)},
                                    platform::THREAD_PRIORITY_LOWEST);
}

bool EndUninstallWatch(uint32_t milliseconds)
{
    std::shared_ptr<Watch> watch;
    {
        std::lock_guard lock(g_lastMutex);
        watch = g_last;
    }
    if (!watch)
        return true;
    watch->end.raise();
    // StopSignal::waitFor is false once raised.
    return !watch->ended.waitFor(milliseconds);
}

bool ClosingConsoleRuns(const CloseRequestMemory &own)
{
    return own.channel && own.status == CloseRequestChannel::Status::Ok && own.channel->closing();
}

bool CloseRequestPending(const CloseRequestMemory &own)
{
    if (ClosingConsoleRuns(own))
        return true;
    if (!own.channel || own.status != CloseRequestChannel::Status::Ok)
        return false;
    const std::optional<QString> text = own.channel->readUntakenRequest(MaxRequestChars);
    return text && !text->isEmpty() && *text == LoadLangString(IDS_CLOSE_REQUEST);
}
