#pragma once
// Pelwick's resource ids, all of them, as a resource header would hold them:
// string ids (texts in resources/strings/pelwick.txt), menu and command ids
// (resources/menus/<id>.json) and dialog and control ids
// (resources/dialogs/<id>.json). Ids that only sit in a table of the code
// (trap alarm texts, list columns) stay in their table.
//
// tests/resources reads this file, so it keeps a plain layout: one
// `constexpr UINT NAME = number;` a line. The ID_ commands after an IDR_
// menu are items of that menu; the IDC_ controls after an IDD_ template are
// controls of that template and sit in a namespace of their own, as two
// templates may give one name different numbers.
#include "platform/core/WinTypes.h"

// ---- Strings

// Trap receiver and start-up.
constexpr UINT IDS_OPEN_SOCKET_V4_FAIL = 60526;      // "Open Socket v4 Fail @trap thread !"
constexpr UINT IDS_OPEN_SOCKET_FAIL = 60565;         // "Open Socket Fail @trap thread !"
constexpr UINT IDS_OPTION_FAULT = 60567;             // "Option Fault @trap thread !"
constexpr UINT IDS_NO_HOST_INFORMATION = 60562;      // "Cannot get host information !"
constexpr UINT IDS_STARTUP_MESSAGE = 60594;          // "Velmora Start Up !!"

// UPS-MIB trap kinds with a fixed text.
constexpr UINT IDS_UPS_ON_BATTERY = 60570;
constexpr UINT IDS_UPS_SELFTEST_DONE = 60572;
constexpr UINT IDS_UPS_ALARM_REMOVED = 60574;        // "Removed: "

// The console's own SNMP requests.
constexpr UINT IDS_GETNAME_SOCKET_FAULT = 60575;     // "Open Socket Fault @SnmpUniCmdGetName !"
constexpr UINT IDS_GETNAME_OPTION_FAULT = 60576;     // "Option Fault @SnmpUniCmdGetName !"
constexpr UINT IDS_SETTAB_SOCKET_FAULT = 60577;      // "Open Socket Fault @SnmpUniCmdSetTab !"
constexpr UINT IDS_SETTAB_OPTION_FAULT = 60578;      // "Option Fault @SnmpUniCmdSetTab !"
constexpr UINT IDS_GETNAME_IPV6_ADDRESS_FAULT = 60579;

// Polling events.
constexpr UINT IDS_LINK_LOST = 60582;                // "Communication to the device has been lost."
constexpr UINT IDS_LINK_REGAINED = 60583;            // "Communication to the device has been established."
constexpr UINT IDS_TABLE_LOSE = 60584;               // "Lose "
constexpr UINT IDS_TABLE_SUFFIX = 60585;             // " on UPS Trap Receiver Table."
constexpr UINT IDS_TABLE_RECOVER = 60586;            // "Recover "

// System log.
constexpr UINT IDS_SYSLOG_DOWNLOAD = 60515;          // ":Download"
constexpr UINT IDS_SYSLOG_WRITE_FILE = 60516;        // ":Write File"
constexpr UINT IDS_SYSLOG_ORBA_LOG_DISABLED = 60517;
constexpr UINT IDS_SYSLOG_ORBA_LOG_ENABLED = 60518;
constexpr UINT IDS_SYSLOG_ORBA_LOG_MINUTES = 60519;
constexpr UINT IDS_SYSLOG_MINUTES = 60520;           // "minutes"
constexpr UINT IDS_SYSLOG_UNKNOWN_ERROR = 60521;     // ":Unknown Error"
constexpr UINT IDS_SYSLOG_TEST_MAIL_SENT = 60554;
constexpr UINT IDS_SYSLOG_ATS_LOG_DISABLED = 61072;
constexpr UINT IDS_SYSLOG_ATS_LOG_ENABLED = 61073;
constexpr UINT IDS_SYSLOG_ATS_LOG_MINUTES = 61074;

