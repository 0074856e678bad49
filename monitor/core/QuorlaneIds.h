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

// ---- Device pages and the multi-device containers (monitor/pages)

// The Drevan device page. Every device page template gives its device
// combo, Delete button, name label and status label the ids of device_page.
constexpr UINT IDD_DREVAN_DEVICE = 164;
namespace device_page {
constexpr UINT IDC_DEVICE_COMBO = 1017;
constexpr UINT IDC_DELETE = 1002;
constexpr UINT IDC_NAME = 1121;
constexpr UINT IDC_STATUS = 1122;
} // namespace device_page
namespace drevan_device_dialog {
constexpr UINT IDC_CPU_LOADING_CAPTION = 1486;
constexpr UINT IDC_MEMORY_USAGE_CAPTION = 1498;
constexpr UINT IDC_IO_USAGE_CAPTION = 1502;
constexpr UINT IDC_TEMPERATURE_CAPTION = 1504;
constexpr UINT IDC_RAID_LEVEL_CAPTION = 1475;
constexpr UINT IDC_MAX_CAPACITY_CAPTION = 1476;
constexpr UINT IDC_FREE_CAPACITY_CAPTION = 1477;
constexpr UINT IDC_MAX_BANDWIDTH_CAPTION = 1487;
constexpr UINT IDC_BANDWIDTH_USAGE_CAPTION = 1488;
constexpr UINT IDC_INCOMING_CAPTION = 1489;
constexpr UINT IDC_OUTGOING_CAPTION = 1490;
constexpr UINT IDC_VOLTAGE_CAPTION = 1495;
constexpr UINT IDC_AMP_CAPTION = 1496;
constexpr UINT IDC_CPU_LOADING = 1497;
constexpr UINT IDC_MEMORY_USAGE = 1501;
constexpr UINT IDC_IO_USAGE = 1503;
constexpr UINT IDC_TEMPERATURE = 1505;
constexpr UINT IDC_RAID_LEVEL = 1483;
constexpr UINT IDC_MAX_CAPACITY = 1484;
constexpr UINT IDC_FREE_CAPACITY = 1485;
constexpr UINT IDC_MAX_BANDWIDTH = 1491;
constexpr UINT IDC_BANDWIDTH_USAGE = 1492;
constexpr UINT IDC_INCOMING = 1493;
constexpr UINT IDC_OUTGOING = 1494;
constexpr UINT IDC_VOLTAGE = 1499;
constexpr UINT IDC_AMP = 1500;
} // namespace drevan_device_dialog

// The Halvendor device page.
constexpr UINT IDD_NAS_DEVICE = 161;
namespace nas_device_dialog {
constexpr UINT IDC_FW_VERSION_CAPTION = 1467;
constexpr UINT IDC_SERVER_NAME_CAPTION = 1468;
constexpr UINT IDC_UP_TIME_CAPTION = 1469;
constexpr UINT IDC_CPU_USAGE_CAPTION = 1471;
constexpr UINT IDC_TOTAL_MEM_CAPTION = 1472;
constexpr UINT IDC_FREE_MEM_CAPTION = 1473;
constexpr UINT IDC_USED_MEM_CAPTION = 1474;
constexpr UINT IDC_CPU_TEMP_CAPTION = 1475;
constexpr UINT IDC_TEMP_CAPTION = 1369;
constexpr UINT IDC_NETWORK_NUM_CAPTION = 1497;
constexpr UINT IDC_TEAMING_MODE_CAPTION = 1498;
constexpr UINT IDC_IP_ADDRESS_CAPTION = 1502;
constexpr UINT IDC_NETMASK_CAPTION = 1503;
constexpr UINT IDC_MAC_ADDRESS_CAPTION = 1504;
constexpr UINT IDC_VOLUME_NAME_CAPTION = 1485;
constexpr UINT IDC_RAID_TYPE_CAPTION = 1486;
constexpr UINT IDC_FILE_SYSTEM_CAPTION = 1487;
constexpr UINT IDC_TOTAL_SIZE_CAPTION = 1488;
constexpr UINT IDC_FREE_SIZE_CAPTION = 1489;
constexpr UINT IDC_VOLUME_STATUS_CAPTION = 1490;
constexpr UINT IDC_FW_VERSION = 1476;
constexpr UINT IDC_SERVER_NAME = 1477;
constexpr UINT IDC_UP_TIME = 1478;
constexpr UINT IDC_CPU_USAGE = 1479;
constexpr UINT IDC_TOTAL_MEM = 1480;
constexpr UINT IDC_FREE_MEM = 1481;
constexpr UINT IDC_USED_MEM = 1482;
constexpr UINT IDC_CPU_TEMP = 1483;
constexpr UINT IDC_TEMP = 1083;
constexpr UINT IDC_NETWORK_NUM = 1499;
constexpr UINT IDC_TEAMING_MODE = 1500;
constexpr UINT IDC_IP_ADDRESS = 1505;
constexpr UINT IDC_NETMASK = 1506;
constexpr UINT IDC_MAC_ADDRESS = 1507;
constexpr UINT IDC_VOLUME_NAME = 1491;
constexpr UINT IDC_RAID_TYPE = 1492;
constexpr UINT IDC_FILE_SYSTEM = 1493;
constexpr UINT IDC_TOTAL_SIZE = 1494;
constexpr UINT IDC_FREE_SIZE = 1495;
constexpr UINT IDC_VOLUME_STATUS = 1496;
} // namespace nas_device_dialog

// The multi-device containers: each marks where its first device page goes.
constexpr UINT IDD_DREVAN_CONTAINER = 165;
namespace drevan_container_dialog {
constexpr UINT IDC_PLACEHOLDER = 1158;
} // namespace drevan_container_dialog
constexpr UINT IDD_TERVALON2_CONTAINER = 154;
namespace tervalon2_container_dialog {
constexpr UINT IDC_PLACEHOLDER = 1158;
} // namespace tervalon2_container_dialog
constexpr UINT IDD_NAS_CONTAINER = 160;
namespace nas_container_dialog {
constexpr UINT IDC_PLACEHOLDER = 1158;
} // namespace nas_container_dialog
constexpr UINT IDD_TERVALON_PRO_CONTAINER = 142;
namespace tervalon_pro_container_dialog {
constexpr UINT IDC_PLACEHOLDER = 1094;
} // namespace tervalon_pro_container_dialog
constexpr UINT IDD_SORVIK8000_CONTAINER = 141;
namespace sorvik8000_container_dialog {
constexpr UINT IDC_PLACEHOLDER = 1158;
} // namespace sorvik8000_container_dialog
