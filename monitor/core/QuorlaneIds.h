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
// Our own: a read-only file is used as it is and never replaced.
constexpr UINT IDS_CFG_READ_ONLY = 61901;            // "%1 is read-only: changes will not be saved."
// Our own: after why a file was refused (the reasons of engine/RefusedFile,
// under the console's ids); the file is neither read nor replaced.
constexpr UINT IDS_CFG_REFUSED_NOT_SAVED = 61902;    // "The device lists start empty, and nothing is saved to %1."
// Our own: a file there that the user may not read is neither replaced
// nor removed (a system's configuration, say).
constexpr UINT IDS_CFG_NOT_READABLE = 61903;         // "This user may not read %1 (%2): the program runs without it."
// Our own: why a configuration could not be made, or was set aside.
constexpr UINT IDS_CFG_CANNOT_CREATE = 62300;        // "%1 cannot be created in %2: %3"
constexpr UINT IDS_CFG_OTHER_VERSION = 62301;        // "%1 holds version %2; this Quorlane reads version %3."
// Our own: a second device monitor, and a device's web page with no browser.
constexpr UINT IDS_MONITOR_ALREADY_RUNNING = 62302;  // "A device monitor is already running and connected to Velmora."
constexpr UINT IDS_WEB_NO_BROWSER = 62303;              // "No web browser could be started for %1."
// The document layer's reports, the last box before the monitor ends, and
// the setting dialogs' refusals.
constexpr UINT IDS_CFG_CANNOT_OPEN = 62340;          // "Failed to open document."
constexpr UINT IDS_CFG_FILE_FORMAT = 62341;          // "Unexpected file format."
constexpr UINT IDS_QUORLANE_WILL_CLOSE = 62342;      // "Quorlane will be closed !"
constexpr UINT IDS_ILLEGAL_INPUT = 62343;            // "Illegal input!"
constexpr UINT IDS_SELECT_DO = 62344;                // "Please select DO%1 !"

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

// The threshold dialogs of the list-view kinds.
constexpr UINT IDS_THR_ORBA_INPUT_VOLTAGE = 60689;     // "Input Voltage"
constexpr UINT IDS_THR_PHASE_R = 60690;                // "Phase R"
constexpr UINT IDS_THR_PHASE_S = 60691;                // "Phase S"
constexpr UINT IDS_THR_PHASE_T = 60692;                // "Phase T"
constexpr UINT IDS_THR_ORBA_BATTERY_CAPACITY = 60693;  // "Battery Capacity"
constexpr UINT IDS_THR_ORBA_OUTPUT_VOLTAGE = 60694;    // "Output Voltage"
constexpr UINT IDS_THR_ORBA_TEMPERATURE = 60695;       // "Temperature"
constexpr UINT IDS_THR_ORBA_OUTPUT_LOAD = 60696;       // "Output Load"
constexpr UINT IDS_THR_ORBA_INPUT_FREQUENCY = 60697;   // "Input Frequence"
constexpr UINT IDS_THR_ABOVE = 60698;                  // "Above"
constexpr UINT IDS_THR_BELOW = 60699;                  // "Below"
constexpr UINT IDS_THR_CRITICAL = 60700;               // "Critical"
constexpr UINT IDS_THR_WARNING = 60701;                // "Warning"
constexpr UINT IDS_THR_APPLY = 60702;                  // "Apply"
constexpr UINT IDS_THR_TEMPERATURE_1 = 60704;          // "Temperature-1"
constexpr UINT IDS_THR_TEMPERATURE_2 = 60705;          // "Temperature-2"
constexpr UINT IDS_THR_HUMIDITY_1 = 60706;             // "Humidity-1"
constexpr UINT IDS_THR_HUMIDITY_2 = 60707;             // "Humidity-2"
constexpr UINT IDS_THR_ALARM_1 = 60708;                // "Alarm-1"
constexpr UINT IDS_THR_ALARM_2 = 60709;                // "Alarm-2"
constexpr UINT IDS_THR_ALARM_3 = 60710;                // "Alarm-3"
constexpr UINT IDS_THR_ALARM_4 = 60711;                // "Alarm-4"
constexpr UINT IDS_THR_TEMPERATURE = 60712;            // "Temperature"
constexpr UINT IDS_THR_HUMIDITY = 60713;               // "Humidity"
constexpr UINT IDS_THR_ORBA_PARAMETER = 60730;         // "Orba Parameter"
constexpr UINT IDS_THR_TERVALON_PARAMETER = 60731;     // "Tervalon Parameter"
constexpr UINT IDS_THR_VOLTAGE = 60739;                // "Voltage"
constexpr UINT IDS_THR_CURRENT = 60740;                // "Current"
constexpr UINT IDS_THR_ATS_SOURCE_A_VOLTAGE_ROW = 60985; // "Source A Voltage"
constexpr UINT IDS_THR_ATS_SOURCE_A_FREQUENCY_ROW = 60986; // "Source A Frequency"
constexpr UINT IDS_THR_ATS_SOURCE_B_VOLTAGE_ROW = 60987; // "Source B Voltage"
constexpr UINT IDS_THR_ATS_SOURCE_B_FREQUENCY_ROW = 60988; // "Source B Frequency"
constexpr UINT IDS_THR_ATS_OUTPUT_VOLTAGE_ROW = 60989; // "Output Voltage"
constexpr UINT IDS_THR_ATS_OUTPUT_FREQUENCY_ROW = 60990; // "Output Frequency"
constexpr UINT IDS_THR_ATS_OUTPUT_CURRENT_ROW = 60991; // "Output Current"
constexpr UINT IDS_THR_ATS_OUTPUT_LOAD_ROW = 60992;    // "Output Load"
constexpr UINT IDS_THR_ATS_TEMPERATURE_ROW = 60993;    // "Temperature"
constexpr UINT IDS_THR_ATS_ABOVE = 60994;              // "Above"
constexpr UINT IDS_THR_ATS_BELOW = 60995;              // "Below"
constexpr UINT IDS_THR_ATS_CRITICAL = 60996;           // "Critical"
constexpr UINT IDS_THR_ATS_WARNING = 60997;            // "Warning"
constexpr UINT IDS_THR_ATS_APPLY = 60998;              // "Apply"
constexpr UINT IDS_THR_ATS_CANCEL = 60999;             // "Cancel"
constexpr UINT IDS_THR_ATS_PARAMETER = 61000;          // "ATS Parameter"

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
// ---- The parameter and setting dialogs of the Tervalon II, Tervalon Pro,
// Tervalon IO 2400, Sorvik 8000 and Sorvik 1200 kinds, and Set DO.