// Close request, map document and map file.
constexpr UINT IDS_CLOSE_REQUEST = 60580;            // "Close Velmora"
constexpr UINT IDS_FILE_MAPPING_FAILED = 60581;      // "Creation of file mapping failed"
constexpr UINT IDS_NOT_SAVED_CLOSE = 60587;          // "Document not saved!\nWill you close it?"
constexpr UINT IDS_MAP_FORMAT_ERROR = 60879;         // "The Map File Format Error !"

// The server end of the device-monitor link.
constexpr UINT IDS_CREATE_PIPE_FAIL = 60660;         // "Create Pipe Fail !"
constexpr UINT IDS_CONNECT_PIPE_CLIENT_FAIL = 60662; // "Connect Pipe Client Fail !"

// Device log collection.
constexpr UINT IDS_LOG_EXT_HEADER_NAMES = 60848;     // the adapters' extended log header, names
constexpr UINT IDS_LOG_EXT_HEADER_STATS = 60849;     // its second line, " min , avg , max ..."
constexpr UINT IDS_LOG_SPACE_NOT_ENOUGH = 60870;     // "of the space is not enough"
constexpr UINT IDS_LOG_OK = 60088;                   // "OK"
constexpr UINT IDS_LOG_ERROR = 60135;                // "Error"
constexpr UINT IDS_LOG_VIEW_CAPTION = 60112;         // "Log View"
constexpr UINT IDS_LOG_KIND_FIRST = 60113;           // 60113-60116: the adapter viewer's four log kinds
constexpr UINT IDS_LOG_CHOICE_GROUP = 60117;         // 60117-60125: the viewers' group boxes and buttons
constexpr UINT IDS_LOG_SEARCH_GROUP = 60118;
constexpr UINT IDS_LOG_DOWNLOAD_GROUP = 60119;
constexpr UINT IDS_LOG_LIST_GROUP = 60120;
constexpr UINT IDS_LOG_SET = 60121;
constexpr UINT IDS_LOG_SEARCH = 60122;
constexpr UINT IDS_LOG_SEARCH_ALL = 60123;
constexpr UINT IDS_LOG_DOWNLOAD_BUTTON = 60124;
constexpr UINT IDS_LOG_QUIT = 60125;
constexpr UINT IDS_LOG_DATE_COLUMN = 60126;          // "Log Date(dd/mm/yyyy)"
constexpr UINT IDS_LOG_TIME_COLUMN = 60127;          // "Log Time(hh:mm:ss)"
constexpr UINT IDS_LOG_NO_DEVICE = 60128;            // "No Device"
constexpr UINT IDS_LOG_PATH_NOT_SET = 60871;
constexpr UINT IDS_LOG_FOLDER_NOT_FOUND = 60873;
constexpr UINT IDS_LOG_FAILED = 60874;               // "Failed"
constexpr UINT IDS_LOG_DOWNLOAD = 60875;             // "Download"
constexpr UINT IDS_LOG_SUCCESS = 60876;              // " Success."
constexpr UINT IDS_LOG_WRITE = 60877;                // "Write"
constexpr UINT IDS_LOG_PERIOD_TOO_SHORT = 60878;     // "Please set Synchrony-time longer than 60."
constexpr UINT IDS_ATS_LOG_VIEW_CAPTION = 61020;     // "ATS Log View"
constexpr UINT IDS_ATS_LOG_KIND_FIRST = 61068;       // 61068-61071
constexpr UINT IDS_ATS_LOG_PATH_NOT_SET = 61079;
constexpr UINT IDS_ATS_LOG_FOLDER_NOT_FOUND = 61080;
constexpr UINT IDS_SET_LOG_CAPTION = 60169;          // "Setting Log View"
constexpr UINT IDS_SET_LOG_SAVE = 60170;             // "Save the log from Orba"
constexpr UINT IDS_SET_LOG_BROWSER = 60171;          // "Browser"
constexpr UINT IDS_SET_LOG_SYNC_LABEL = 60172;       // "Synchrony-time"
constexpr UINT IDS_SET_LOG_MINUTES_LABEL = 60173;    // "minutes"
constexpr UINT IDS_SET_LOG_OK = 60174;
constexpr UINT IDS_SET_LOG_CANCEL = 60175;
constexpr UINT IDS_SET_ATS_LOG_CAPTION = 61018;      // "Setting ATS Log View"
constexpr UINT IDS_SET_ATS_LOG_SAVE = 61019;         // "Save the log from ATS"

