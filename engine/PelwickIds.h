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

// Trap history and system log viewer.
constexpr UINT IDS_SEARCH = 60091;                   // "Search"
constexpr UINT IDS_TRAP_LIST_TITLE = 60092;          // "Trap List"
constexpr UINT IDS_CLEAR_HISTORY = 60093;            // "Clear History"
constexpr UINT IDS_DETAIL = 60094;                   // "Detail"
constexpr UINT IDS_ACKNOWLEDGE = 60095;              // "Acknowledge"
constexpr UINT IDS_SEARCH_ALL = 60096;               // "Search All"
constexpr UINT IDS_SAVE_TO_FILE = 60097;             // "Save to File"
constexpr UINT IDS_CLOSE = 60098;                    // "Close"
constexpr UINT IDS_LIST_BY_SEVERITY = 60099;         // "List BY Severity"
constexpr UINT IDS_SEARCH_BY_KEYWORDS = 60100;       // "Search By Keywords"
constexpr UINT IDS_FILTER_CRITICAL = 60101;          // "Critical"
constexpr UINT IDS_FILTER_WARNING = 60102;           // "Warning"
constexpr UINT IDS_FILTER_INFORMATION = 60103;       // "Information"
constexpr UINT IDS_FILTER_ALL = 60104;               // "ALL"
constexpr UINT IDS_COLUMN_DATE = 60105;              // "Date(D/M/Y)"
constexpr UINT IDS_COLUMN_TIME = 60106;              // "Time(H:M:S)"
constexpr UINT IDS_COLUMN_DEVICE_NAME = 60107;       // "Device Name"
constexpr UINT IDS_COLUMN_IP_ADDRESS = 60108;        // "IP Address"
constexpr UINT IDS_COLUMN_EVENT_TRAP = 60109;        // "Event Trap"
constexpr UINT IDS_COLUMN_SEVERITY = 60110;          // "Severity"
constexpr UINT IDS_COLUMN_ACKNOWLEDGE = 60111;       // "Acknowledge"
constexpr UINT IDS_COLUMN_EVENT = 60136;             // "Event"
constexpr UINT IDS_CLEAR_ALL = 60137;                // "Clear All"
constexpr UINT IDS_SYSTEM_LOG_TITLE = 60138;         // "System Log"
constexpr UINT IDS_SEVERITY_CRITICAL = 60492;        // "Critical", as a language shows it
constexpr UINT IDS_SEVERITY_WARNING = 60493;
constexpr UINT IDS_SEVERITY_INFORMATION = 60494;
constexpr UINT IDS_TRAP_TRAP_LABEL = 60530;          // "Trap:"
constexpr UINT IDS_TRAP_SEVERITY_LABEL = 60531;      // "Severity:"
constexpr UINT IDS_TRAP_DATE_LABEL = 60589;          // "Date:"
constexpr UINT IDS_TRAP_TIME_LABEL = 60590;          // "Time:"
constexpr UINT IDS_TRAP_DEVICE_NAME_LABEL = 60591;   // "Device Name:"
constexpr UINT IDS_TRAP_ADDRESS_LABEL = 60592;       // "IP Address:"
constexpr UINT IDS_CLEAR_TRAP_HISTORY_ASK = 60593;   // "WARNING: Are you sure to clear all Trap history ?"
constexpr UINT IDS_TRAP_NAME_LABEL = 60595;          // "Name:"
constexpr UINT IDS_TRAP_PROPERTIES = 60596;          // "Trap Properties"
constexpr UINT IDS_ERROR_TITLE = 60597;              // "Error"
constexpr UINT IDS_ACKNOWLEDGE_READ_FAIL = 60598;    // "Acknowledge(r) Operation is Fail !!  "
constexpr UINT IDS_ACKNOWLEDGE_WRITE_FAIL = 60599;   // "Acknowledge(w) Operation is Fail !!  "
constexpr UINT IDS_CLEAR_SYSTEM_LOG_ASK = 60665;     // "WARNING: Are you sure to clear all System Log History ?"
constexpr UINT IDS_REPLACE_FILE_ASK = 61200;         // "%1 already exists.\nDo you want to replace it?"
constexpr UINT IDS_LOADING_PROGRESS = 61201;         // " - reading %1%"
constexpr UINT IDS_SAVE_HISTORY_FAILED = 61210;      // "The trap history could not be saved to %1:\n%2"
constexpr UINT IDS_ENTRY_ASKING_STATUS_FILE = 61212;     // " - asking %1 for its status file ..."
constexpr UINT IDS_ENTRY_ASKING_STORAGE_BOX = 61213;     // " - asking %1 as a storage box ..."
constexpr UINT IDS_ENTRY_ASKING_STORAGE_SERVER = 61214;  // " - asking %1 as a storage server ..."
constexpr UINT IDS_ENTRY_PROGRESS_STATUS_FILE = 61215;    // "Asking %1 for its status file ..."
constexpr UINT IDS_ENTRY_PROGRESS_STORAGE_BOX = 61216;    // "Asking %1 as a storage box ..."
constexpr UINT IDS_ENTRY_PROGRESS_STORAGE_SERVER = 61217; // "Asking %1 as a storage server ..."
constexpr UINT IDS_REPLACE_OTHER_MAP_ASK = 61211;    // "%1 holds another map with %2 devices and groups.\nDo you ..."

