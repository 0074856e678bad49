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

// Event notification: SMS and e-mail settings, the notification thread.
constexpr UINT IDS_SMS_MODEM_COM = 60140;            // "GSM Modem Connected to COM"
constexpr UINT IDS_SMS_MODEM_LOCKED = 60141;         // ", SIM Card is Locked."
constexpr UINT IDS_SMS_NO_MODEM = 60142;             // "GSM Modem Not be Connected !!"
constexpr UINT IDS_SMS_SIGNAL = 60143;
constexpr UINT IDS_SMS_COL_PHONE = 60144;
constexpr UINT IDS_SMS_COL_FROM = 60145;
constexpr UINT IDS_SMS_COL_TO = 60146;
constexpr UINT IDS_COL_MIN_SEVERITY = 60147;
constexpr UINT IDS_SMS_COL_BODY = 60148;
constexpr UINT IDS_COL_ENABLE = 60149;
constexpr UINT IDS_MAIL_NEW = 60150;
constexpr UINT IDS_MAIL_MODIFY = 60151;
constexpr UINT IDS_MAIL_REMOVE = 60152;
constexpr UINT IDS_MAIL_TEST = 60153;
constexpr UINT IDS_MAIL_APPLY = 60154;
constexpr UINT IDS_MAIL_QUIT = 60155;
constexpr UINT IDS_MAIL_COL_RECEIVER = 60156;
constexpr UINT IDS_MAIL_COL_SUBJECT = 60157;
constexpr UINT IDS_MAIL_PUBLIC = 60158;
constexpr UINT IDS_MAIL_DESCRIPTION = 60159;
constexpr UINT IDS_MAIL_AUTHENTICATION = 60160;
constexpr UINT IDS_MAIL_USER = 60161;
constexpr UINT IDS_MAIL_PASSWORD = 60162;
constexpr UINT IDS_MAIL_SERVER = 60163;
constexpr UINT IDS_MAIL_SENDER_NAME = 60164;
constexpr UINT IDS_MAIL_SENDER_ADDRESS = 60165;
constexpr UINT IDS_MAIL_NOTE_1 = 60166;
constexpr UINT IDS_MAIL_NOTE_2 = 60167;
constexpr UINT IDS_MAIL_NOTE_3 = 60168;
constexpr UINT IDS_MAIL_NEW_OK = 60174;
constexpr UINT IDS_MAIL_NEW_QUIT = 60125;
constexpr UINT IDS_MAIL_NEW_CAPTION = 60176;         // "New Receiver"
constexpr UINT IDS_MAIL_MODIFY_CAPTION = 60177;      // "Modify Receiver"
constexpr UINT IDS_MAIL_PREFIX = 60178;
constexpr UINT IDS_MAIL_TAG_DN = 60179;
constexpr UINT IDS_MAIL_TAG_IP = 60180;
constexpr UINT IDS_MAIL_TAG_EM = 60181;
constexpr UINT IDS_MAIL_TAG_SE = 60182;
constexpr UINT IDS_MAIL_MIN_SEVERITY = 60183;
constexpr UINT IDS_MAIL_SUBJECT = 60184;
constexpr UINT IDS_MAIL_RECEIVER = 60185;
constexpr UINT IDS_MAIL_CAPTION = 60139;             // "E-Mail Configuration"
constexpr UINT IDS_SMS_NEW_CAPTION = 60475;          // "New Receiver"
constexpr UINT IDS_SMS_MODIFY_CAPTION = 60476;       // "Modify Receiver"
constexpr UINT IDS_SMS_DUTY_FROM = 60477;
constexpr UINT IDS_SMS_DUTY_TO = 60478;
constexpr UINT IDS_SMS_MIN_SEVERITY = 60479;
constexpr UINT IDS_SMS_ENABLE_LABEL = 60480;
constexpr UINT IDS_SMS_BODY = 60481;
constexpr UINT IDS_SMS_PREFIX = 60482;
constexpr UINT IDS_SMS_TAG_DA = 60483;
constexpr UINT IDS_SMS_TAG_DN = 60484;
constexpr UINT IDS_SMS_TAG_EM = 60485;
constexpr UINT IDS_SMS_TAG_TI = 60486;
constexpr UINT IDS_SMS_TAG_IP = 60487;
constexpr UINT IDS_SMS_TAG_SE = 60488;
constexpr UINT IDS_SMS_NEW_OK = 60489;
constexpr UINT IDS_SMS_NEW_QUIT = 60490;
constexpr UINT IDS_SMS_PHONE = 60491;
constexpr UINT IDS_SEVERITY_CRITICAL = 60492;        // "Critical"
constexpr UINT IDS_SEVERITY_WARNING = 60493;         // "Warning"
constexpr UINT IDS_SEVERITY_INFORMATION = 60494;     // "Information"
constexpr UINT IDS_DISABLE = 60495;                  // "Disable"
constexpr UINT IDS_ENABLE = 60497;                   // "Enable"
constexpr UINT IDS_SMS_PUBLIC = 60498;
constexpr UINT IDS_SMS_PIN_CODE = 60499;
constexpr UINT IDS_SMS_COM_PORT = 60500;
constexpr UINT IDS_SMS_SET = 60501;
constexpr UINT IDS_SMS_AUTODETECT = 60502;
constexpr UINT IDS_SMS_APPLY = 60503;
constexpr UINT IDS_SMS_NEW = 60504;
constexpr UINT IDS_SMS_MODIFY = 60505;
constexpr UINT IDS_SMS_REMOVE = 60506;
constexpr UINT IDS_SMS_TEST = 60507;
constexpr UINT IDS_SMS_QUIT = 60508;
constexpr UINT IDS_SMS_AUTHENTICATION = 60509;
constexpr UINT IDS_SMS_DESCRIPTION = 60510;
constexpr UINT IDS_SMS_CAPTION = 60511;              // "Short Message Service Configuration"
constexpr UINT IDS_SMS_STATE_COM = 60512;            // "GSM Modem Connected to COM"
constexpr UINT IDS_SMS_STATE_LOCKED = 60513;         // "SIM Card is Locked."
constexpr UINT IDS_SMS_STATE_NO_MODEM = 60514;       // "GSM Modem Not be Connected !!"
constexpr UINT IDS_STATUS_INFORMATION = 60532;
constexpr UINT IDS_STATUS_WARNING = 60533;
constexpr UINT IDS_STATUS_CRITICAL = 60534;
constexpr UINT IDS_PIN_WRONG = 60549;                // "The PIN code is wrong !\nShort Message Service was stopped."
constexpr UINT IDS_MAIL_FILL_IN = 60550;
constexpr UINT IDS_WINSOCK_FAILED = 60551;           // "Failed to initialise Winsock."
constexpr UINT IDS_MAIL_CONNECT_FAILED = 60552;      // "Failed to connect to Mail Server."
constexpr UINT IDS_MAIL_SEND_FAILED = 60553;         // "Failed to send the SMTP message."
constexpr UINT IDS_TEST_SMS_SENT = 60555;            // "Sent a Test Short Message Successfully."
constexpr UINT IDS_TEST_SMS_FAILED = 60556;          // a refused or unanswered test message
constexpr UINT IDS_SIM_ASKS_PUK = 60557;             // the card wants its PUK: never guessed at
constexpr UINT IDS_PHONE_ILLEGAL = 60600;
constexpr UINT IDS_RECEIVER_ILLEGAL = 60601;         // "Receiver is illegal !"
constexpr UINT IDS_ERROR_CAPTION = 60597;            // "Error"
constexpr UINT IDS_REGISTRY_FAIL = 60615;            // "Registry Fail !"
constexpr UINT IDS_TEST_SEVERITY = 60618;            // "<Normal>"
constexpr UINT IDS_STATUS_NORMAL = 60621;            // "Normal"
constexpr UINT IDS_SMTP_PORT = 60983;                // "SMTP port:"