// ---- Commands that no menu of resources/menus carries

constexpr UINT ID_APPEND_TO_MONITOR = 40095;         // the device list's context menu

// ---- Menus and their commands

// The main frame's menu bar.
constexpr UINT IDR_MAINFRAME = 103;
constexpr UINT ID_APP_EXIT = 40007;

// The tray icon's menu.
constexpr UINT IDR_TRAY_MENU = 214;
constexpr UINT ID_TRAY_EXIT = 40089;

// ---- Device log collection: viewers and settings

// The adapter log viewer.
constexpr UINT IDD_LOG_VIEW = 238;
namespace log_view {
constexpr UINT IDC_LOG_LIST = 1207;
constexpr UINT IDC_LOG_SET = 1208;
constexpr UINT IDC_LOG_DEVICE = 1209;
constexpr UINT IDC_LOG_KIND = 1210;
constexpr UINT IDC_LOG_DOWNLOAD = 1211;
constexpr UINT IDC_LOG_SEARCH = 1040;
constexpr UINT IDC_LOG_SEARCH_ALL = 1212;
constexpr UINT IDC_LOG_KEYWORD = 1217;
constexpr UINT IDC_LOG_QUIT = 1227;
constexpr UINT IDC_LOG_CHOICE_GROUP = 1231;
constexpr UINT IDC_LOG_SEARCH_GROUP = 1232;
constexpr UINT IDC_LOG_DOWNLOAD_GROUP = 1233;
constexpr UINT IDC_LOG_LIST_GROUP = 1234;
constexpr UINT IDC_LOG_PROGRESS = 1235;
} // namespace log_view

// The adapter log settings.
constexpr UINT IDD_SET_LOG_VIEW = 239;
namespace set_log_view {
constexpr UINT IDC_SYNC_LABEL = 1004;
constexpr UINT IDC_MINUTES_LABEL = 1006;
constexpr UINT IDC_SAVE_LOG = 1213;
constexpr UINT IDC_LOG_PATH = 1214;
constexpr UINT IDC_BROWSE = 1215;
constexpr UINT IDC_WAIT_TIME = 1216;
} // namespace set_log_view

// The transfer-switch log viewer.
constexpr UINT IDD_ATS_LOG_VIEW = 251;
namespace ats_log_view {
constexpr UINT IDC_LOG_DEVICE = 1267;
constexpr UINT IDC_LOG_KIND = 1268;
constexpr UINT IDC_LOG_SET = 1269;
constexpr UINT IDC_LOG_CHOICE_GROUP = 1270;
constexpr UINT IDC_LOG_DOWNLOAD_GROUP = 1271;
constexpr UINT IDC_LOG_DOWNLOAD = 1272;
constexpr UINT IDC_LOG_SEARCH_GROUP = 1273;
constexpr UINT IDC_LOG_KEYWORD = 1274;
constexpr UINT IDC_LOG_SEARCH = 1275;
constexpr UINT IDC_LOG_SEARCH_ALL = 1276;
constexpr UINT IDC_LOG_LIST_GROUP = 1277;
constexpr UINT IDC_LOG_LIST = 1278;
constexpr UINT IDC_LOG_QUIT = 1227;
constexpr UINT IDC_LOG_PROGRESS = 1284;
} // namespace ats_log_view

// The transfer-switch log settings.
constexpr UINT IDD_SET_ATS_LOG = 252;
namespace set_ats_log {
constexpr UINT IDC_SYNC_LABEL = 1004;
constexpr UINT IDC_MINUTES_LABEL = 1006;
constexpr UINT IDC_SAVE_LOG = 1279;
constexpr UINT IDC_LOG_PATH = 1280;
constexpr UINT IDC_BROWSE = 1281;
constexpr UINT IDC_WAIT_TIME = 1282;
} // namespace set_ats_log