// Close request, map document and map file.
constexpr UINT IDS_CLOSE_REQUEST = 60580;            // "Close Velmora"
constexpr UINT IDS_FILE_MAPPING_FAILED = 60581;      // "Creation of file mapping failed"
constexpr UINT IDS_NOT_SAVED_CLOSE = 60587;          // "Document not saved!\nWill you close it?"
constexpr UINT IDS_MAP_FORMAT_ERROR = 60879;         // "The Map File Format Error !"

// The runtime folder, when the first choice is refused (system log).
constexpr UINT IDS_RUNTIME_FOLDER_REPLACED = 61400;  // "The runtime folder %1 is not used: %2. Velmora uses ... %3 instead."
constexpr UINT IDS_RUNTIME_FOLDER_NONE = 61401;      // "The runtime folder %1 is not used: %2. No private folder ..."
constexpr UINT IDS_FOLDER_OTHER_OWNER = 61402;       // "it belongs to another user (uid %1)"
constexpr UINT IDS_FOLDER_OPEN_MODE = 61403;         // "its access mode is %1, not 0700"
constexpr UINT IDS_FOLDER_SYMBOLIC_LINK = 61404;     // "it is a symbolic link"
constexpr UINT IDS_FOLDER_NOT_A_FOLDER = 61405;      // "it is not a folder"
constexpr UINT IDS_FOLDER_UNUSABLE = 61406;          // "it cannot be used (%1)"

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
constexpr UINT IDS_QUORLANE_CANNOT_START = 62310;    // "Quorlane cannot be started from %1: %2"
constexpr UINT IDS_NO_BROWSER = 62311;               // "No web browser could be started for %1."

// Event pop-up.
constexpr UINT IDS_EVENT_NOTIFICATION = 60535;       // "Event Notification"
constexpr UINT IDS_POPUP_OPEN = 60529;               // "Open Velmora"
constexpr UINT IDS_POPUP_DATE = 60857;               // "Date:"
constexpr UINT IDS_POPUP_TIME = 60858;               // "Time:"
constexpr UINT IDS_POPUP_TRAP = 60530;               // "Trap:"
constexpr UINT IDS_POPUP_SEVERITY = 60531;           // "Severity:"
constexpr UINT IDS_POPUP_SEVERITY_INFORMATION = 60532;     // "Information"
constexpr UINT IDS_POPUP_SEVERITY_WARNING = 60533;         // "Warning"
constexpr UINT IDS_POPUP_SEVERITY_CRITICAL = 60534;        // "Critical"