// Strings.
constexpr UINT IDS_P2_TEMPERATURE = 60187;           // "Temperature"
constexpr UINT IDS_P2_HUMIDITY = 60188;              // "Humidity"
constexpr UINT IDS_T2_EMD1 = 60200;                  // "EMD-1" (60201 to 60203: EMD-2 to EMD-4)
constexpr UINT IDS_T2_EMD2 = 60201;
constexpr UINT IDS_T2_EMD3 = 60202;
constexpr UINT IDS_T2_EMD4 = 60203;
constexpr UINT IDS_T2_CRITICAL = 60204;              // "Critical"
constexpr UINT IDS_T2_WARNING = 60205;               // "Warning"
constexpr UINT IDS_T2_TEMPERATURE = 60206;           // "Temperature"
constexpr UINT IDS_T2_HUMIDITY = 60207;              // "Humidity"
constexpr UINT IDS_T2_VDC1 = 60210;                  // "VDC Sensor-1"
constexpr UINT IDS_T2_VDC2 = 60211;                  // "VDC Sensor-2"
constexpr UINT IDS_T2_ABOVE = 60212;                 // "Above"
constexpr UINT IDS_T2_BELOW = 60213;                 // "Below"
constexpr UINT IDS_T2_APPLY = 60214;                 // "Apply"
constexpr UINT IDS_T2_CANCEL = 60215;                // "Cancel"
constexpr UINT IDS_EMD_DO1 = 60722;                  // "DO-1"
constexpr UINT IDS_EMD_DO2 = 60723;                  // "DO-2"
constexpr UINT IDS_T2_CAPTION = 60732;               // "TervalonII Parameter"
constexpr UINT IDS_EMD_CAPTION = 60733;              // "TervalonPro Parameter"
constexpr UINT IDS_P2_DISABLE = 60734;               // "Disable"
constexpr UINT IDS_EMD_ACTIVE = 60735;               // "Active"
constexpr UINT IDS_EMD_INACTIVE = 60736;             // "Inactive"
constexpr UINT IDS_P2_ON = 60737;                    // "ON"
constexpr UINT IDS_P2_OFF = 60738;                   // "OFF"
constexpr UINT IDS_SV_INPUT_VOLTAGE = 60741;         // "Input Voltage"
constexpr UINT IDS_SV_INPUT_CURRENT = 60742;         // "Input Current"
constexpr UINT IDS_SV_INPUT_FREQUENCY = 60743;       // "Input Frequency"
constexpr UINT IDS_SV_INLET = 60746;                 // "Inlet"
constexpr UINT IDS_SV_POWER_STATUS = 60749;          // "Power Status"
constexpr UINT IDS_SV_OUTPUT_CURRENT = 60750;        // "Output Current"
constexpr UINT IDS_SV_OUTLET = 60753;                // "Outlet"
constexpr UINT IDS_SV_ON = 60755;                    // "On"
constexpr UINT IDS_SV_OFF = 60756;                   // "Off"
constexpr UINT IDS_SV_OFF_TO_ON = 60757;             // "OffToOn"
constexpr UINT IDS_SV_ON_TO_OFF = 60758;             // "OnToOff"
constexpr UINT IDS_SV_POWER = 60759;                 // "Power"
constexpr UINT IDS_SV_KWH = 60760;                   // "Cumulative Kilo-Watt Hours"
constexpr UINT IDS_SV_POWER_FACTOR = 60762;          // "Power Factor"
constexpr UINT IDS_SV_OUTLET_VOLTAGE = 60771;        // "Outlet Voltage"
constexpr UINT IDS_SV_OUTLET_CURRENT = 60772;        // "Outlet Current"
constexpr UINT IDS_SV_OUTLET_POWER = 60773;          // "Outlet Power"
constexpr UINT IDS_IO_NORMAL_OPEN = 60859;           // "Normal Open"
constexpr UINT IDS_IO_NORMAL_CLOSE = 60860;          // "Normal Close"
constexpr UINT IDS_IO_THRESHOLD_HIGH = 60861;        // "Threshold High"
constexpr UINT IDS_IO_THRESHOLD_LOW = 60862;         // "Threshold Low"
constexpr UINT IDS_IO_CLOSE = 60863;                 // "Close"
// Our own: what the dialogs report instead of failing quietly.
constexpr UINT IDS_CFG_SAVE_FAILED = 61950;          // "The settings could not be saved to %1: %2."
constexpr UINT IDS_SET_COMMUNITY_TOO_LONG = 61951;   // "%1: its write community is longer than 16 characters; nothing was sent."
constexpr UINT IDS_SET_NOT_OVER_V3 = 61952;          // "%1: settings are not written over SNMPv3; nothing was sent."

// The Tervalon IO 2400 settings dialog. Runs of ids: DI1 to DI8, DO1 to
// DO4 and AI1 to AI4 count up from the first.
constexpr UINT IDD_TERVALON_IO2400_PARA = 144;
namespace io2400_para_dialog {
constexpr UINT IDC_DI_DISABLE1 = 1143;               // to 1150
constexpr UINT IDC_DI_NORMAL_OPEN1 = 1078;           // to 1085
constexpr UINT IDC_DI_NORMAL_CLOSE1 = 1086;          // to 1093
constexpr UINT IDC_DO_DISABLE1 = 1151;               // to 1154
constexpr UINT IDC_DO_ON1 = 1094;                    // to 1097
constexpr UINT IDC_DO_OFF1 = 1102;                   // to 1105
constexpr UINT IDC_AI_VOLTAGE1 = 1118;               // to 1121
constexpr UINT IDC_AI_CURRENT1 = 1122;               // to 1125
constexpr UINT IDC_AI_HIGH1 = 1110;                  // to 1113
constexpr UINT IDC_AI_LOW1 = 1114;                   // to 1117
constexpr UINT IDC_AI_HIGH_LABEL1 = 1453;            // 1453, 1455, 1457, 1459
constexpr UINT IDC_AI_LOW_LABEL1 = 1454;             // 1454, 1456, 1458, 1460
constexpr UINT IDC_TEMP_BOX = 1452;
constexpr UINT IDC_HUM_BOX = 1463;
constexpr UINT IDC_TEMP_CRITICAL = 1156;
constexpr UINT IDC_TEMP_WARNING = 1163;
constexpr UINT IDC_HUM_CRITICAL = 1155;
constexpr UINT IDC_HUM_WARNING = 1166;
constexpr UINT IDC_TEMP_CRITICAL_LABEL = 1464;
constexpr UINT IDC_TEMP_WARNING_LABEL = 1465;
constexpr UINT IDC_HUM_CRITICAL_LABEL = 1461;
constexpr UINT IDC_HUM_WARNING_LABEL = 1462;
constexpr UINT IDC_TEMP_ABOVE = 1164;
constexpr UINT IDC_TEMP_BELOW = 1165;
constexpr UINT IDC_HUM_ABOVE = 1167;
constexpr UINT IDC_HUM_BELOW = 1168;
constexpr UINT IDC_SET = 1126;
constexpr UINT IDC_CLOSE = 1160;
} // namespace io2400_para_dialog

// The Set DO dialog.
constexpr UINT IDD_SET_DO = 145;
namespace set_do_dialog {
constexpr UINT IDC_DEVICE_LINE = 1170;
constexpr UINT IDC_DO1 = 1166;                       // to 1169: DO1 to DO4
constexpr UINT IDC_SET = 1161;
constexpr UINT IDC_QUIT = 2;
} // namespace set_do_dialog

// The Tervalon Pro EMD setting dialog.
constexpr UINT IDD_TERVALON_PRO_EMD_SETTING = 148;
namespace emd_setting_dialog {
constexpr UINT IDC_TEMP_BOX = 1369;
constexpr UINT IDC_HUM_BOX = 1370;
constexpr UINT IDC_ALARM1_BOX = 1419;
constexpr UINT IDC_ALARM2_BOX = 1420;
constexpr UINT IDC_DO1_BOX = 1421;
constexpr UINT IDC_DO2_BOX = 1422;
constexpr UINT IDC_TEMP_CRITICAL_LABEL = 1399;
constexpr UINT IDC_TEMP_WARNING_LABEL = 1400;
constexpr UINT IDC_HUM_CRITICAL_LABEL = 1401;
constexpr UINT IDC_HUM_WARNING_LABEL = 1402;
constexpr UINT IDC_TEMP_CRITICAL = 1109;
constexpr UINT IDC_TEMP_WARNING = 1112;
constexpr UINT IDC_HUM_CRITICAL = 1115;
constexpr UINT IDC_HUM_WARNING = 1116;
constexpr UINT IDC_TEMP_ABOVE = 1113;
constexpr UINT IDC_TEMP_BELOW = 1114;
constexpr UINT IDC_HUM_ABOVE = 1117;
constexpr UINT IDC_HUM_BELOW = 1118;
constexpr UINT IDC_ALARM1_DISABLE = 1103;
constexpr UINT IDC_ALARM1_ACTIVE = 1102;
constexpr UINT IDC_ALARM1_INACTIVE = 1101;
constexpr UINT IDC_ALARM2_DISABLE = 1106;
constexpr UINT IDC_ALARM2_ACTIVE = 1105;
constexpr UINT IDC_ALARM2_INACTIVE = 1104;
constexpr UINT IDC_DO1_ON = 1107;
constexpr UINT IDC_DO1_OFF = 1108;
constexpr UINT IDC_DO2_ON = 1110;
constexpr UINT IDC_DO2_OFF = 1111;
constexpr UINT IDC_APPLY = 1099;
constexpr UINT IDC_CANCEL = 2;
} // namespace emd_setting_dialog

