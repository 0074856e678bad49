/*
 * Opens the Tervalon IO 2400 parameter dialog modally over the view's selected devices. The dialog
 * later sends its column parameters through wParam, and these are passed on to the view.
 */
#include "monitor/pages/ListViewIo2400Parameter.h"

#include "monitor/grid/ViewEx.h"
#include "monitor/pages/ListViewPage.h"
#include "monitor/params/DlgTervalonIO2400Para.h"

void RunTervalonIO2400Parameter(CListViewPage &page, CViewEx &view)
{
    // The dialog gets the grid's device list and the page as its parent. Its notify window is set
    // before DoModal, so its message reaches this page.
    CDlgTervalonIO2400Para dialog(page.Context(), &view.Grid().Devices(), &page);
    view.AddSelectDeviceToDialog(dialog.m_arrDevices, &dialog.m_arrDalbyData);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    dialog.DoModal();
}

void ApplyTervalonIO2400Parameter(CViewEx &view, WPARAM parameters)
{
    // The dialog's levels as Set stored them and the direction chosen.
    view.ApplyTervalonIo2400Columns(*reinterpret_cast<const TervalonIo2400ColumnParameters *>(parameters));
}
