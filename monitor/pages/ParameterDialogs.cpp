#include "monitor/pages/ParameterDialogs.h"

#include "monitor/params/DlgSorvik8000Para.h"
#include "platform/core/Trace.h"

// The Tervalon II, Tervalon Pro and Sorvik 8000 dialogs come with the
// parameter dialogs; until a kind's dialog is here its button does nothing.
void RunParameterDialog(MonitorKind kind, framework::CWnd &container)
{
    if (kind == KIND_SORVIK8000) {
        CDlgSorvik8000Para dialog(&container);
        dialog.SetNotifyWindow(container.GetSafeHwnd());
        dialog.DoModal();
        return;
    }
    qCDebug(platform::lcMonitor) << "no parameter dialog for kind" << int(kind);
}