// The Sorvik 8000 parameter dialog; rows 1 to 4: input voltage, input
// current, input frequency, output current.
constexpr UINT IDD_SORVIK8000_PARA = 151;
namespace sorvik8000_para_dialog {
constexpr UINT IDC_INLET_BOX = 1423;
constexpr UINT IDC_OUTLET_BOX = 1427;
constexpr UINT IDC_ROW1_BOX = 1424;                  // 1424, 1425, 1426, 1428
constexpr UINT IDC_ROW4_BOX = 1428;
constexpr UINT IDC_POWER_STATUS_BOX = 1429;
constexpr UINT IDC_ROW1_CRITICAL_LABEL = 1399;       // 1399, 1401, 1403, 1405; Warning one higher
constexpr UINT IDC_ROW1_CRITICAL = 1220;             // rows' Critical, Warning, Above, Below run on by four
constexpr UINT IDC_ROW1_WARNING = 1221;
constexpr UINT IDC_ROW1_ABOVE = 1222;
constexpr UINT IDC_ROW1_BELOW = 1223;
constexpr UINT IDC_POWER_OFF = 1237;                 // 1237 Off, 1238 On, 1239 OffToOn, 1240 OnToOff
constexpr UINT IDC_POWER_ON_TO_OFF = 1240;
constexpr UINT IDC_APPLY = 1015;
constexpr UINT IDC_CANCEL = 1006;
} // namespace sorvik8000_para_dialog

// The Sorvik 1200 parameter dialog; rows in the order of the setting record.
constexpr UINT IDD_SORVIK1200_PARA = 153;
namespace sorvik1200_para_dialog {
constexpr UINT IDC_INLET_BOX = 1423;
constexpr UINT IDC_EMD_BOX = 1424;
constexpr UINT IDC_OUTLET_BOX = 1425;
constexpr UINT IDC_ROW1_CRITICAL = 1220;
constexpr UINT IDC_ROW1_WARNING = 1221;
constexpr UINT IDC_ROW1_ABOVE = 1222;
constexpr UINT IDC_ROW12_CRITICAL = 1272;
constexpr UINT IDC_ROW12_ABOVE = 1274;
constexpr UINT IDC_APPLY = 1015;
constexpr UINT IDC_CANCEL = 1006;
} // namespace sorvik1200_para_dialog

// The Tervalon II parameter dialog.
constexpr UINT IDD_TERVALON2_PARA = 155;
namespace tervalon2_para_dialog {
constexpr UINT IDC_EMD1_CAPTION = 1379;              // 1379, 1392, 1405, 1418
constexpr UINT IDC_EMD1_TEMP_CAPTION = 1082;         // to 1085
constexpr UINT IDC_VDC1_CAPTION = 1393;
constexpr UINT IDC_VDC2_CAPTION = 1395;
constexpr UINT IDC_EMD1_TEMP_CRITICAL = 1157;        // Critical, Warning of temperature, then of humidity; the next EMD four higher
constexpr UINT IDC_EMD1_TEMP_WARNING = 1158;
constexpr UINT IDC_EMD1_HUM_CRITICAL = 1159;
constexpr UINT IDC_EMD1_HUM_WARNING = 1160;
constexpr UINT IDC_VDC1_CRITICAL = 1173;
constexpr UINT IDC_VDC1_WARNING = 1174;
constexpr UINT IDC_VDC2_CRITICAL = 1175;
constexpr UINT IDC_VDC2_WARNING = 1176;
constexpr UINT IDC_EMD1_TEMP_ABOVE = 1388;
constexpr UINT IDC_EMD1_TEMP_BELOW = 1389;
constexpr UINT IDC_VDC1_ABOVE = 1434;
constexpr UINT IDC_VDC2_BELOW = 1440;
constexpr UINT IDC_APPLY = 1378;
constexpr UINT IDC_CANCEL = 2;
} // namespace tervalon2_para_dialog

// ---- Threshold dialogs of the list-view kinds, and the kinds' list pages

// The ATS thresholds.
constexpr UINT IDD_ATS_PARA = 167;
namespace ats_para_dialog {
constexpr UINT IDC_ENABLE_1 = 1506;
constexpr UINT IDC_ENABLE_2 = 1509;
constexpr UINT IDC_ENABLE_3 = 1514;
constexpr UINT IDC_ENABLE_4 = 1519;
constexpr UINT IDC_ENABLE_5 = 1525;
constexpr UINT IDC_ENABLE_6 = 1530;
constexpr UINT IDC_ENABLE_7 = 1533;
constexpr UINT IDC_ENABLE_8 = 1538;
constexpr UINT IDC_ENABLE_9 = 1522;
constexpr UINT IDC_ABOVE_1 = 1549;
constexpr UINT IDC_ABOVE_2 = 1553;
constexpr UINT IDC_ABOVE_3 = 1555;
constexpr UINT IDC_ABOVE_4 = 1559;
constexpr UINT IDC_ABOVE_5 = 1565;
constexpr UINT IDC_ABOVE_6 = 1571;
constexpr UINT IDC_ABOVE_7 = 1575;
constexpr UINT IDC_ABOVE_8 = 1581;
constexpr UINT IDC_ABOVE_9 = 1561;
constexpr UINT IDC_BELOW_1 = 1552;
constexpr UINT IDC_BELOW_2 = 1554;
constexpr UINT IDC_BELOW_3 = 1556;
constexpr UINT IDC_BELOW_4 = 1560;
constexpr UINT IDC_BELOW_5 = 1566;
constexpr UINT IDC_BELOW_6 = 1572;
constexpr UINT IDC_BELOW_7 = 1576;
constexpr UINT IDC_BELOW_8 = 1582;
constexpr UINT IDC_BELOW_9 = 1562;
constexpr UINT IDC_ABOVE_CRITICAL_1 = 1507;
constexpr UINT IDC_ABOVE_CRITICAL_2 = 1510;
constexpr UINT IDC_ABOVE_CRITICAL_3 = 1515;
constexpr UINT IDC_ABOVE_CRITICAL_4 = 1520;
constexpr UINT IDC_ABOVE_CRITICAL_5 = 1526;
constexpr UINT IDC_ABOVE_CRITICAL_6 = 1531;
constexpr UINT IDC_ABOVE_CRITICAL_7 = 1534;
constexpr UINT IDC_ABOVE_CRITICAL_8 = 1539;
constexpr UINT IDC_ABOVE_CRITICAL_9 = 1523;
constexpr UINT IDC_ABOVE_WARNING_1 = 1508;
constexpr UINT IDC_ABOVE_WARNING_2 = 1511;
constexpr UINT IDC_ABOVE_WARNING_3 = 1516;
constexpr UINT IDC_ABOVE_WARNING_4 = 1521;
constexpr UINT IDC_ABOVE_WARNING_5 = 1527;
constexpr UINT IDC_ABOVE_WARNING_6 = 1532;
constexpr UINT IDC_ABOVE_WARNING_7 = 1535;
constexpr UINT IDC_ABOVE_WARNING_8 = 1540;
constexpr UINT IDC_ABOVE_WARNING_9 = 1524;
constexpr UINT IDC_BELOW_CRITICAL_1 = 1512;
constexpr UINT IDC_BELOW_CRITICAL_2 = 1517;
constexpr UINT IDC_BELOW_CRITICAL_3 = 1528;
constexpr UINT IDC_BELOW_CRITICAL_4 = 1536;
constexpr UINT IDC_BELOW_CRITICAL_5 = 1567;
constexpr UINT IDC_BELOW_CRITICAL_6 = 1573;
constexpr UINT IDC_BELOW_CRITICAL_7 = 1577;
constexpr UINT IDC_BELOW_CRITICAL_8 = 1583;
constexpr UINT IDC_BELOW_CRITICAL_9 = 1563;
constexpr UINT IDC_BELOW_WARNING_1 = 1513;
constexpr UINT IDC_BELOW_WARNING_2 = 1518;
constexpr UINT IDC_BELOW_WARNING_3 = 1529;
constexpr UINT IDC_BELOW_WARNING_4 = 1537;
constexpr UINT IDC_BELOW_WARNING_5 = 1568;
constexpr UINT IDC_BELOW_WARNING_6 = 1574;
constexpr UINT IDC_BELOW_WARNING_7 = 1578;
constexpr UINT IDC_BELOW_WARNING_8 = 1584;
constexpr UINT IDC_BELOW_WARNING_9 = 1564;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_1 = 1541;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_2 = 1411;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_3 = 1543;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_4 = 1413;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_5 = 1545;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_6 = 1417;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_7 = 1547;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_8 = 1419;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_9 = 1415;
constexpr UINT IDC_ABOVE_WARNING_LABEL_1 = 1542;
constexpr UINT IDC_ABOVE_WARNING_LABEL_2 = 1412;
constexpr UINT IDC_ABOVE_WARNING_LABEL_3 = 1544;
constexpr UINT IDC_ABOVE_WARNING_LABEL_4 = 1414;
constexpr UINT IDC_ABOVE_WARNING_LABEL_5 = 1546;
constexpr UINT IDC_ABOVE_WARNING_LABEL_6 = 1418;
constexpr UINT IDC_ABOVE_WARNING_LABEL_7 = 1548;
constexpr UINT IDC_ABOVE_WARNING_LABEL_8 = 1420;
constexpr UINT IDC_ABOVE_WARNING_LABEL_9 = 1416;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_1 = 1550;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_2 = 1421;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_3 = 1557;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_4 = 1423;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_5 = 1569;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_6 = 1427;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_7 = 1579;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_8 = 1429;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_9 = 1425;
constexpr UINT IDC_BELOW_WARNING_LABEL_1 = 1551;
constexpr UINT IDC_BELOW_WARNING_LABEL_2 = 1422;
constexpr UINT IDC_BELOW_WARNING_LABEL_3 = 1558;
constexpr UINT IDC_BELOW_WARNING_LABEL_4 = 1424;
constexpr UINT IDC_BELOW_WARNING_LABEL_5 = 1570;
constexpr UINT IDC_BELOW_WARNING_LABEL_6 = 1428;
constexpr UINT IDC_BELOW_WARNING_LABEL_7 = 1580;
constexpr UINT IDC_BELOW_WARNING_LABEL_8 = 1430;
constexpr UINT IDC_BELOW_WARNING_LABEL_9 = 1426;
constexpr UINT IDC_APPLY = 1015;
constexpr UINT IDC_CANCEL = 1006;
} // namespace ats_para_dialog

