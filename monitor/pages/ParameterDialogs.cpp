#include "monitor/pages/ParameterDialogs.h"

#include "platform/core/Trace.h"

// The Tervalon II, Tervalon Pro and Sorvik 8000 dialogs come with the
// parameter dialogs; until a kind's dialog is here its button does nothing.
void RunParameterDialog(MonitorKind kind, framework::CWnd &)
{
    qCDebug(platform::lcMonitor) << "no parameter dialog for kind" << int(kind);
}
