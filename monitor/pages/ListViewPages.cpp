/*
 * Supplies each list-view page's constructor arguments and its three hooks: the view it creates,
 * the parameter dialog it runs, and how a column-parameters message reaches its view. The
 * threshold dialogs share one helper that runs them modally on the context's document and
 * configuration path. The IO2400 page hands both hooks to functions that take the page and its
 * view instead. Column messages carry the address of the kind's parameter struct in WPARAM, which
 * parametersOf turns back into a reference.
 */
#include "monitor/pages/ListViewPages.h"

#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/ListViews.h"
#include "monitor/pages/ListViewIo2400Parameter.h"
#include "monitor/params/DlgATSPara.h"
#include "monitor/params/DlgFennPara.h"
#include "monitor/params/DlgOrbaPara.h"
#include "monitor/params/DlgTervalonPara.h"

namespace {

// A threshold dialog of the page's kind, run modally and told to notify it.
template<typename Dialog>
void runThresholdDialog(CListViewPage &page)
{
    // Every threshold dialog is built on the loaded document, so without one nothing is shown.
    const MonitorContext &context = page.Context();
    if (!context.document)
        return;
    Dialog dialog(&page, *context.document, context.configPath);
    // The dialog's notifications are addressed to this page's window, so the page hears of changes
    // made while the dialog is open.
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    dialog.DoModal();
}

// Precondition: wParam holds the address of a live Parameters object for the duration of the call.
// The cast checks nothing, so each page must only be handed its own kind's parameters.
template<typename Parameters>
const Parameters &parametersOf(WPARAM wParam)
{
    return *reinterpret_cast<const Parameters *>(wParam);
}

} // namespace

COrbaDialog::COrbaDialog(const MonitorContext &context)
    : CListViewPage(IDD_ORBA_PAGE, KIND_ORBA, "ViewOrba", true, context)
{
}
CViewEx *COrbaDialog::MakeView() const { return new CViewOrba; }
void COrbaDialog::RunParameterDialog() { runThresholdDialog<CDlgOrbaPara>(*this); }
void COrbaDialog::ApplyColumns(WPARAM parameters) { View()->ApplyOrbaColumns(parametersOf<OrbaColumnParameters>(parameters)); }

CTervalonDialog::CTervalonDialog(const MonitorContext &context)
    : CListViewPage(IDD_TERVALON_PAGE, KIND_TERVALON, "ViewTervalon", true, context)
{
}
CViewEx *CTervalonDialog::MakeView() const { return new CViewTervalon; }
void CTervalonDialog::RunParameterDialog() { runThresholdDialog<CDlgTervalonPara>(*this); }
void CTervalonDialog::ApplyColumns(WPARAM parameters)
{
    View()->ApplyTervalonColumns(parametersOf<TervalonColumnParameters>(parameters));
}

CTervalonIO2400Dialog::CTervalonIO2400Dialog(const MonitorContext &context)
    : CListViewPage(IDD_TERVALON_IO2400_PAGE, KIND_TERVALON_IO2400, "ViewTervalonIO2400", true, context)
{
}
CViewEx *CTervalonIO2400Dialog::MakeView() const { return new CViewTervalonIO2400; }
// Unlike the other pages, this one passes its view to the IO2400 parameter functions rather than
// running a threshold dialog.
void CTervalonIO2400Dialog::RunParameterDialog() { RunTervalonIO2400Parameter(*this, *View()); }
void CTervalonIO2400Dialog::ApplyColumns(WPARAM parameters) { ApplyTervalonIO2400Parameter(*View(), parameters); }

// The Fenn page leaves its view as it is when shown.
CFennDialog::CFennDialog(const MonitorContext &context)
    : CListViewPage(IDD_TERVALON_PAGE, KIND_FENN, "ViewFenn", false, context)
{
}
CViewEx *CFennDialog::MakeView() const { return new CViewFenn; }
void CFennDialog::RunParameterDialog() { runThresholdDialog<CDlgFennPara>(*this); }
void CFennDialog::ApplyColumns(WPARAM parameters) { View()->ApplyFennColumns(parametersOf<FennColumnParameters>(parameters)); }

CDlgATS::CDlgATS(const MonitorContext &context) : CListViewPage(IDD_ATS_PAGE, KIND_ATS, "ViewATS", true, context) {}
CViewEx *CDlgATS::MakeView() const { return new CViewATS; }
void CDlgATS::RunParameterDialog() { runThresholdDialog<CDlgATSPara>(*this); }
void CDlgATS::ApplyColumns(WPARAM parameters) { View()->ApplyAtsColumns(parametersOf<AtsColumnParameters>(parameters)); }