// The Orba thresholds.
constexpr UINT IDD_ORBA_PARA = 139;
namespace orba_para_dialog {
constexpr UINT IDC_ENABLE_1 = 1009;
constexpr UINT IDC_ENABLE_2 = 1032;
constexpr UINT IDC_ENABLE_3 = 1041;
constexpr UINT IDC_ENABLE_4 = 1046;
constexpr UINT IDC_ENABLE_5 = 1051;
constexpr UINT IDC_ENABLE_6 = 1056;
constexpr UINT IDC_ABOVE_1 = 1019;
constexpr UINT IDC_ABOVE_2 = 1021;
constexpr UINT IDC_ABOVE_3 = 1023;
constexpr UINT IDC_ABOVE_4 = 1025;
constexpr UINT IDC_ABOVE_5 = 1027;
constexpr UINT IDC_ABOVE_6 = 1029;
constexpr UINT IDC_BELOW_1 = 1020;
constexpr UINT IDC_BELOW_2 = 1022;
constexpr UINT IDC_BELOW_3 = 1024;
constexpr UINT IDC_BELOW_4 = 1026;
constexpr UINT IDC_BELOW_5 = 1028;
constexpr UINT IDC_BELOW_6 = 1030;
constexpr UINT IDC_ABOVE_CRITICAL_1 = 1014;
constexpr UINT IDC_ABOVE_CRITICAL_2 = 1037;
constexpr UINT IDC_ABOVE_CRITICAL_3 = 1042;
constexpr UINT IDC_ABOVE_CRITICAL_4 = 1047;
constexpr UINT IDC_ABOVE_CRITICAL_5 = 1052;
constexpr UINT IDC_ABOVE_CRITICAL_6 = 1057;
constexpr UINT IDC_ABOVE_WARNING_1 = 1016;
constexpr UINT IDC_ABOVE_WARNING_2 = 1038;
constexpr UINT IDC_ABOVE_WARNING_3 = 1043;
constexpr UINT IDC_ABOVE_WARNING_4 = 1048;
constexpr UINT IDC_ABOVE_WARNING_5 = 1053;
constexpr UINT IDC_ABOVE_WARNING_6 = 1058;
constexpr UINT IDC_BELOW_CRITICAL_1 = 1017;
constexpr UINT IDC_BELOW_CRITICAL_2 = 1039;
constexpr UINT IDC_BELOW_CRITICAL_3 = 1044;
constexpr UINT IDC_BELOW_CRITICAL_4 = 1049;
constexpr UINT IDC_BELOW_CRITICAL_5 = 1054;
constexpr UINT IDC_BELOW_CRITICAL_6 = 1059;
constexpr UINT IDC_BELOW_WARNING_1 = 1018;
constexpr UINT IDC_BELOW_WARNING_2 = 1040;
constexpr UINT IDC_BELOW_WARNING_3 = 1045;
constexpr UINT IDC_BELOW_WARNING_4 = 1050;
constexpr UINT IDC_BELOW_WARNING_5 = 1055;
constexpr UINT IDC_BELOW_WARNING_6 = 1060;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_1 = 1399;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_2 = 1401;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_3 = 1403;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_4 = 1405;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_5 = 1407;
constexpr UINT IDC_ABOVE_CRITICAL_LABEL_6 = 1409;
constexpr UINT IDC_ABOVE_WARNING_LABEL_1 = 1400;
constexpr UINT IDC_ABOVE_WARNING_LABEL_2 = 1402;
constexpr UINT IDC_ABOVE_WARNING_LABEL_3 = 1404;
constexpr UINT IDC_ABOVE_WARNING_LABEL_4 = 1406;
constexpr UINT IDC_ABOVE_WARNING_LABEL_5 = 1408;
constexpr UINT IDC_ABOVE_WARNING_LABEL_6 = 1410;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_1 = 1411;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_2 = 1413;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_3 = 1415;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_4 = 1417;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_5 = 1419;
constexpr UINT IDC_BELOW_CRITICAL_LABEL_6 = 1421;
constexpr UINT IDC_BELOW_WARNING_LABEL_1 = 1412;
constexpr UINT IDC_BELOW_WARNING_LABEL_2 = 1414;
constexpr UINT IDC_BELOW_WARNING_LABEL_3 = 1416;
constexpr UINT IDC_BELOW_WARNING_LABEL_4 = 1418;
constexpr UINT IDC_BELOW_WARNING_LABEL_5 = 1420;
constexpr UINT IDC_BELOW_WARNING_LABEL_6 = 1422;
constexpr UINT IDC_INPUT_PHASE_R = 1011;
constexpr UINT IDC_INPUT_PHASE_S = 1012;
constexpr UINT IDC_INPUT_PHASE_T = 1013;
constexpr UINT IDC_OUTPUT_PHASE_R = 1034;
constexpr UINT IDC_OUTPUT_PHASE_S = 1035;
constexpr UINT IDC_OUTPUT_PHASE_T = 1036;
constexpr UINT IDC_APPLY = 1015;
constexpr UINT IDC_CANCEL = 1006;
} // namespace orba_para_dialog

