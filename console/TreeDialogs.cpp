/*
 * Builds, on first use, the single set of dialog openers that the views call; each opener makes
 * its dialog on the stack and runs it modally.
 */
#include "console/TreeDialogs.h"

#include "console/AddDeviceDlg.h"
#include "console/TrapDlg.h"
#include "devlogs/dialogs/LogViewDlg.h"
#include "engine/AppGlobals.h"

TreeDialogs &treeDialogs()
{
    static TreeDialogs dialogs{[](framework::CWnd *parent) { return AddDeviceDlg(parent, g_pMapDocument).DoModal(); },
                               [](framework::CWnd *parent, const QString &address, bool acknowledge) {
                                   // A true acknowledge opens mode 1, otherwise mode 0, always for
                                   // this one device.
                                   TrapDlg(parent, &address, acknowledge ? 1 : 0).DoModal();
                               },
                               [](const QString &address) {
                                   // An empty address opens the viewer without a device.
                                   if (address.isEmpty())
                                       CLogViewDlg().DoModal();
                                   else
                                       CLogViewDlg(address).DoModal();
                               }};
    return dialogs;
}
