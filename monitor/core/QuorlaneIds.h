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

// Finding, loading and repairing the configuration file at start-up.
constexpr UINT IDS_REMOVE_CFG = 60842;               // "Remove Configuration File !"
constexpr UINT IDS_CFG_FAIL = 60843;                 // "Configuration File Fail !"
constexpr UINT IDS_REMOVE_CFG_FAIL_CLOSE = 60844;    // "Remove Configuration File Fail and Quorlane close!"
constexpr UINT IDS_CFG_KEY_NOT_REMOVED = 60845;      // "Config File Key not match & cannot removed !"
constexpr UINT IDS_CFG_VERSION_NOT_REMOVED = 60846;  // "Config File version not match & cannot removed !"
constexpr UINT IDS_CFG_OPERATION_FAIL = 60847;       // "Config File Operation Fail !"
// Our own: a replaced file is kept beside the new one.
constexpr UINT IDS_CFG_BACKUP_KEPT = 61900;          // "The old file is kept as %1."

// Captions of the default grid columns.
constexpr UINT IDS_COL_STATUS = 60223;
constexpr UINT IDS_COL_GROUP = 60683;                // also the main dialog's group box
constexpr UINT IDS_COL_DEVICE_NAME = 60684;
constexpr UINT IDS_COL_IP = 60808;
constexpr UINT IDS_COL_IN_VOL = 60809;
constexpr UINT IDS_COL_OUT_VOL = 60810;
constexpr UINT IDS_COL_OUT_LOAD = 60811;
constexpr UINT IDS_COL_BAT_CAP = 60812;
constexpr UINT IDS_COL_TEMP = 60813;
constexpr UINT IDS_COL_IN_FREQ = 60814;
constexpr UINT IDS_COL_BROWSE = 60815;
constexpr UINT IDS_COL_TEMP1 = 60816;
constexpr UINT IDS_COL_TEMP2 = 60817;
constexpr UINT IDS_COL_HUM1 = 60818;
constexpr UINT IDS_COL_HUM2 = 60819;
constexpr UINT IDS_COL_HUM = 60820;
constexpr UINT IDS_COL_ALARM1 = 60821;
constexpr UINT IDS_COL_ALARM2 = 60822;
constexpr UINT IDS_COL_ALARM3 = 60823;
constexpr UINT IDS_COL_ALARM4 = 60824;
constexpr UINT IDS_COL_SET = 60825;
constexpr UINT IDS_COL_VOLTAGE = 60826;
constexpr UINT IDS_COL_CURRENT = 60827;
constexpr UINT IDS_ATS_GROUP = 61001;
constexpr UINT IDS_ATS_DEVICE_NAME = 61002;
constexpr UINT IDS_ATS_IP = 61003;
constexpr UINT IDS_ATS_SOURCE_A_VOLTAGE = 61004;
constexpr UINT IDS_ATS_SOURCE_A_FREQUENCY = 61005;
constexpr UINT IDS_ATS_SOURCE_B_VOLTAGE = 61006;
constexpr UINT IDS_ATS_SOURCE_B_FREQUENCY = 61007;
constexpr UINT IDS_ATS_OUTPUT_VOLTAGE = 61008;
constexpr UINT IDS_ATS_OUTPUT_FREQUENCY = 61009;
constexpr UINT IDS_ATS_OUTPUT_CURRENT = 61010;
constexpr UINT IDS_ATS_OUTPUT_LOAD = 61011;
constexpr UINT IDS_ATS_TEMPERATURE = 61012;
constexpr UINT IDS_ATS_SOURCE_A_STATUS = 61013;
constexpr UINT IDS_ATS_SOURCE_B_STATUS = 61014;

// The main dialog.
constexpr UINT IDS_PARAMETER = 60681;                // "Parameter"
constexpr UINT IDS_CLOSE = 60682;                    // "Close"

// The Add Device dialog.
constexpr UINT IDS_ADD_DEVICE_CAPTION = 60687;       // "Add Device"
constexpr UINT IDS_CANCEL = 60703;                   // "Cancel"
constexpr UINT IDS_COL_DEVICE_TYPE = 60828;          // "Device Type"
constexpr UINT IDS_ADD_DEVICE_PROMPT = 60829;        // "Select your device then click 'Add'"
constexpr UINT IDS_ADD = 60936;                      // "Add"

// The device grids: captions of the per-line voltage columns and the Add
// Device list's check.
constexpr UINT IDS_COL_IN_VOL_R = 60930;            // "In VolR"
constexpr UINT IDS_COL_IN_VOL_S = 60931;            // "In VolS"
constexpr UINT IDS_COL_IN_VOL_T = 60932;            // "In VolT"
constexpr UINT IDS_COL_OUT_VOL_R = 60933;           // "Out VolR"
constexpr UINT IDS_COL_OUT_VOL_S = 60934;           // "Out VolS"
constexpr UINT IDS_COL_OUT_VOL_T = 60935;           // "Out VolT"
constexpr UINT IDS_ITEM_COUNT_NOT_MATCH = 60831;    // "Item Count not match !"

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

// The Add Device dialog (resources/dialogs/Quorlane/133.json: Pelwick may
// use the number as well).
constexpr UINT IDD_ADD_DEVICE = 133;
namespace add_device_dialog {
constexpr UINT IDC_PROMPT = 1451;
constexpr UINT IDC_LIST_PLACE = 1008;                // replaced by the list
constexpr UINT IDC_ADD = 1;                          // IDOK
constexpr UINT IDC_CANCEL = 2;                       // IDCANCEL
} // namespace add_device_dialog