// Small dialogs.
constexpr UINT IDS_OK = 60088;                       // "OK"
constexpr UINT IDS_CANCEL = 60089;                   // "Cancel"
constexpr UINT IDS_LEGEND_CAPTION = 60042;           // "Status Legend"
constexpr UINT IDS_LEGEND_OK = 60174;                // "OK"
constexpr UINT IDS_ABOUT_CAPTION = 60455;            // "About Velmora"
constexpr UINT IDS_ABOUT_VERSION = 60456;            // "Version "
constexpr UINT IDS_IP_VERSION_CAPTION = 60090;       // "IP version selection"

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
constexpr UINT IDS_MAIL_FILL_IN = 60550;
constexpr UINT IDS_WINSOCK_FAILED = 60551;           // "Failed to initialise Winsock."
constexpr UINT IDS_MAIL_CONNECT_FAILED = 60552;      // "Failed to connect to Mail Server."
constexpr UINT IDS_MAIL_SEND_FAILED = 60553;         // "Failed to send the SMTP message."
constexpr UINT IDS_TEST_SMS_SENT = 60555;            // "Sent a Test Short Message Successfully."
constexpr UINT IDS_TEST_SMS_FAILED = 60556;          // a refused or unanswered test message
constexpr UINT IDS_SIM_ASKS_PUK = 60557;             // the card wants its PUK: never guessed at
constexpr UINT IDS_PHONE_ILLEGAL = 60600;
constexpr UINT IDS_RECEIVER_ILLEGAL = 60601;         // "Receiver is illegal !"
constexpr UINT IDS_REGISTRY_FAIL = 60615;            // "Registry Fail !"
constexpr UINT IDS_TEST_SEVERITY = 60618;            // "<Normal>"
constexpr UINT IDS_STATUS_NORMAL = 60621;            // "Normal"
constexpr UINT IDS_SMTP_PORT = 60983;                // "SMTP port:"
constexpr UINT IDS_MAIL_LOGIN_NEEDS_TLS = 61300;     // the server gave no TLS, so no login was sent
constexpr UINT IDS_MAIL_SENT_IN_CLEAR = 61301;       // an authenticated setup ended on a kit without TLS
constexpr UINT IDS_EVENTS_NOT_MAILED = 61302;        // %1: events dropped from a full mail path
constexpr UINT IDS_EVENTS_NOT_TEXTED = 61303;        // %1: events dropped from a full SMS path
constexpr UINT IDS_EVENT_SMS_FAILED = 61304;         // after the phone number
constexpr UINT IDS_LOG_ADDRESS_NOT_VALID = 61305;    // a log viewer's device text that is no address
constexpr UINT IDS_LOG_FOLDER_NOT_ABSOLUTE = 61306;  // the log settings dialogs refuse a relative folder
constexpr UINT IDS_LOG_PASS_NOT_ABSOLUTE = 61307;    // after the folder value: a pass that cannot run
constexpr UINT IDS_LOG_PASS_NO_FOLDER = 61308;       // after the folder value: a pass that cannot run
constexpr UINT IDS_LOG_ROWS_BAD_DATE = 61309;        // %1: rows of a page passed over for their dates
constexpr UINT IDS_LOG_ROWS_LEFT_OUT = 61326;        // %1 the log kind, %2 rows a log viewer's download left out
// Why a page could not be merged into its kept file.
constexpr UINT IDS_MERGE_NO_PAGE_KIND = 61310;
constexpr UINT IDS_MERGE_KEPT_ENDS_UNDATED = 61311;
constexpr UINT IDS_MERGE_KEPT_HEADER_AFTER_ROWS = 61312;
constexpr UINT IDS_MERGE_PAGE_ENDS_EARLY = 61313;
constexpr UINT IDS_MERGE_PAGE_NO_HEADER = 61314;
constexpr UINT IDS_MERGE_PAGE_CUT_SHORT = 61315;
// The framework's prompt for a changed document without a file.
constexpr UINT IDS_NO_FILE_TO_SAVE_IN = 61316;      // "%1 has no file to be saved in."
// Why the mail server's certificate was refused, after "SSL problem".
constexpr UINT IDS_TLS_NOT_TRUSTED = 61317;
constexpr UINT IDS_TLS_NAME_MISMATCH = 61318;
constexpr UINT IDS_TLS_EXPIRED = 61319;
// Where a map save goes, and what another program did to it meanwhile.
constexpr UINT IDS_SAVE_FOLLOWS_LINK = 61320;          // %1 the name chosen, %2 the file it leads to
constexpr UINT IDS_SAVE_FOREIGN_LINK = 61321;          // %1 the link, %2 its owner
constexpr UINT IDS_MAP_REPLACED_DURING_SAVE = 61322;   // %1 the file, %2 where the map is now
constexpr UINT IDS_MAP_LOST_DURING_SAVE = 61323;       // %1 the file
constexpr UINT IDS_SAVE_IN_FOLDER_OPEN_TO_ALL_ASK = 61324; // %1 the file, %2 the folder open to all
constexpr UINT IDS_MAP_FOLDER_CHANGED_DURING_SAVE = 61325; // %1 the folder, %2 the file
constexpr UINT IDS_MODEM_PORT_HELD = 61347;         // %1 COM number, %2 process, %3 lock file
// The framework's reports on a document's file; the two "Failed" ones end
// with the file and the reason where the map document gives them.
constexpr UINT IDS_FAILED_TO_OPEN_DOCUMENT = 61360;  // "Failed to open document."
constexpr UINT IDS_FAILED_TO_SAVE_DOCUMENT = 61361;  // "Failed to save document."
constexpr UINT IDS_UNEXPECTED_FILE_FORMAT = 61362;   // "Unexpected file format."
constexpr UINT IDS_HELP_NOT_INSTALLED = 61363;       // "The help file %1 is not installed."
constexpr UINT IDS_ENTRY_NOT_GLOBAL_V6 = 61366;      // "Please enter IPv6 Global Address !!"
constexpr UINT IDS_ENTRY_NO_IPV6 = 61367;            // after the address: "isn't support IPv6!"

