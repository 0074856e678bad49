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

// ---- Commands that no menu of resources/menus carries

constexpr UINT ID_APPEND_TO_MONITOR = 40095;         // the device list's context menu

// ---- Menus and their commands

// The main frame's menu bar.
constexpr UINT IDR_MAINFRAME = 103;
constexpr UINT ID_APP_EXIT = 40007;

// The tray icon's menu.
constexpr UINT IDR_TRAY_MENU = 214;
constexpr UINT ID_TRAY_EXIT = 40089;
