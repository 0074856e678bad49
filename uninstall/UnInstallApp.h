#pragma once
// UnInstall asks a running console to close: it writes the close request
// into the console's close-request memory and ends at once. It has no
// window, takes no arguments and does not wait for the console.
#include "platform/core/WinTypes.h"

class CUnInstallApp
{
public:
    // Writes the request; FALSE always, so no message loop runs.
    BOOL InitInstance();
};
