#pragma once
// Every message box of the programs goes through one service, so the GUI
// can show it as a dialog and a test can answer it without a window.
//
// A box blocks the thread that asks until it is answered, a worker thread
// too. A thread must therefore hold none of the program's locks while it
// asks: the thread that shows the box may be waiting for that lock.
#include "platform/core/WinTypes.h"

#include <QString>
#include <vector>

namespace platform {

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Shows `text` with the MB_* `style` and returns the IDOK/IDCANCEL/IDYES/IDNO answer.
    virtual int show(HWND owner, const QString &text, const QString &caption, UINT style) = 0;
    // Shows `text` and returns at once; the box keeps no one from the
    // program's other windows while it waits. A service without a screen
    // takes it as a box answered with its default.
    virtual void showModeless(HWND owner, const QString &text, const QString &caption, UINT style)
    {
        show(owner, text, caption, style);
    }
};

// The service in use; until one is installed, boxes go to standard error and
// are answered with their default button.
MessageBoxService &messageBoxes();
// Installs `service` (not owned); null restores the default.
void setMessageBoxService(MessageBoxService *service);

// The answer of a box that no one can answer: its default button, the first
// unless MB_DEFBUTTON2 makes it the second.
int defaultAnswer(UINT style);

// For runs without anyone at the screen (the end-to-end tests):
// VELMORA_MESSAGE_BOXES=stderr keeps the boxes on standard error, answered
// with their default button, instead of modal windows no one can close.
void RouteBoxesToStandardErrorWhenAsked();

// The AfxMessageBox-style call the programs use. A box without a caption of
// its own is captioned with the program's name.
int MessageBox(HWND owner, const QString &text, const QString &caption, UINT style);

// A box that tells and waits for no answer: the caller, and the program's
// other windows, go on while it is up. Shown over `owner`.
void MessageBoxModeless(HWND owner, const QString &text, const QString &caption, UINT style);

// The program's name, which its application object gives once it is known.
void setProgramCaption(const QString &caption);

// For a thread that must hold a lock across calls that may report a fault
// in a box: while one lives on the thread, its boxes get their default
// answer at once and are shown, each text once, when the outermost one
// ends. Made before the lock is taken, it ends after the lock is left.
class DeferredBoxes
{
public:
    DeferredBoxes();
    ~DeferredBoxes();
    DeferredBoxes(const DeferredBoxes &) = delete;
    DeferredBoxes &operator=(const DeferredBoxes &) = delete;
};

} // namespace platform
