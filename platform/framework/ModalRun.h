#pragma once
// Modal windows that Qt would run in event loops of their own (file and
// colour dialogs, message boxes, popup menus) run in the thread's message
// loop instead, so the quit that ends the program's modal runs (a logout,
// the uninstaller) ends them too, as if they had been cancelled.
#include "platform/core/ThreadQueue.h"

#include <QEventLoop>
#include <QObject>

namespace framework {

// True when the thread's loops have been asked to end: a window shown now
// would only hold the program up, so the caller takes its cancel answer.
inline bool modalRunsEnded()
{
    return platform::ThreadQueue::current()->quitRequested();
}

// From now on the quit of this thread's loops also ends the windows that run
// loops of their own, so that every loop returns and the program can end:
// popups close, and modal windows close as their close box would, innermost
// first, the toolkit's own within ours too (a file dialog's context menu or
// its "not found" box). Our dialogs are left to their own loops, which the
// quit ends with no result. Once per thread is enough; more do no harm.
void endModalWindowsOnQuit();

// Runs the thread's message loop while `window`, already shown, is up:
// until it emits `ended`, is destroyed, or the program quits.
template<typename Window, typename EndSignal>
void runModal(Window *window, EndSignal ended)
{
    QEventLoop loop;
    QObject::connect(window, ended, &loop, [&loop] { loop.exit(); });
    QObject::connect(window, &QObject::destroyed, &loop, [&loop] { loop.exit(); });
    platform::ThreadQueue::current()->runLoop(loop);
}

// Raises and activates the innermost modal window open, the one the
// program waits on; false when none is shown. A program asked to show
// itself while it waits in a box must show that box, or it looks dead.
bool bringModalWindowToFront();

} // namespace framework
