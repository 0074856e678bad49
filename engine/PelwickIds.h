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

// Main window: status bar, tray, router and commands.
constexpr UINT IDS_PANE_DATE = 60129;                // "Date:"
constexpr UINT IDS_PANE_TIME = 60130;                // "Time:"
constexpr UINT IDS_PANE_IP = 60131;                  // "IP:"
constexpr UINT IDS_PANE_TRAP = 60132;                // "Trap:"
constexpr UINT IDS_PANE_SEVERITY = 60133;            // "Severity"
constexpr UINT IDS_PANE_CRITICAL = 60880;            // "Severity:Critical"
constexpr UINT IDS_PANE_WARNING = 60881;             // "Severity:Warning"
constexpr UINT IDS_PANE_INFORMATION = 60882;         // "Severity:Information"
constexpr UINT IDS_TRAY_TIP = 60622;                 // "<Velmora> Right Click on me !"
constexpr UINT IDS_CANNOT_ACCESS_REGISTRY = 60623;   // "Cannot Access Registry !"
constexpr UINT IDS_ERROR_CAPTION = 60597;            // "Error"
constexpr UINT IDS_MESSAGE_CAPTION = 60830;          // "Message"
constexpr UINT IDS_REGISTER_FAIL = 60134;            // "Register Fail!"
constexpr UINT IDS_REGISTER_FAIL_CAPTION = 60135;    // "Error"
constexpr UINT IDS_PIN_WRONG = 60549;                // "The PIN code is wrong !\nShort Message Service was stopped."
constexpr UINT IDS_SAVE_CHANGES = 61699;             // "Save changes to %1?"

// Event pop-up.
constexpr UINT IDS_EVENT_NOTIFICATION = 60535;       // "Event Notification"
constexpr UINT IDS_POPUP_OPEN = 60529;               // "Open Velmora"
constexpr UINT IDS_POPUP_DATE = 60857;               // "Date:"
constexpr UINT IDS_POPUP_TIME = 60858;               // "Time:"
constexpr UINT IDS_POPUP_TRAP = 60530;               // "Trap:"
constexpr UINT IDS_POPUP_SEVERITY = 60531;           // "Severity:"
constexpr UINT IDS_SEVERITY_INFORMATION = 60532;     // "Information"
constexpr UINT IDS_SEVERITY_WARNING = 60533;         // "Warning"
constexpr UINT IDS_SEVERITY_CRITICAL = 60534;        // "Critical"

// Small dialogs.
constexpr UINT IDS_OK = 60088;                       // "OK"
constexpr UINT IDS_CANCEL = 60089;                   // "Cancel"
constexpr UINT IDS_LEGEND_CAPTION = 60042;           // "Status Legend"
constexpr UINT IDS_LEGEND_OK = 60174;                // "OK"
constexpr UINT IDS_ABOUT_CAPTION = 60455;            // "About Velmora"
constexpr UINT IDS_ABOUT_VERSION = 60456;            // "Version "
constexpr UINT IDS_IP_VERSION_CAPTION = 60090;       // "IP version selection"

// ---- Commands that no menu of resources/menus carries

constexpr UINT ID_APPEND_TO_MONITOR = 40095;         // the device list's context menu
// The main window's toolbar and the list's commands that reach it.
constexpr UINT ID_TOGGLE_LIST_STYLE = 40052;
constexpr UINT ID_JUMP_TO_PARENT_GROUP = 40077;
constexpr UINT ID_LIST_DELETE_SELECTED = 40057;
constexpr UINT ID_LIST_DEVICE_PROPERTIES = 40063;

// ---- Menus and their commands

// The main frame's menu bar.
constexpr UINT IDR_MAINFRAME = 103;
constexpr UINT ID_APP_EXIT = 40007;
// Main window commands.
constexpr UINT ID_FILE_CLOSE_WINDOW = 40090;
constexpr UINT ID_FILE_SAVE_MAP = 40098;
constexpr UINT ID_FILE_SAVE_MAP_AS = 40099;
constexpr UINT ID_EDIT_COPY_DEVICE = 57634;
constexpr UINT ID_EDIT_CUT_DEVICE = 57635;
constexpr UINT ID_EDIT_PASTE_DEVICE = 57637;
constexpr UINT ID_EDIT_DELETE = 40008;
constexpr UINT ID_EDIT_ADD_GROUP = 40026;
constexpr UINT ID_EDIT_ADD_DEVICE = 40027;
constexpr UINT ID_VIEW_ICON_STYLE = 40078;
constexpr UINT ID_VIEW_REPORT_STYLE = 40079;
constexpr UINT ID_VIEW_ARRANGE_ICONS = 40031;
constexpr UINT ID_VIEW_OPEN_QUORLANE = 40097;
constexpr UINT ID_SET_BACKGROUND_COLOR = 40034;
constexpr UINT ID_CANCEL_BACKGROUND_COLOR = 40019;
constexpr UINT ID_SET_BACKGROUND_IMAGE = 40081;
constexpr UINT ID_CANCEL_BACKGROUND_IMAGE = 40082;
constexpr UINT ID_AUTOLOAD_MAP = 40036;
constexpr UINT ID_IP_VERSION_SELECTION = 40103;
constexpr UINT ID_HELP_CONTENT = 40041;
constexpr UINT ID_STATUS_LEGEND = 40083;
constexpr UINT ID_ABOUT_VELMORA = 40042;

// The tray icon's menu.
constexpr UINT IDR_TRAY_MENU = 214;
constexpr UINT ID_TRAY_EXIT = 40089;
constexpr UINT ID_TRAY_OPEN = 40088;
constexpr UINT ID_TRAY_HIDE = 40091;

// ---- Dialog templates and their controls

// The status legend.
constexpr UINT IDD_LEGEND = 201;
namespace legend_dialog {
constexpr UINT IDC_SWATCH_CRITICAL = 1054;
constexpr UINT IDC_SWATCH_WARNING = 1004;
constexpr UINT IDC_SWATCH_INFORMATION = 1006;
constexpr UINT IDC_SWATCH_DISCONNECT = 1008;
constexpr UINT IDC_SWATCH_CFAIL = 1010;
constexpr UINT IDC_SWATCH_NORMAL = 1055;
constexpr UINT IDC_SWATCH_IGNORE = 1056;
constexpr UINT IDC_LABEL_CRITICAL = 1235;
constexpr UINT IDC_LABEL_WARNING = 1236;
constexpr UINT IDC_LABEL_INFORMATION = 1237;
constexpr UINT IDC_LABEL_DISCONNECT = 1238;
constexpr UINT IDC_LABEL_CFAIL = 1239;
constexpr UINT IDC_LABEL_NORMAL = 1240;
constexpr UINT IDC_LABEL_IGNORE = 1241;
} // namespace legend_dialog

// The about box.
constexpr UINT IDD_ABOUT = 150;
namespace about_dialog {
constexpr UINT IDC_ABOUT_TEXT = 1030;
constexpr UINT IDC_ABOUT_PICTURE = 1205;
} // namespace about_dialog

// The IP version selection.
constexpr UINT IDD_IP_VERSION = 237;
namespace ip_version_dialog {
constexpr UINT IDC_IPV4 = 1206;
constexpr UINT IDC_IPV6 = 1207;
} // namespace ip_version_dialog
