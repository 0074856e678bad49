#pragma once
// Every message box of the programs goes through one service, so the GUI
// can show it as a dialog and a test can answer it without a window.
#include "platform/core/WinTypes.h"

#include <QString>

namespace platform {

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Shows `text` with the MB_* `style` and returns the IDOK/IDCANCEL/IDYES/IDNO answer.
    virtual int show(HWND owner, const QString &text, const QString &caption, UINT style) = 0;
};

// The service in use; until one is installed, boxes go to standard error and
// are answered with the first button.
MessageBoxService &messageBoxes();
// Installs `service` (not owned); null restores the default.
void setMessageBoxService(MessageBoxService *service);

// The AfxMessageBox-style call the programs use.
int MessageBox(HWND owner, const QString &text, const QString &caption, UINT style);

} // namespace platform
