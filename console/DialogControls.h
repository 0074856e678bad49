#pragma once
// Typed access to a dialog's controls by their template ids.
#include "platform/framework/Wnd.h"

#include <QWidget>

template<typename Control>
Control *DialogControl(const framework::CWnd *dialog, int id)
{
    framework::CWnd *item = dialog->GetDlgItem(id);
    return item ? qobject_cast<Control *>(item->GetWidget()) : nullptr;
}