// The Fenn thresholds.
constexpr UINT IDD_FENN_PARA = 150;
namespace fenn_para_dialog {
constexpr UINT IDC_ENABLE_1 = 1208;
constexpr UINT IDC_ENABLE_2 = 1209;
constexpr UINT IDC_ENABLE_3 = 1210;
constexpr UINT IDC_ENABLE_4 = 1215;
constexpr UINT IDC_CRITICAL_1 = 1109;
constexpr UINT IDC_CRITICAL_2 = 1115;
constexpr UINT IDC_CRITICAL_3 = 1211;
constexpr UINT IDC_CRITICAL_4 = 1216;
constexpr UINT IDC_WARNING_1 = 1112;
constexpr UINT IDC_WARNING_2 = 1116;
constexpr UINT IDC_WARNING_3 = 1212;
constexpr UINT IDC_WARNING_4 = 1217;
constexpr UINT IDC_ABOVE_1 = 1113;
constexpr UINT IDC_ABOVE_2 = 1117;
constexpr UINT IDC_ABOVE_3 = 1213;
constexpr UINT IDC_ABOVE_4 = 1218;
constexpr UINT IDC_BELOW_1 = 1114;
constexpr UINT IDC_BELOW_2 = 1118;
constexpr UINT IDC_BELOW_3 = 1214;
constexpr UINT IDC_BELOW_4 = 1219;
constexpr UINT IDC_CRITICAL_LABEL_1 = 1399;
constexpr UINT IDC_CRITICAL_LABEL_2 = 1401;
constexpr UINT IDC_CRITICAL_LABEL_3 = 1403;
constexpr UINT IDC_CRITICAL_LABEL_4 = 1405;
constexpr UINT IDC_WARNING_LABEL_1 = 1400;
constexpr UINT IDC_WARNING_LABEL_2 = 1402;
constexpr UINT IDC_WARNING_LABEL_3 = 1404;
constexpr UINT IDC_WARNING_LABEL_4 = 1406;
constexpr UINT IDC_ALARM_1 = 1048;
constexpr UINT IDC_ALARM_2 = 1049;
constexpr UINT IDC_APPLY = 1015;
constexpr UINT IDC_CANCEL = 1006;
} // namespace fenn_para_dialog

// The Tervalon thresholds.
constexpr UINT IDD_TERVALON_PARA = 140;
namespace tervalon_para_dialog {
constexpr UINT IDC_ENABLE_1 = 1028;
constexpr UINT IDC_ENABLE_2 = 1033;
constexpr UINT IDC_ENABLE_3 = 1038;
constexpr UINT IDC_ENABLE_4 = 1043;
constexpr UINT IDC_CRITICAL_1 = 1029;
constexpr UINT IDC_CRITICAL_2 = 1034;
constexpr UINT IDC_CRITICAL_3 = 1039;
constexpr UINT IDC_CRITICAL_4 = 1044;
constexpr UINT IDC_WARNING_1 = 1030;
constexpr UINT IDC_WARNING_2 = 1035;
constexpr UINT IDC_WARNING_3 = 1040;
constexpr UINT IDC_WARNING_4 = 1045;
constexpr UINT IDC_ABOVE_1 = 1031;
constexpr UINT IDC_ABOVE_2 = 1036;
constexpr UINT IDC_ABOVE_3 = 1041;
constexpr UINT IDC_ABOVE_4 = 1046;
constexpr UINT IDC_BELOW_1 = 1032;
constexpr UINT IDC_BELOW_2 = 1037;
constexpr UINT IDC_BELOW_3 = 1042;
constexpr UINT IDC_BELOW_4 = 1047;
constexpr UINT IDC_CRITICAL_LABEL_1 = 1399;
constexpr UINT IDC_CRITICAL_LABEL_2 = 1401;
constexpr UINT IDC_CRITICAL_LABEL_3 = 1403;
constexpr UINT IDC_CRITICAL_LABEL_4 = 1405;
constexpr UINT IDC_WARNING_LABEL_1 = 1400;
constexpr UINT IDC_WARNING_LABEL_2 = 1402;
constexpr UINT IDC_WARNING_LABEL_3 = 1404;
constexpr UINT IDC_WARNING_LABEL_4 = 1406;
constexpr UINT IDC_ALARM_1 = 1048;
constexpr UINT IDC_ALARM_2 = 1049;
constexpr UINT IDC_ALARM_3 = 1050;
constexpr UINT IDC_ALARM_4 = 1051;
constexpr UINT IDC_APPLY = 1015;
constexpr UINT IDC_CANCEL = 1006;
} // namespace tervalon_para_dialog

// The list pages: empty child templates that hold a kind's list view.
constexpr UINT IDD_ORBA_PAGE = 129;
constexpr UINT IDD_TERVALON_PAGE = 130;                 // also the Fenn page
constexpr UINT IDD_TERVALON_IO2400_PAGE = 143;
constexpr UINT IDD_ATS_PAGE = 166;

// ---- Tervalon II and Tervalon Pro device pages

// Texts of the Tervalon II device page.
constexpr UINT IDS_T2_ALARM1 = 60208;                // "Alarm-1"
constexpr UINT IDS_T2_ALARM2 = 60209;                // "Alarm-2"
constexpr UINT IDS_T2_STATUS_CAPTION = 60216;        // "Status"
constexpr UINT IDS_T2_PORT1 = 60217;                 // "Port 01"
constexpr UINT IDS_T2_PORT2 = 60218;
constexpr UINT IDS_T2_PORT3 = 60219;
constexpr UINT IDS_T2_PORT4 = 60220;
constexpr UINT IDS_T2_OUTPUT_WATER = 60221;          // "Output(9V)/water"
constexpr UINT IDS_T2_DELETE = 60688;                // "Delete"
constexpr UINT IDS_T2_UNKNOWN = 60836;               // "Unknown"
constexpr UINT IDS_T2_DISABLED = 60837;              // "Disabled"
constexpr UINT IDS_T2_ACTIVE = 60838;                // "Active"
constexpr UINT IDS_T2_INACTIVE = 60839;              // "Inactive"
constexpr UINT IDS_T2_ON_CLOSE = 60840;              // "On-Close"
constexpr UINT IDS_T2_OFF_OPEN = 60841;              // "Off-Open"
constexpr UINT IDS_T2_NONE = 60864;                  // "None"
// Texts of the Tervalon Pro device and sensor pages.
constexpr UINT IDS_TPRO_ALARM1 = 60708;              // "Alarm-1"
constexpr UINT IDS_TPRO_ALARM2 = 60709;              // "Alarm-2"
constexpr UINT IDS_TPRO_TEMPERATURE = 60712;         // "Temperature"
constexpr UINT IDS_TPRO_HUMIDITY = 60713;            // "Humidity"
constexpr UINT IDS_TPRO_PORT1 = 60714;               // "Part 01" .. "Part 08"
constexpr UINT IDS_TPRO_PORT2 = 60715;
constexpr UINT IDS_TPRO_PORT3 = 60716;
constexpr UINT IDS_TPRO_PORT4 = 60717;
constexpr UINT IDS_TPRO_PORT5 = 60718;
constexpr UINT IDS_TPRO_PORT6 = 60719;
constexpr UINT IDS_TPRO_PORT7 = 60720;
constexpr UINT IDS_TPRO_PORT8 = 60721;
constexpr UINT IDS_TPRO_UNIT1 = 60724;               // "Device 1"
constexpr UINT IDS_TPRO_UNIT2 = 60725;               // "Device 2"
constexpr UINT IDS_TPRO_UNIT3 = 60726;               // "Device 3"
constexpr UINT IDS_TPRO_DELETE = 60727;              // "Delete"
constexpr UINT IDS_TPRO_WEBPAGE = 60728;             // "Webpage"
constexpr UINT IDS_TPRO_STATUS_CAPTION = 60729;      // "Status:"

