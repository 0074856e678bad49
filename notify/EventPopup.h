#pragma once
// The event pop-up as the notification thread sees it. The window itself is
// the console's and lives on the GUI thread; the console installs an
// implementation that carries each call there, so this thread never touches
// a widget.
#include "engine/TrapSet.h"

class EventPopup
{
public:
    virtual ~EventPopup() = default;
    // Makes the one hidden pop-up window, placed and styled as at start.
    virtual void Create() = 0;
    // True when the main window is hidden or minimised, the only time the
    // pop-up is shown.
    virtual bool MainWindowAway() const = 0;
    // Gives the pop-up the event and shows it; one up already is repainted.
    virtual void ShowEvent(const TrapSet &event) = 0;
};

// The pop-up in use; null (nothing shown) until the console installs one.
EventPopup *TheEventPopup();
// Installs `popup` (not owned; it lives as long as the program).
void SetEventPopup(EventPopup *popup);