// ---- Commands that no menu of resources/menus carries

constexpr UINT ID_APPEND_TO_MONITOR = 40095;         // the device list's context menu

// ---- Menus and their commands

// The main frame's menu bar.
constexpr UINT IDR_MAINFRAME = 103;
constexpr UINT ID_APP_EXIT = 40007;

// The tray icon's menu.
constexpr UINT IDR_TRAY_MENU = 214;
constexpr UINT ID_TRAY_EXIT = 40089;

// ---- Event notification's dialogs and their controls

// SMS settings.
constexpr UINT IDD_SMS_DIALOG = 208;
namespace sms_dialog {
constexpr UINT IDC_PIN_CODE = 1067;
constexpr UINT IDC_MODEM_STATE = 1077;
constexpr UINT IDC_SIGNAL = 1078;
constexpr UINT IDC_AUTHENTICATION = 1080;
constexpr UINT IDC_PIN_LABEL = 1081;
constexpr UINT IDC_COM_PORT_LABEL = 1082;
constexpr UINT IDC_PUBLIC = 1085;
constexpr UINT IDC_RECEIVERS = 1086;
constexpr UINT IDC_APPLY = 1098;
constexpr UINT IDC_AUTODETECT = 1099;
constexpr UINT IDC_SET = 1100;
constexpr UINT IDC_DESCRIPTION = 1166;
constexpr UINT IDC_COM_PORT = 1229;
constexpr UINT IDC_NEW = 1134;
constexpr UINT IDC_MODIFY = 1135;
constexpr UINT IDC_REMOVE = 1050;
constexpr UINT IDC_TEST = 1073;
} // namespace sms_dialog