// Authentication was asked for, but the login did not reach the mail server.
constexpr UINT IDS_MAIL_LOGIN_NOT_OFFERED = 61350;  // the server offered no AUTH
constexpr UINT IDS_MAIL_LOGIN_NOT_GIVEN = 61351;    // the plain kit, which has no login, was used

// The default map found at start is no map; for the system log.
constexpr UINT IDS_DEFAULT_MAP_NOT_A_MAP = 61330;   // "%1 is not a map and was not opened."

// A file beside the program that is not used (engine/RefusedFile); the
// device monitor's table holds the four reasons under the same ids.
constexpr UINT IDS_FILE_REFUSED_LINK = 61390;        // %1 the file
constexpr UINT IDS_FILE_REFUSED_OTHER_OWNER = 61391; // %1 the file, %2 its owner
constexpr UINT IDS_FILE_REFUSED_NOT_REGULAR = 61392; // %1 the file
constexpr UINT IDS_FILE_REFUSED_SECOND_NAME = 61393; // %1 the file
constexpr UINT IDS_FILE_REFUSED_REMOVE_IT = 61394;   // after a link's, another user's or a second name's reason
constexpr UINT IDS_FOLDER_REFUSED_REMOVE_IT = 61389; // the same after a folder's
// In their place where the user may not remove it: who may.
constexpr UINT IDS_REFUSED_OWNER_REMOVES = 61397;        // %1 its owner
constexpr UINT IDS_REFUSED_OWNERS_REMOVE = 61398;        // %1 its owner, %2 the folder's
constexpr UINT IDS_REFUSED_FOLDER_OWNER_REMOVES = 61399; // %1 the folder's owner
constexpr UINT IDS_REFUSED_OWNER_GROUP_REMOVE = 61385;   // %1 its owner, %2 its group
constexpr UINT IDS_REFUSED_GROUP_REMOVES = 61384;         // %1 its group
constexpr UINT IDS_REFUSED_ROOT_REMOVES = 61388;
constexpr UINT IDS_REFUSED_FOLDER_CLOSED = 61387;
// After what is told of a trap log that is not used: what goes without it.
constexpr UINT IDS_TRAP_LOG_UNUSED = 61386;
// A log beside the program that is there but cannot be opened (told at start).
constexpr UINT IDS_FILE_CANNOT_OPEN = 61396;         // %1 the file, %2 the system's reason

// IPv4 traps the system dropped at port 162 in a storm; for the system log.
constexpr UINT IDS_TRAPS_LOST_AT_PORT = 61395;       // %1 the number lost

// ---- Commands that no menu of resources/menus carries

