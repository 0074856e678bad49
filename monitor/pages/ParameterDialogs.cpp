#include "monitor/pages/ParameterDialogs.h"

#include "monitor/params/DlgSorvik8000Para.h"
#include "monitor/params/DlgTervalon2Para.h"
#include "monitor/params/TervalonProEMDSettingDlg.h"

// The dialogs write the kind's setting record and the file themselves; the
// pages read the record again, so the result is not looked at.
void RunParameterDialog(MonitorKind kind, framework::CWnd &container, const MonitorContext &context)
{
    switch (kind) {
    case KIND_TERVALON2: {
        CCDlgTervalon2Para dialog(context, &container);
        dialog.SetNotifyWindow(container.GetSafeHwnd());
        dialog.DoModal();
        break;
    }
    case KIND_TERVALON_PRO: {
        CTervalonProEMDSettingDlg dialog(context, &container);
        dialog.DoModal();
        break;
    }
    case KIND_SORVIK8000: {
        CDlgSorvik8000Para dialog(context, &container);
        dialog.SetNotifyWindow(container.GetSafeHwnd());
        dialog.DoModal();
        break;
    }
    default: break;
    }
}
