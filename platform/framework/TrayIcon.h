#pragma once
// The notification-area icon. Mouse actions on it come back to the owner
// window as its callback message (wParam icon id, lParam WM_LBUTTONDBLCLK,
// WM_LBUTTONUP or WM_RBUTTONUP). Without a system tray the icon is kept
// but not shown.
#include "platform/core/MessageIds.h"

#include <QIcon>
#include <QString>

namespace framework {

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;
constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

struct NOTIFYICONDATA
{
    HWND hWnd = 0;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;
};

// FALSE when adding an icon that exists, or changing or deleting one that does not.
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA *data);
// Whether the icon (window, id) exists now.
bool trayIconExists(HWND hwnd, UINT id);
// Whether it is shown in a system tray, where a person can click it.
bool trayIconShown(HWND hwnd, UINT id);

} // namespace framework
