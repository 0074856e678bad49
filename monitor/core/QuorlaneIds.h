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

// ---- Tervalon II and Tervalon Pro device pages

// Texts of the Tervalon II device page.
constexpr UINT IDS_T2_TEMPERATURE = 60206;           // "Temperature"
constexpr UINT IDS_T2_HUMIDITY = 60207;              // "Humidity"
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
constexpr UINT IDS_TPRO_DO1 = 60722;                 // "DO-1"
constexpr UINT IDS_TPRO_DO2 = 60723;                 // "DO-2"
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
