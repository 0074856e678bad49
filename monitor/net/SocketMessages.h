#pragma once
// Messages between the device monitor's sockets and their owners.
#include "platform/core/WinTypes.h"

// To the owner, sent (not posted): wParam is a `const CInfoSnmp *` lent for
// the duration of the call only.
constexpr UINT WM_SNMP_REPLY = WM_USER + 3;
// To the owner, sent: wParam is a `const CInfoTFTP *` lent for the call only.
constexpr UINT WM_TFTP_REPLY = WM_USER + 8;
// A socket's own notification: its datagrams are waiting.
constexpr UINT WM_SOCKET_NOTIFY = WM_USER + 9;