// The Tervalon II device page (four in the Tervalon II container).
constexpr UINT IDD_TERVALON2_DEVICE = 156;
namespace tervalon2_device {
constexpr UINT IDC_DEVICE_COMBO = 1017;
constexpr UINT IDC_DELETE = 1002;
constexpr UINT IDC_NAME = 1121;
constexpr UINT IDC_STATUS_CAPTION = 1120;            // hidden
constexpr UINT IDC_STATUS = 1122;                    // hidden
constexpr UINT IDC_PORT1 = 1364;
constexpr UINT IDC_PORT2 = 1365;
constexpr UINT IDC_PORT3 = 1366;
constexpr UINT IDC_PORT4 = 1367;
constexpr UINT IDC_ROW_STATUS = 1119;
constexpr UINT IDC_ROW_TEMPERATURE = 1369;
constexpr UINT IDC_ROW_HUMIDITY = 1370;
constexpr UINT IDC_ROW_ALARM1 = 1167;
constexpr UINT IDC_ROW_ALARM2 = 1171;
constexpr UINT IDC_ROW_VDC1 = 1373;
constexpr UINT IDC_ROW_VDC2 = 1374;
constexpr UINT IDC_ROW_DO1 = 1162;
constexpr UINT IDC_ROW_DO2 = 1163;
constexpr UINT IDC_ROW_OUTPUT = 1377;
constexpr UINT IDC_TYPE1 = 1378;
constexpr UINT IDC_TYPE2 = 1403;
constexpr UINT IDC_TYPE3 = 1404;
constexpr UINT IDC_TYPE4 = 1405;
constexpr UINT IDC_TEMP1 = 1399;
constexpr UINT IDC_TEMP2 = 1406;
constexpr UINT IDC_TEMP3 = 1407;
constexpr UINT IDC_TEMP4 = 1408;
constexpr UINT IDC_HUM1 = 1400;
constexpr UINT IDC_HUM2 = 1409;
constexpr UINT IDC_HUM3 = 1410;
constexpr UINT IDC_HUM4 = 1411;
constexpr UINT IDC_ALARM1_1 = 1401;
constexpr UINT IDC_ALARM1_2 = 1412;
constexpr UINT IDC_ALARM1_3 = 1413;
constexpr UINT IDC_ALARM1_4 = 1414;
constexpr UINT IDC_ALARM2_1 = 1402;
constexpr UINT IDC_ALARM2_2 = 1415;
constexpr UINT IDC_ALARM2_3 = 1416;
constexpr UINT IDC_ALARM2_4 = 1417;
constexpr UINT IDC_VDC1 = 1418;
constexpr UINT IDC_VDC1_RIGHT = 1419;
constexpr UINT IDC_VDC2 = 1420;
constexpr UINT IDC_VDC2_RIGHT = 1421;
constexpr UINT IDC_DO1 = 1422;
constexpr UINT IDC_DO2 = 1423;
constexpr UINT IDC_DO1_RIGHT = 1424;
constexpr UINT IDC_DO2_RIGHT = 1425;
constexpr UINT IDC_OUTPUT = 1426;
constexpr UINT IDC_OUTPUT_RIGHT = 1427;
} // namespace tervalon2_device

// The Tervalon Pro device page (three in the Tervalon Pro container).
constexpr UINT IDD_TERVALON_PRO_DEVICE = 146;
namespace tervalon_pro_device {
constexpr UINT IDC_DEVICE_COMBO = 1095;
constexpr UINT IDC_UNIT_COMBO = 1096;
constexpr UINT IDC_NAME = 1121;
constexpr UINT IDC_DELETE = 1002;
constexpr UINT IDC_WEBPAGE = 1098;
constexpr UINT IDC_STATUS_CAPTION = 1119;
constexpr UINT IDC_STATUS = 1120;
constexpr UINT IDC_SENSOR_PLACE = 1006;              // replaced by the sensor page
} // namespace tervalon_pro_device

// The Tervalon Pro sensor page: eight ports of one EMD unit.
constexpr UINT IDD_TERVALON_PRO_EMD = 147;
namespace tervalon_pro_emd {
constexpr UINT IDC_PORT1 = 1411;
constexpr UINT IDC_PORT2 = 1412;
constexpr UINT IDC_PORT3 = 1413;
constexpr UINT IDC_PORT4 = 1414;
constexpr UINT IDC_PORT5 = 1415;
constexpr UINT IDC_PORT6 = 1416;
constexpr UINT IDC_PORT7 = 1417;
constexpr UINT IDC_PORT8 = 1418;
constexpr UINT IDC_ROW_TEMPERATURE = 1082;
constexpr UINT IDC_ROW_HUMIDITY = 1083;
constexpr UINT IDC_ROW_ALARM1 = 1084;
constexpr UINT IDC_ROW_ALARM2 = 1085;
constexpr UINT IDC_ROW_DO1 = 1086;
constexpr UINT IDC_ROW_DO2 = 1087;
constexpr UINT IDC_TEMP1 = 1088;
constexpr UINT IDC_TEMP2 = 1094;
constexpr UINT IDC_TEMP3 = 1098;
constexpr UINT IDC_TEMP4 = 1102;
constexpr UINT IDC_TEMP5 = 1106;
constexpr UINT IDC_TEMP6 = 1110;
constexpr UINT IDC_TEMP7 = 1114;
constexpr UINT IDC_TEMP8 = 1118;
constexpr UINT IDC_HUM1 = 1089;
constexpr UINT IDC_HUM2 = 1095;
constexpr UINT IDC_HUM3 = 1099;
constexpr UINT IDC_HUM4 = 1103;
constexpr UINT IDC_HUM5 = 1107;
constexpr UINT IDC_HUM6 = 1111;
constexpr UINT IDC_HUM7 = 1115;
constexpr UINT IDC_HUM8 = 1119;
constexpr UINT IDC_ALARM1_1 = 1090;
constexpr UINT IDC_ALARM1_2 = 1096;
constexpr UINT IDC_ALARM1_3 = 1100;
constexpr UINT IDC_ALARM1_4 = 1104;
constexpr UINT IDC_ALARM1_5 = 1108;
constexpr UINT IDC_ALARM1_6 = 1112;
constexpr UINT IDC_ALARM1_7 = 1116;
constexpr UINT IDC_ALARM1_8 = 1120;
constexpr UINT IDC_ALARM2_1 = 1091;
constexpr UINT IDC_ALARM2_2 = 1097;
constexpr UINT IDC_ALARM2_3 = 1101;
constexpr UINT IDC_ALARM2_4 = 1105;
constexpr UINT IDC_ALARM2_5 = 1109;
constexpr UINT IDC_ALARM2_6 = 1113;
constexpr UINT IDC_ALARM2_7 = 1117;
constexpr UINT IDC_ALARM2_8 = 1121;
constexpr UINT IDC_DO1 = 1092;
constexpr UINT IDC_DO2 = 1093;
} // namespace tervalon_pro_emd

// ---- The Sorvik 8000 unit page and the Sorvik 1200 page (monitor/pages)

// Strings of the Sorvik pages.
constexpr UINT IDS_SV_VOLTAGE = 60739;               // "Voltage"
constexpr UINT IDS_SV_CURRENT = 60740;               // "Current"
constexpr UINT IDS_SV_INLET_ALARM = 60744;           // "Alarm of Inlet"
constexpr UINT IDS_SV_WEBPAGE = 60745;               // "Webpage"
constexpr UINT IDS_SV_NAME = 60747;                  // "Name"
constexpr UINT IDS_SV_LOCATION = 60748;              // "Location"
constexpr UINT IDS_SV_ALARM = 60751;                 // "Alarm"
constexpr UINT IDS_SV_DELETE = 60752;                // "Delete"
constexpr UINT IDS_SV_STATUS = 60754;                // "Status:"
constexpr UINT IDS_SV_SINCE = 60761;                 // "Since dd/mm/yyyy hh:mm:ss"
constexpr UINT IDS_SV_INLET_G1 = 60763;              // "Inlet G1"
constexpr UINT IDS_SV_INLET_G2 = 60764;              // "Inlet G2"
constexpr UINT IDS_SV_MASTER_EMD = 60765;            // "Master EMD"
constexpr UINT IDS_SV_ALARM1 = 60766;                // "Alarm1"
constexpr UINT IDS_SV_ALARM2 = 60767;                // "Alarm2"
constexpr UINT IDS_SV_OUTLET_A_F = 60768;            // "Outlet A~F"
constexpr UINT IDS_SV_OUTLET_G_L = 60769;            // "Outlet G~L"
constexpr UINT IDS_SV_OUTLET_ALARM = 60770;          // "Alarm"
constexpr UINT IDS_SV_NONE = 60864;                  // "None"
constexpr UINT IDS_SV_TEMPERATURE = 60695;           // "Temperature"


