#include "monitor/pages/ListViewIo2400Parameter.h"

#include "platform/core/Trace.h"

// The settings dialog comes with the other kinds' parameter dialogs; until
// it is in the program the page opens nothing and has nothing to apply.
void RunTervalonIO2400Parameter(CListViewPage &, CViewEx &)
{
    qCInfo(platform::lcMonitor) << "the Tervalon IO 2400 settings dialog is not part of this build";
}

void ApplyTervalonIO2400Parameter(CViewEx &, WPARAM) {}
