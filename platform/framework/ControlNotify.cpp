/*
 * Routes a control's notifications to the CWnd that owns the control's parent widget, using
 * WM_COMMAND or WM_NOTIFY.
 */
#include "platform/framework/ControlNotify.h"

#include "platform/framework/Wnd.h"

namespace framework {

namespace {

CWnd *parentWindow(QWidget *control)
{
    // A null control or one without a parent widget has no one to notify.
    return control && control->parentWidget() ? CWnd::OwnerOf(control->parentWidget()) : nullptr;
}

} // namespace

BOOL NotifyParent(QWidget *control, WORD code)
{
    CWnd *parent = parentWindow(control);
    if (!parent)
        return FALSE;
    const int id = controlId(control);
    const HWND from = CWnd::FromWidget(control)->GetSafeHwnd();
    // Low word of wParam is the id truncated to WORD, high word the code, and lParam is the
    // sender's handle.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), static_cast<LPARAM>(from));
    return TRUE;
}

LRESULT NotifyParent(QWidget *control, NMHDR *header)
{
    CWnd *parent = parentWindow(control);
    if (!parent)
        return 0;
    // The caller sets `code`; only the sender fields are filled here, then the caller's header is
    // passed by address.
    header->hwndFrom = CWnd::FromWidget(control)->GetSafeHwnd();
    header->idFrom = static_cast<UINT_PTR>(controlId(control));
    return parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

} // namespace framework