// The Sorvik 8000 unit page: its combo, Delete and name are device_page's;
// the outlet grid has one id per outlet 1 to 8 and row.
constexpr UINT IDD_SORVIK8000_DEVICE = 149;
namespace sorvik8000_device_dialog {
constexpr UINT IDC_STATUS_CAPTION = 1119;
constexpr UINT IDC_STATUS = 1120;
constexpr UINT IDC_INLET_HEADER = 1305;
constexpr UINT IDC_OUTLET_HEADER = 1301;
constexpr UINT IDC_INPUT_VOLTAGE_CAPTION = 1306;
constexpr UINT IDC_INPUT_CURRENT_CAPTION = 1302;
constexpr UINT IDC_INPUT_FREQUENCY_CAPTION = 1303;
constexpr UINT IDC_INLET_ALARM_CAPTION = 1304;
constexpr UINT IDC_NAME_CAPTION = 1203;
constexpr UINT IDC_LOCATION_CAPTION = 1204;
constexpr UINT IDC_POWER_STATUS_CAPTION = 1205;
constexpr UINT IDC_OUTPUT_CURRENT_CAPTION = 1206;
constexpr UINT IDC_ALARM_CAPTION = 1207;
constexpr UINT IDC_INPUT_VOLTAGE = 1159;
constexpr UINT IDC_INPUT_CURRENT = 1160;
constexpr UINT IDC_INPUT_FREQUENCY = 1161;
constexpr UINT IDC_INLET_ALARM = 1162;
constexpr UINT IDC_WEBPAGE = 1098;
constexpr UINT IDC_OUTLET1_NAME = 1163;
constexpr UINT IDC_OUTLET2_NAME = 1168;
constexpr UINT IDC_OUTLET3_NAME = 1173;
constexpr UINT IDC_OUTLET4_NAME = 1178;
constexpr UINT IDC_OUTLET5_NAME = 1187;
constexpr UINT IDC_OUTLET6_NAME = 1188;
constexpr UINT IDC_OUTLET7_NAME = 1193;
constexpr UINT IDC_OUTLET8_NAME = 1198;
constexpr UINT IDC_OUTLET1_LOCATION = 1164;
constexpr UINT IDC_OUTLET2_LOCATION = 1169;
constexpr UINT IDC_OUTLET3_LOCATION = 1174;
constexpr UINT IDC_OUTLET4_LOCATION = 1179;
constexpr UINT IDC_OUTLET5_LOCATION = 1183;
constexpr UINT IDC_OUTLET6_LOCATION = 1189;
constexpr UINT IDC_OUTLET7_LOCATION = 1194;
constexpr UINT IDC_OUTLET8_LOCATION = 1199;
constexpr UINT IDC_OUTLET1_POWER_STATUS = 1165;
constexpr UINT IDC_OUTLET2_POWER_STATUS = 1170;
constexpr UINT IDC_OUTLET3_POWER_STATUS = 1175;
constexpr UINT IDC_OUTLET4_POWER_STATUS = 1180;
constexpr UINT IDC_OUTLET5_POWER_STATUS = 1184;
constexpr UINT IDC_OUTLET6_POWER_STATUS = 1190;
constexpr UINT IDC_OUTLET7_POWER_STATUS = 1195;
constexpr UINT IDC_OUTLET8_POWER_STATUS = 1200;
constexpr UINT IDC_OUTLET1_OUTPUT_CURRENT = 1166;
constexpr UINT IDC_OUTLET2_OUTPUT_CURRENT = 1172;
constexpr UINT IDC_OUTLET3_OUTPUT_CURRENT = 1177;
constexpr UINT IDC_OUTLET4_OUTPUT_CURRENT = 1182;
constexpr UINT IDC_OUTLET5_OUTPUT_CURRENT = 1186;
constexpr UINT IDC_OUTLET6_OUTPUT_CURRENT = 1192;
constexpr UINT IDC_OUTLET7_OUTPUT_CURRENT = 1197;
constexpr UINT IDC_OUTLET8_OUTPUT_CURRENT = 1202;
constexpr UINT IDC_OUTLET1_ALARM = 1167;
constexpr UINT IDC_OUTLET2_ALARM = 1171;
constexpr UINT IDC_OUTLET3_ALARM = 1176;
constexpr UINT IDC_OUTLET4_ALARM = 1181;
constexpr UINT IDC_OUTLET5_ALARM = 1185;
constexpr UINT IDC_OUTLET6_ALARM = 1191;
constexpr UINT IDC_OUTLET7_ALARM = 1196;
constexpr UINT IDC_OUTLET8_ALARM = 1201;
} // namespace sorvik8000_device_dialog

