#pragma once
// Quorlane's resource ids, all of them, as a resource header would hold them:
// string ids (texts in resources/strings/quorlane.txt), menu and command ids
// (resources/menus/<id>.json) and dialog and control ids
// (resources/dialogs/<id>.json).
//
// tests/resources reads this file, so it keeps a plain layout: one
// `constexpr UINT NAME = number;` a line. The ID_ commands after an IDR_
// menu are items of that menu; the IDC_ controls after an IDD_ template are
// controls of that template and sit in a namespace of their own, as two
// templates may give one name different numbers.
#include "platform/core/WinTypes.h"

// ---- Strings

// The client end of the link to the console.
constexpr UINT IDS_FAILED_TO_CONNECT = 60834;        // "Failed to connect Velmora !"

// ---- Dialogs and their controls

// The main dialog.
constexpr UINT IDD_QUORLANE_DIALOG = 102;
namespace quorlane_dialog {
constexpr UINT IDC_KIND_COMBO = 1000;
constexpr UINT IDC_ADD_DEVICE = 1001;                // "+"
constexpr UINT IDC_DELETE = 1002;                    // "-"
constexpr UINT IDC_PARAMETER = 1003;
constexpr UINT IDC_GROUP_FRAME = 1398;
constexpr UINT IDC_GROUP_COMBO = 1079;
constexpr UINT IDC_CLOSE = 8;                        // hides the dialog
constexpr UINT IDC_EXIT = 1006;
} // namespace quorlane_dialog
