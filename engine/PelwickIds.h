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

// ---- Menus and their commands

// The main frame's menu bar.
constexpr UINT IDR_MAINFRAME = 103;
constexpr UINT ID_APP_EXIT = 40007;
// Its Edit and View commands that the group tree and the device list carry out.
constexpr UINT ID_FILE_SAVE = 40098;
constexpr UINT ID_EDIT_DELETE = 40008;
constexpr UINT ID_EDIT_RENAME = 40025;
constexpr UINT ID_EDIT_ADD_GROUP = 40026;
constexpr UINT ID_EDIT_ADD_DEVICE = 40027;
constexpr UINT ID_VIEW_BROWSE = 40032;
constexpr UINT ID_EDIT_COPY_DEVICE = 57634;
constexpr UINT ID_EDIT_CUT_DEVICE = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_VIEW_ICON_STYLE = 40078;
constexpr UINT ID_VIEW_REPORT_STYLE = 40079;
constexpr UINT ID_CANCEL_BACKGROUND_COLOR = 40019;
constexpr UINT ID_CANCEL_BACKGROUND_IMAGE = 40082;
constexpr UINT ID_VIEW_ORBA_LOG = 40105;
constexpr UINT ID_VIEW_ATS_LOG = 40113;
constexpr UINT ID_OPEN_QUORLANE = 40097;

// The tray icon's menu.
constexpr UINT IDR_TRAY_MENU = 214;
constexpr UINT ID_TRAY_EXIT = 40089;

// ---- Group tree and device list

// The tree's context menus: a group, the root, a device.
constexpr UINT IDR_TREE_GROUP_MENU = 135;
constexpr UINT ID_NODE_DELETE = 40057;
constexpr UINT ID_NODE_RENAME = 40058;
constexpr UINT ID_NODE_ADD_GROUP = 40059;
constexpr UINT ID_NODE_ADD_DEVICE = 40060;
constexpr UINT IDR_TREE_ROOT_MENU = 136;
constexpr UINT IDR_TREE_DEVICE_MENU = 137;
constexpr UINT ID_NODE_BROWSE = 40061;
constexpr UINT ID_NODE_TRAP_HISTORY = 40062;
constexpr UINT ID_NODE_PROPERTIES = 40063;
// The list's context menus: a group, empty space, a device.
constexpr UINT IDR_LIST_GROUP_MENU = 186;
constexpr UINT IDR_LIST_SPACE_MENU = 187;
constexpr UINT ID_LIST_PASTE = 40073;
constexpr UINT IDR_LIST_DEVICE_MENU = 188;
constexpr UINT ID_LIST_ACKNOWLEDGE = 40084;
constexpr UINT ID_LIST_IGNORE = 40080;
constexpr UINT ID_LIST_COPY_DEVICE = 40075;
constexpr UINT ID_LIST_CUT_DEVICE = 40076;
constexpr UINT ID_APPEND_TO_MONITOR = 40095;

// Texts of those menus, by position.
constexpr UINT IDS_TREE_GROUP_DELETE = 60046;        // "&Delete"
constexpr UINT IDS_TREE_GROUP_RENAME = 60047;        // "&Rename"
constexpr UINT IDS_TREE_GROUP_ADD_GROUP = 60048;     // "Add &Group"
constexpr UINT IDS_TREE_GROUP_ADD_DEVICE = 60049;    // "Add &Device"
constexpr UINT IDS_TREE_ROOT_ADD_GROUP = 60050;      // "Add &Group"
constexpr UINT IDS_TREE_ROOT_ADD_DEVICE = 60051;     // "Add &Device"
constexpr UINT IDS_TREE_DEVICE_DELETE = 60052;       // "&Delete"
constexpr UINT IDS_TREE_DEVICE_RENAME = 60053;       // "&Rename"
constexpr UINT IDS_TREE_DEVICE_BROWSE = 60685;       // "Browse"
constexpr UINT IDS_TREE_DEVICE_TRAP_HISTORY = 60686; // "Trap History"
constexpr UINT IDS_TREE_DEVICE_PROPERTIES = 60462;   // "Properites"
constexpr UINT IDS_LIST_GROUP_DELETE = 60057;        // "&Delete"
constexpr UINT IDS_LIST_GROUP_RENAME = 60058;        // "&Rename"
constexpr UINT IDS_LIST_DEVICE_DELETE = 60059;       // "&Delete"
constexpr UINT IDS_LIST_DEVICE_RENAME = 60060;       // "&Rename"
constexpr UINT IDS_LIST_DEVICE_BROWSE = 60061;       // "&Browse"
constexpr UINT IDS_LIST_DEVICE_TRAP_HISTORY = 60062; // "&Trap History"
constexpr UINT IDS_LIST_DEVICE_ACKNOWLEDGE = 60063;  // "Acknowledge"
constexpr UINT IDS_LIST_DEVICE_PROPERTIES = 60064;   // "&Properties"
constexpr UINT IDS_LIST_DEVICE_IGNORE = 60066;       // "Ignore"
constexpr UINT IDS_LIST_DEVICE_RESUME = 60461;       // "Resume"
constexpr UINT IDS_LIST_DEVICE_COPY = 60067;         // "&Copy Device"
constexpr UINT IDS_LIST_DEVICE_CUT = 60068;          // "&Cut Device"
constexpr UINT IDS_LIST_DEVICE_APPEND = 60069;       // "Append to Quorlane"
constexpr UINT IDS_LIST_SPACE_ADD_GROUP = 60070;     // "Add &Group"
constexpr UINT IDS_LIST_SPACE_ADD_DEVICE = 60071;    // "Add &Device"
constexpr UINT IDS_LIST_SPACE_PASTE = 60072;         // "&Paste"

// Names and the editing commands' messages.
constexpr UINT IDS_STATUS_INFORMATION = 60532;       // "Information"
constexpr UINT IDS_STATUS_WARNING = 60533;           // "Warning"
constexpr UINT IDS_STATUS_CRITICAL = 60534;          // "Critical"
constexpr UINT IDS_NAME_REFUSED = 60628;             // "Illegal Device/Group name !\n\n"
constexpr UINT IDS_NAME_RULES = 60629;               // "Please follow these rule:\n"
constexpr UINT IDS_NAME_RULE_LENGTH = 60630;         // "1.Name length must exceed zero,and less than 32.\n"
constexpr UINT IDS_NAME_RULE_CHARACTERS = 60632;     // "2.Cannot use '^','*','$'.\n"
constexpr UINT IDS_NAME_RULE_LAST_SPACE = 60633;     // "3.The final character cannot be space.\n"
constexpr UINT IDS_ERROR_CAPTION = 60597;            // "Error"
constexpr UINT IDS_ALREADY_IN_GROUP = 60626;         // " already exist in this Group !"
constexpr UINT IDS_NO_REPEATED_PASTE = 60627;        // "Not Allow to paste repeated device("
constexpr UINT IDS_NO_FINAL_TRAP = 60855;            // "None"
constexpr UINT IDS_DEVICE_PROPERTIES_TEXT = 60856;   // "Device Name: %s\n..."
constexpr UINT IDS_DEVICE_PROPERTIES = 60469;        // "Device Properties"