// The Sorvik 1200 page: its device combo and name are device_page's; the
// outlet values have one id per outlet A to L and row.
constexpr UINT IDD_SORVIK1200 = 152;
namespace sorvik1200_dialog {
constexpr UINT IDC_UNIT_COMBO = 1238;
constexpr UINT IDC_STATUS_CAPTION = 1354;
constexpr UINT IDC_STATUS = 1119;
constexpr UINT IDC_INLET_G1_HEADER = 1245;
constexpr UINT IDC_INLET_G2_HEADER = 1289;
constexpr UINT IDC_SENSOR_HEADER = 1296;
constexpr UINT IDC_WEBPAGE = 1098;
constexpr UINT IDC_OUTLET_A_F_HEADER = 1246;
constexpr UINT IDC_OUTLET_G_L_HEADER = 1299;
constexpr UINT IDC_VOLTAGE_A_F = 1164;
constexpr UINT IDC_VOLTAGE_G_L = 1188;
constexpr UINT IDC_INLET_VOLTAGE_CAPTION = 1355;
constexpr UINT IDC_G1_VOLTAGE = 1294;
constexpr UINT IDC_G2_VOLTAGE = 1180;
constexpr UINT IDC_INLET_CURRENT_CAPTION = 1302;
constexpr UINT IDC_G1_CURRENT = 1295;
constexpr UINT IDC_G2_CURRENT = 1181;
constexpr UINT IDC_INLET_FREQUENCY_CAPTION = 1303;
constexpr UINT IDC_G1_FREQUENCY = 1293;
constexpr UINT IDC_G2_FREQUENCY = 1182;
constexpr UINT IDC_INLET_POWER_CAPTION = 1239;
constexpr UINT IDC_G1_POWER = 1242;
constexpr UINT IDC_G2_POWER = 1290;
constexpr UINT IDC_INLET_KWH_CAPTION = 1240;
constexpr UINT IDC_G1_KWH = 1243;
constexpr UINT IDC_G2_KWH = 1291;
constexpr UINT IDC_INLET_SINCE_CAPTION = 1241;
constexpr UINT IDC_G1_SINCE = 1244;
constexpr UINT IDC_G2_SINCE = 1292;
constexpr UINT IDC_TEMPERATURE_CAPTION = 1310;
constexpr UINT IDC_TEMPERATURE = 1183;
constexpr UINT IDC_HUMIDITY_CAPTION = 1308;
constexpr UINT IDC_HUMIDITY = 1184;
constexpr UINT IDC_ALARM1_CAPTION = 1309;
constexpr UINT IDC_ALARM1 = 1185;
constexpr UINT IDC_ALARM2_CAPTION = 1297;
constexpr UINT IDC_ALARM2 = 1298;
constexpr UINT IDC_A_F_NAME_CAPTION = 1307;
constexpr UINT IDC_G_L_NAME_CAPTION = 1313;
constexpr UINT IDC_A_F_LOCATION_CAPTION = 1304;
constexpr UINT IDC_G_L_LOCATION_CAPTION = 1311;
constexpr UINT IDC_A_F_VOLTAGE_CAPTION = 1305;
constexpr UINT IDC_G_L_VOLTAGE_CAPTION = 1312;
constexpr UINT IDC_A_F_CURRENT_CAPTION = 1247;
constexpr UINT IDC_G_L_CURRENT_CAPTION = 1300;
constexpr UINT IDC_A_F_POWER_CAPTION = 1249;
constexpr UINT IDC_G_L_POWER_CAPTION = 1314;
constexpr UINT IDC_A_F_KWH_CAPTION = 1250;
constexpr UINT IDC_G_L_KWH_CAPTION = 1315;
constexpr UINT IDC_A_F_SINCE_CAPTION = 1253;
constexpr UINT IDC_G_L_SINCE_CAPTION = 1318;
constexpr UINT IDC_A_F_POWER_FACTOR_CAPTION = 1255;
constexpr UINT IDC_G_L_POWER_FACTOR_CAPTION = 1320;
constexpr UINT IDC_A_F_ALARM_CAPTION = 1256;
constexpr UINT IDC_G_L_ALARM_CAPTION = 1321;
constexpr UINT IDC_OUTLET_A_NAME = 1162;
constexpr UINT IDC_OUTLET_A_LOCATION = 1163;
constexpr UINT IDC_OUTLET_A_CURRENT = 1248;
constexpr UINT IDC_OUTLET_A_POWER = 1251;
constexpr UINT IDC_OUTLET_A_KWH = 1252;
constexpr UINT IDC_OUTLET_A_SINCE = 1254;
constexpr UINT IDC_OUTLET_A_POWER_FACTOR = 1257;
constexpr UINT IDC_OUTLET_A_ALARM = 1258;
constexpr UINT IDC_OUTLET_B_NAME = 1165;
constexpr UINT IDC_OUTLET_B_LOCATION = 1166;
constexpr UINT IDC_OUTLET_B_CURRENT = 1259;
constexpr UINT IDC_OUTLET_B_POWER = 1260;
constexpr UINT IDC_OUTLET_B_KWH = 1261;
constexpr UINT IDC_OUTLET_B_SINCE = 1262;
constexpr UINT IDC_OUTLET_B_POWER_FACTOR = 1263;
constexpr UINT IDC_OUTLET_B_ALARM = 1264;
constexpr UINT IDC_OUTLET_C_NAME = 1168;
constexpr UINT IDC_OUTLET_C_LOCATION = 1169;
constexpr UINT IDC_OUTLET_C_CURRENT = 1265;
constexpr UINT IDC_OUTLET_C_POWER = 1266;
constexpr UINT IDC_OUTLET_C_KWH = 1267;
constexpr UINT IDC_OUTLET_C_SINCE = 1268;
constexpr UINT IDC_OUTLET_C_POWER_FACTOR = 1269;
constexpr UINT IDC_OUTLET_C_ALARM = 1270;
constexpr UINT IDC_OUTLET_D_NAME = 1171;
constexpr UINT IDC_OUTLET_D_LOCATION = 1172;
constexpr UINT IDC_OUTLET_D_CURRENT = 1271;
constexpr UINT IDC_OUTLET_D_POWER = 1272;
constexpr UINT IDC_OUTLET_D_KWH = 1273;
constexpr UINT IDC_OUTLET_D_SINCE = 1274;
constexpr UINT IDC_OUTLET_D_POWER_FACTOR = 1275;
constexpr UINT IDC_OUTLET_D_ALARM = 1276;
constexpr UINT IDC_OUTLET_E_NAME = 1174;
constexpr UINT IDC_OUTLET_E_LOCATION = 1175;
constexpr UINT IDC_OUTLET_E_CURRENT = 1277;
constexpr UINT IDC_OUTLET_E_POWER = 1278;
constexpr UINT IDC_OUTLET_E_KWH = 1279;
constexpr UINT IDC_OUTLET_E_SINCE = 1280;
constexpr UINT IDC_OUTLET_E_POWER_FACTOR = 1281;
constexpr UINT IDC_OUTLET_E_ALARM = 1282;
constexpr UINT IDC_OUTLET_F_NAME = 1177;
constexpr UINT IDC_OUTLET_F_LOCATION = 1178;
constexpr UINT IDC_OUTLET_F_CURRENT = 1283;
constexpr UINT IDC_OUTLET_F_POWER = 1284;
constexpr UINT IDC_OUTLET_F_KWH = 1285;
constexpr UINT IDC_OUTLET_F_SINCE = 1286;
constexpr UINT IDC_OUTLET_F_POWER_FACTOR = 1287;
constexpr UINT IDC_OUTLET_F_ALARM = 1288;
constexpr UINT IDC_OUTLET_G_NAME = 1186;
constexpr UINT IDC_OUTLET_G_LOCATION = 1187;
constexpr UINT IDC_OUTLET_G_CURRENT = 1301;
constexpr UINT IDC_OUTLET_G_POWER = 1316;
constexpr UINT IDC_OUTLET_G_KWH = 1317;
constexpr UINT IDC_OUTLET_G_SINCE = 1319;
constexpr UINT IDC_OUTLET_G_POWER_FACTOR = 1322;
constexpr UINT IDC_OUTLET_G_ALARM = 1323;
constexpr UINT IDC_OUTLET_H_NAME = 1189;
constexpr UINT IDC_OUTLET_H_LOCATION = 1190;
constexpr UINT IDC_OUTLET_H_CURRENT = 1324;
constexpr UINT IDC_OUTLET_H_POWER = 1325;
constexpr UINT IDC_OUTLET_H_KWH = 1326;
constexpr UINT IDC_OUTLET_H_SINCE = 1327;
constexpr UINT IDC_OUTLET_H_POWER_FACTOR = 1328;
constexpr UINT IDC_OUTLET_H_ALARM = 1329;
constexpr UINT IDC_OUTLET_I_NAME = 1192;
constexpr UINT IDC_OUTLET_I_LOCATION = 1193;
constexpr UINT IDC_OUTLET_I_CURRENT = 1330;
constexpr UINT IDC_OUTLET_I_POWER = 1331;
constexpr UINT IDC_OUTLET_I_KWH = 1332;
constexpr UINT IDC_OUTLET_I_SINCE = 1333;
constexpr UINT IDC_OUTLET_I_POWER_FACTOR = 1334;
constexpr UINT IDC_OUTLET_I_ALARM = 1335;
constexpr UINT IDC_OUTLET_J_NAME = 1195;
constexpr UINT IDC_OUTLET_J_LOCATION = 1196;
constexpr UINT IDC_OUTLET_J_CURRENT = 1336;
constexpr UINT IDC_OUTLET_J_POWER = 1337;
constexpr UINT IDC_OUTLET_J_KWH = 1338;
constexpr UINT IDC_OUTLET_J_SINCE = 1339;
constexpr UINT IDC_OUTLET_J_POWER_FACTOR = 1340;
constexpr UINT IDC_OUTLET_J_ALARM = 1341;
constexpr UINT IDC_OUTLET_K_NAME = 1198;
constexpr UINT IDC_OUTLET_K_LOCATION = 1199;
constexpr UINT IDC_OUTLET_K_CURRENT = 1342;
constexpr UINT IDC_OUTLET_K_POWER = 1343;
constexpr UINT IDC_OUTLET_K_KWH = 1344;
constexpr UINT IDC_OUTLET_K_SINCE = 1345;
constexpr UINT IDC_OUTLET_K_POWER_FACTOR = 1346;
constexpr UINT IDC_OUTLET_K_ALARM = 1347;
constexpr UINT IDC_OUTLET_L_NAME = 1201;
constexpr UINT IDC_OUTLET_L_LOCATION = 1202;
constexpr UINT IDC_OUTLET_L_CURRENT = 1348;
constexpr UINT IDC_OUTLET_L_POWER = 1349;
constexpr UINT IDC_OUTLET_L_KWH = 1350;
constexpr UINT IDC_OUTLET_L_SINCE = 1351;
constexpr UINT IDC_OUTLET_L_POWER_FACTOR = 1352;
constexpr UINT IDC_OUTLET_L_ALARM = 1353;
} // namespace sorvik1200_dialog
