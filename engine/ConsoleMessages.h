#pragma once
// Pelwick's private messages. Window messages go to the main frame or come
// from it (the frame forwards some to the tree and the list); the thread
// messages go to the notification thread. A posted message hands its text
// or record over as an owned payload (platform/core/MessagePayload.h): the
// handler takes it with TakePayload, and what is not taken is freed with
// the message. A sent message may lend a pointer for the send.
#include "engine/PipeCommands.h" // the pipe link's WM_PIPE_* messages
#include "platform/core/WinTypes.h"

// To the frame, from the views (posted at their initial update): the view's window.
constexpr UINT WM_REGISTER_LIST_VIEW = WM_USER + 1;
constexpr UINT WM_REGISTER_TREE_VIEW = WM_USER + 2;
// To the list: toolbar Toggle List Style.
constexpr UINT WM_TOGGLE_LIST_STYLE = WM_USER + 3;
// Through the frame to the tree: select and expand the group (wParam: tree item).
constexpr UINT WM_OPEN_GROUP = WM_USER + 4;
// Through the frame to the tree: the document updates all views.
constexpr UINT WM_DEVICE_INFO_CHANGED = WM_USER + 5;
// Thread message to the notification thread: a NewEvents payload (engine/TrapReceiverThread.h),
// the trap receiver's copies of the events of one batch, in their order.
constexpr UINT WM_NEW_EVENT = WM_USER + 6;
// From start-up, through the frame to the list: open the stored map.
constexpr UINT WM_AUTOLOAD_MAP = WM_USER + 7;
// Through the frame to the tree: a QString payload, the root item's text.
constexpr UINT WM_SET_MAP_TITLE = WM_USER + 12;
// From start-up and a new document: the frame's new-map step; from
// start-up with wParam kOpenDefaultMapFile, which opens the default map's
// file when it is a map.
constexpr UINT WM_NEW_DEFAULT_MAP = WM_USER + 13;
constexpr WPARAM kOpenDefaultMapFile = 1;
// To the tree.
constexpr UINT WM_SELECT_PARENT_GROUP = WM_USER + 15;
constexpr UINT WM_DELETE_SELECTED = WM_USER + 16;
// Through the frame to the tree: a QString payload, the new text; lParam the tree item.
constexpr UINT WM_SET_ITEM_TEXT = WM_USER + 17;
// From the list, through the frame to the tree's commands.
constexpr UINT WM_TREE_ADD_DEVICE = WM_USER + 18;
constexpr UINT WM_TREE_ADD_GROUP = WM_USER + 19;
constexpr UINT WM_TREE_PASTE = WM_USER + 20;
// From the document, through the frame to the list.
constexpr UINT WM_SET_ICON_STYLE = WM_USER + 21;
constexpr UINT WM_SET_REPORT_STYLE = WM_USER + 22;
// To the list: background of the current group.
constexpr UINT WM_SET_BACKGROUND_COLOR = WM_USER + 23;
constexpr UINT WM_CANCEL_BACKGROUND_COLOR = WM_USER + 24;
constexpr UINT WM_SET_BACKGROUND_IMAGE = WM_USER + 25;
constexpr UINT WM_CANCEL_BACKGROUND_IMAGE = WM_USER + 26;
// To the list every 360 ms.
constexpr UINT WM_BLINK_TICK = WM_USER + 27;
constexpr UINT WM_ARRANGE_ICONS = WM_USER + 28;
// Thread message to the notification thread: a payload of message text and phone number.
constexpr UINT WM_SEND_TEST_SMS = WM_USER + 30;
// From the notification thread: a QString payload, the text; lParam message-box style.
constexpr UINT WM_SHOW_MESSAGE = WM_USER + 31;
// Thread message to the notification thread: a payload of subject and receiver address.
constexpr UINT WM_SEND_TEST_MAIL = WM_USER + 33;
// From the trap receiver and the poller: a QString payload, the device's
// address; lParam the event kind.
constexpr UINT WM_DEVICE_STATUS = WM_USER + 34;
// From the trap receiver, when events wait for the frame in TrapEventQueue
// (both parameters 0): each is a device status of event kind 0, then the
// status bar's last trap.
constexpr UINT WM_TRAP_EVENTS = WM_USER + 35;
// A TrapSet payload, a copy of the acknowledged event.
constexpr UINT WM_TRAP_ACKNOWLEDGED = WM_USER + 36;
// The tray icon's callback: wParam icon id, lParam mouse message.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 37;
// wParam 20 - the root's status (15..20).
constexpr UINT WM_SET_TRAY_ICON = WM_USER + 38;
// wParam command id, lParam 8 (checked) or 0.
constexpr UINT WM_CHECK_MENU_ITEM = WM_USER + 39;
// End the program without questions (both parameters 0).
constexpr UINT WM_UNINSTALL_CLOSE = WM_USER + 40;
constexpr UINT WM_TRAY_ICON_REMOVE = WM_USER + 41;
// Sent to the list when a status changed: wParam the device's 8-bit address
// text or the group's Node, lent for the send; lParam the status.
constexpr UINT WM_LIST_DEVICE_STATUS = WM_USER + 42;
constexpr UINT WM_LIST_GROUP_STATUS = WM_USER + 43;
// Sent to the tree when a status changed.
constexpr UINT WM_TREE_DEVICE_STATUS = WM_USER + 44;
constexpr UINT WM_TREE_GROUP_STATUS = WM_USER + 45;
// From the notification thread: wParam COM number (0 none), lParam 1 SIM locked.
constexpr UINT WM_MODEM_STATE = WM_USER + 47;
// Sent by the IP version command.
constexpr UINT WM_SAVE_AND_SWITCH_IP = WM_USER + 48;
// From the list after a delete, through the frame to the tree.
constexpr UINT WM_NOTIFY_DEVICES_DELETED = WM_USER + 108;