constexpr UINT ID_APPEND_TO_MONITOR = 40095;         // the device list's context menu
// The main window's toolbar and the list's commands that reach it.
constexpr UINT ID_TOGGLE_LIST_STYLE = 40052;
constexpr UINT ID_JUMP_TO_PARENT_GROUP = 40077;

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
// Windows of their own that the menu opens.
constexpr UINT ID_VIEW_TRAP_LOG = 40033;
constexpr UINT ID_VIEW_ORBA_LOG = 40105;
constexpr UINT ID_VIEW_ATS_LOG = 40113;
constexpr UINT ID_VIEW_SYSTEM_LOG = 40107;
constexpr UINT ID_SETTING_EMAIL = 40038;
constexpr UINT ID_SETTING_ORBA_LOG = 40106;
constexpr UINT ID_SETTING_ATS_LOG = 40115;
constexpr UINT ID_SETTING_SMS = 40039;

// Its Edit and View commands that the group tree and the device list carry out.
constexpr UINT ID_FILE_SAVE = 40098;
constexpr UINT ID_EDIT_RENAME = 40025;
constexpr UINT ID_VIEW_BROWSE = 40032;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_OPEN_QUORLANE = 40097;

// The tray icon's menu.
constexpr UINT IDR_TRAY_MENU = 214;
constexpr UINT ID_TRAY_EXIT = 40089;
constexpr UINT ID_TRAY_OPEN = 40088;
constexpr UINT ID_TRAY_HIDE = 40091;

// ---- Adding devices: the Add Device dialog and the device entry dialogs

constexpr UINT IDS_ADD_NEW = 60073;
constexpr UINT IDS_ADD_MODIFY = 60074;
constexpr UINT IDS_ADD_REMOVE = 60075;
constexpr UINT IDS_ADD_DISCOVERY = 60076;
constexpr UINT IDS_ADD_ADD = 60077;
constexpr UINT IDS_ADD_CLOSE = 60078;
constexpr UINT IDS_ADD_DEVICE_LIST = 60079;
constexpr UINT IDS_ADD_TOTAL_FOUND = 60080;          // "Total found: "
constexpr UINT IDS_ADD_TOTAL_UNIT = 60081;           // "Device"
constexpr UINT IDS_ADD_SEARCHING = 60082;            // shown while the discovery runs
constexpr UINT IDS_ADD_COLUMN_ADDRESS = 60083;
constexpr UINT IDS_ADD_COLUMN_NAME = 60084;
constexpr UINT IDS_ADD_COLUMN_READ = 60085;
constexpr UINT IDS_ADD_COLUMN_WRITE = 60086;
constexpr UINT IDS_ADD_CAPTION = 60087;              // "Add Device"
constexpr UINT IDS_ADD_NEW_V3 = 61015;
constexpr UINT IDS_ADD_UNREACHABLE = 60620;          // "Disconnect"
constexpr UINT IDS_ADD_CONFIG_FAULT = 60611;         // "Configuration Fault: "
constexpr UINT IDS_ADD_TABLE_FULL = 60612;
constexpr UINT IDS_ADD_READ_COMMUNITY_WRONG = 60613;
constexpr UINT IDS_ADD_WRITE_COMMUNITY_WRONG = 60614;
constexpr UINT IDS_ADD_V3_USER_TAKEN = 61364;
constexpr UINT IDS_ADD_V3_PASSWORD_WRONG = 61365;
constexpr UINT IDS_COMMUNITY_CAPTION = 60436;        // "R/W Community"
constexpr UINT IDS_COMMUNITY_READ = 60437;
constexpr UINT IDS_COMMUNITY_WRITE = 60438;
constexpr UINT IDS_COMMUNITY_OK = 60439;
constexpr UINT IDS_COMMUNITY_CANCEL = 60440;
constexpr UINT IDS_ENTRY_NEW_CAPTION = 60441;        // "New Device"
constexpr UINT IDS_ENTRY_CONTENT = 60442;
constexpr UINT IDS_ENTRY_ADDRESS = 60443;
constexpr UINT IDS_ENTRY_NAME = 60444;
constexpr UINT IDS_ENTRY_READ = 60445;
constexpr UINT IDS_ENTRY_WRITE = 60446;
constexpr UINT IDS_ENTRY_OK = 60447;
constexpr UINT IDS_ENTRY_CANCEL = 60448;
constexpr UINT IDS_ENTRY_MODIFY_CAPTION = 60449;     // "Modify Device"
constexpr UINT IDS_ENTRY_ILLEGAL_NAME_CAPTION = 60602;
constexpr UINT IDS_ENTRY_ILLEGAL_NAME = 60603;
constexpr UINT IDS_ENTRY_ALREADY_LISTED = 60604;     // " is already in list."
constexpr UINT IDS_ENTRY_NOT_SUPPORTED = 60605;      // " is not supported device !"
constexpr UINT IDS_ENTRY_NO_RESPONSE = 60606;        // " has no respondence !"

