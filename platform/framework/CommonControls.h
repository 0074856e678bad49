#pragma once
// The common controls as dialog-template classes, and the window-style
// handling that every control shares. Control ids: framework::controlId and
// setControlId of Wnd.h.
#include "platform/framework/WindowStyles.h"

class QWidget;

namespace framework {

// Registers the makers of "SysListView32", "SysTreeView32", "Edit",
// "ComboBox", "ListBox", "msctls_progress32", "msctls_statusbar32" and
// "ToolbarWindow32" with registerControlClass.
void registerCommonControls();

// WS_VISIBLE, WS_DISABLED and WS_TABSTOP.
void applyWindowStyle(QWidget *control, DWORD style);

} // namespace framework