// One SMS receiver.
constexpr UINT IDD_SMS_RECEIVER = 212;
namespace sms_receiver {
constexpr UINT IDC_PREFIX_TEXT = 1083;
constexpr UINT IDC_FROM_LABEL = 1089;
constexpr UINT IDC_TO_LABEL = 1091;
constexpr UINT IDC_SEVERITY_LABEL = 1093;
constexpr UINT IDC_ENABLE_LABEL = 1100;
constexpr UINT IDC_ENABLE = 1104;
constexpr UINT IDC_FROM = 1105;
constexpr UINT IDC_TO = 1106;
constexpr UINT IDC_SEVERITY = 1107;
constexpr UINT IDC_PREFIX = 1123;
constexpr UINT IDC_TAG_DN = 1125;
constexpr UINT IDC_TAG_IP = 1126;
constexpr UINT IDC_TAG_EM = 1127;
constexpr UINT IDC_TAG_SE = 1146;
constexpr UINT IDC_PHONE_LABEL = 1149;
constexpr UINT IDC_PHONE = 1150;
constexpr UINT IDC_TAG_DA = 1158;
constexpr UINT IDC_TAG_TI = 1159;
constexpr UINT IDC_BODY_LABEL = 1164;
constexpr UINT IDC_BODY = 1165;
} // namespace sms_receiver

// E-mail settings (the main frame's menu has the same number).
constexpr UINT IDD_EMAIL_DIALOG = 103;
namespace email_dialog {
constexpr UINT IDC_SERVER = 1005;
constexpr UINT IDC_SENDER_NAME = 1009;
constexpr UINT IDC_PASSWORD = 1011;
constexpr UINT IDC_REMOVE = 1050;
constexpr UINT IDC_TEST = 1073;
constexpr UINT IDC_AUTHENTICATION = 1080;
constexpr UINT IDC_RECEIVERS = 1086;
constexpr UINT IDC_APPLY = 1098;
constexpr UINT IDC_USER_LABEL = 1109;
constexpr UINT IDC_PASSWORD_LABEL = 1110;
constexpr UINT IDC_USER = 1111;
constexpr UINT IDC_SERVER_LABEL = 1113;
constexpr UINT IDC_SENDER_NAME_LABEL = 1114;
constexpr UINT IDC_PUBLIC = 1115;
constexpr UINT IDC_PORT_LABEL = 1116;
constexpr UINT IDC_NEW = 1134;
constexpr UINT IDC_MODIFY = 1135;
constexpr UINT IDC_DESCRIPTION = 1166;
constexpr UINT IDC_SENDER_ADDRESS_LABEL = 1177;
constexpr UINT IDC_SENDER_ADDRESS = 1178;
constexpr UINT IDC_NOTE_1 = 1179;
constexpr UINT IDC_NOTE_2 = 1180;
constexpr UINT IDC_NOTE_3 = 1181;
constexpr UINT IDC_PORT = 1254;
} // namespace email_dialog

// One e-mail receiver.
constexpr UINT IDD_EMAIL_RECEIVER = 210;
namespace email_receiver {
constexpr UINT IDC_PREFIX_TEXT = 1083;
constexpr UINT IDC_SEVERITY_LABEL = 1093;
constexpr UINT IDC_ENABLE_LABEL = 1100;
constexpr UINT IDC_ENABLE = 1104;
constexpr UINT IDC_SEVERITY = 1107;
constexpr UINT IDC_RECEIVER_LABEL = 1116;
constexpr UINT IDC_SUBJECT_LABEL = 1121;
constexpr UINT IDC_SUBJECT = 1122;
constexpr UINT IDC_PREFIX = 1123;
constexpr UINT IDC_TAG_DN = 1125;
constexpr UINT IDC_TAG_IP = 1126;
constexpr UINT IDC_TAG_EM = 1127;
constexpr UINT IDC_TAG_SE = 1146;
constexpr UINT IDC_RECEIVER = 1137;
} // namespace email_receiver