// The Add Device dialog. Its list (5000) is made by the dialog in the
// placeholder's place.
constexpr UINT IDD_ADD_DEVICE = 138;
namespace add_device_dialog {
constexpr UINT IDC_VERSION_FRAME = 1265;
constexpr UINT IDC_SNMP_V1 = 1259;
constexpr UINT IDC_SNMP_V2C = 1260;
constexpr UINT IDC_SNMP_V3 = 1207;
constexpr UINT IDC_NEW = 1026;
constexpr UINT IDC_MODIFY = 1053;
constexpr UINT IDC_REMOVE = 1027;
constexpr UINT IDC_DISCOVERY = 1028;
constexpr UINT IDC_ADD = 1024;
constexpr UINT IDC_CLOSE = 1025;
constexpr UINT IDC_NEW_V3 = 1030;
constexpr UINT IDC_LIST_FRAME = 1022;
constexpr UINT IDC_COUNT = 1174;
constexpr UINT IDC_LIST_PLACEHOLDER = 1029;
} // namespace add_device_dialog

// The New Device / Modify Device entry.
constexpr UINT IDD_NEW_DEVICE = 162;
namespace new_device_dialog {
constexpr UINT IDC_SNMP_V1 = 1259;
constexpr UINT IDC_SNMP_V2C = 1260;
constexpr UINT IDC_SNMP_V3 = 1207;
constexpr UINT IDC_ADDRESS_LABEL = 1244;
constexpr UINT IDC_ADDRESS = 1044;
constexpr UINT IDC_NAME_LABEL = 1245;
constexpr UINT IDC_NAME = 1045;
constexpr UINT IDC_CONTENT_FRAME = 1043;
constexpr UINT IDC_READ_LABEL = 1246;
constexpr UINT IDC_READ = 1046;
constexpr UINT IDC_WRITE_LABEL = 1247;
constexpr UINT IDC_WRITE = 1059;
constexpr UINT IDC_V3_FRAME = 1048;
constexpr UINT IDC_USER_LABEL = 1258;
constexpr UINT IDC_USER = 1051;
constexpr UINT IDC_LEVEL_LABEL = 1250;
constexpr UINT IDC_LEVEL = 1256;
constexpr UINT IDC_PROTOCOL_LABEL = 1251;
constexpr UINT IDC_PROTOCOL = 1257;
constexpr UINT IDC_AUTH_LABEL = 1249;
constexpr UINT IDC_AUTH = 1052;
constexpr UINT IDC_PRIV_LABEL = 1253;
constexpr UINT IDC_PRIV = 1060;
constexpr UINT IDC_OK = 1047;
constexpr UINT IDC_PROGRESS = 1271;
} // namespace new_device_dialog

// One community for every candidate.
constexpr UINT IDD_RW_COMMUNITY = 206;
namespace rw_community_dialog {
constexpr UINT IDC_READ_LABEL = 1242;
constexpr UINT IDC_READ = 1046;
constexpr UINT IDC_WRITE_LABEL = 1243;
constexpr UINT IDC_WRITE = 1059;
constexpr UINT IDC_OK = 1047;
} // namespace rw_community_dialog

// One SNMPv3 value for every candidate.
constexpr UINT IDD_RW_COMMUNITY_V3 = 250;
namespace rw_community_v3_dialog {
constexpr UINT IDC_USER_LABEL = 1258;
constexpr UINT IDC_USER = 1047;
constexpr UINT IDC_AUTH_LABEL = 1249;
constexpr UINT IDC_AUTH = 1262;
constexpr UINT IDC_PRIV_LABEL = 1250;
constexpr UINT IDC_PRIV = 1263;
constexpr UINT IDC_LEVEL_LABEL = 1247;
constexpr UINT IDC_LEVEL = 1260;
constexpr UINT IDC_PROTOCOL_LABEL = 1248;
constexpr UINT IDC_PROTOCOL = 1261;
} // namespace rw_community_v3_dialog

// ---- Dialogs and their controls

// The trap history.
constexpr UINT IDD_TRAP_LIST = 156;
namespace trap_list {
constexpr UINT IDC_SEVERITY_FRAME = 1031;
constexpr UINT IDC_KEYWORD = 1032;
constexpr UINT IDC_SEVERITY = 1033;
constexpr UINT IDC_KEYWORD_FRAME = 1034;
constexpr UINT IDC_LIST = 1035;
constexpr UINT IDC_SAVE_TO_FILE = 1036;
constexpr UINT IDC_CLEAR_HISTORY = 1037;
constexpr UINT IDC_CLOSE = 1039;
constexpr UINT IDC_SEARCH = 1040;
constexpr UINT IDC_SEARCH_ALL = 1057;
constexpr UINT IDC_DETAIL = 1058;
constexpr UINT IDC_ACKNOWLEDGE = 1132;
} // namespace trap_list

// The system log viewer.
constexpr UINT IDD_SYSTEM_LOG = 240;
namespace system_log {
constexpr UINT IDC_SEARCH = 1040;
constexpr UINT IDC_SEARCH_ALL = 1212;
constexpr UINT IDC_LIST = 1222;
constexpr UINT IDC_CLEAR_ALL = 1223;
constexpr UINT IDC_KEYWORD = 1224;
} // namespace system_log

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
constexpr UINT IDS_NAME_REFUSED = 60628;             // "Illegal Device/Group name !\n\n"
constexpr UINT IDS_NAME_RULES = 60629;               // "Please follow these rule:\n"
constexpr UINT IDS_NAME_RULE_LENGTH = 60630;         // "1.Name length must exceed zero,and less than 32.\n"
constexpr UINT IDS_NAME_RULE_CHARACTERS = 60632;     // "2.Cannot use '^','*','$'.\n"
constexpr UINT IDS_NAME_RULE_LAST_SPACE = 60633;     // "3.The final character cannot be space.\n"
constexpr UINT IDS_NAME_UNHELD_CHARACTERS = 61450;   // "Cannot use %1: not in the character set of the language in use.\n"
constexpr UINT IDS_ALREADY_IN_GROUP = 60626;         // " already exist in this Group !"
constexpr UINT IDS_NO_REPEATED_PASTE = 60627;        // "Not Allow to paste repeated device("
constexpr UINT IDS_NO_FINAL_TRAP = 60855;            // "None"
constexpr UINT IDS_DEVICE_PROPERTIES_TEXT = 60856;   // "Device Name: %s\n..."
constexpr UINT IDS_DEVICE_PROPERTIES = 60469;        // "Device Properties"

// ---- Command enabling of the two views and the list's adapter-log item

// Tips the enabled toolbar buttons show.
constexpr UINT IDS_TIP_DELETE = 60670;               // "Delete"
constexpr UINT IDS_TIP_JUMP_TO_PARENT_GROUP = 60672; // "Jump to parent group"
constexpr UINT IDS_TIP_CUT_DEVICES = 60673;          // "Cut Device(s)"
constexpr UINT IDS_TIP_COPY_DEVICES = 60674;         // "Copy Device(s)"
constexpr UINT IDS_TIP_PASTE_DEVICES = 60675;        // "Paste Device(s)"
constexpr UINT IDS_TIP_OPEN_QUORLANE = 60679;        // "Open Quorlane"
// The device menu's adapter-log item (menu 188).
constexpr UINT ID_LIST_ORBA_LOG = 40108;
constexpr UINT IDS_LIST_DEVICE_ORBA_LOG = 60065;     // "Orba Log"
