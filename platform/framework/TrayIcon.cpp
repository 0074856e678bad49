/*
 * Keeps notification icons in a table keyed by owner window and icon id. Each entry holds the
 * accumulated icon data and, when a system tray exists, the QSystemTrayIcon that shows it.
 * Shell_NotifyIcon adds, updates or erases entries; apply copies only the flagged fields and
 * pushes the result to the shown icon; and an activation posts the stored callback message to the
 * owner window.
 */
#include "platform/framework/TrayIcon.h"

#include "platform/core/MessageTarget.h"

#include <QHash>
#include <QSystemTrayIcon>
#include <memory>

namespace framework {

namespace {

struct Entry
{
    NOTIFYICONDATA data;
    std::unique_ptr<QSystemTrayIcon> shown;
};

QHash<QPair<HWND, UINT>, std::shared_ptr<Entry>> &icons()
{
    static QHash<QPair<HWND, UINT>, std::shared_ptr<Entry>> table;
    return table;
}

void apply(Entry &entry, const NOTIFYICONDATA &data)
{
    if (data.uFlags & NIF_MESSAGE)
        entry.data.uCallbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        entry.data.hIcon = data.hIcon;
    if (data.uFlags & NIF_TIP)
        entry.data.szTip = data.szTip;
    if (!entry.shown)
        return;
    // The whole stored state is pushed to the shown icon, not just the fields that changed.
    entry.shown->setIcon(entry.data.hIcon);
    entry.shown->setToolTip(entry.data.szTip);
}

UINT mouseMessage(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context: return WM_RBUTTONUP;
    // A single click, and any other reason, reports as a left-button release.
    default: return WM_LBUTTONUP;
    }
}

} // namespace

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA *data)
{
    const auto key = qMakePair(data->hWnd, data->uID);
    auto it = icons().find(key);
    switch (message) {
    case NIM_ADD: {
        if (it != icons().end())
            return FALSE;
        auto entry = std::make_shared<Entry>();
        entry->data.hWnd = data->hWnd;
        entry->data.uID = data->uID;
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            entry->shown = std::make_unique<QSystemTrayIcon>();
            // The raw pointer stays valid because the entry owns the icon, and the connection's
            // context is the icon itself, so the connection ends with it.
            Entry *raw = entry.get();
            QObject::connect(entry->shown.get(), &QSystemTrayIcon::activated, entry->shown.get(),
                             [raw](QSystemTrayIcon::ActivationReason reason) {
                                 // No message is posted until one has been set through
                                 // NIF_MESSAGE.
                                 if (raw->data.uCallbackMessage)
                                     platform::PostMessage(raw->data.hWnd, raw->data.uCallbackMessage, raw->data.uID,
                                                           static_cast<LPARAM>(mouseMessage(reason)));
                             });
        }
        apply(*entry, *data);
        if (entry->shown)
            entry->shown->show();
        icons().insert(key, entry);
        return TRUE;
    }
    case NIM_MODIFY:
        if (it == icons().end())
            return FALSE;
        apply(**it, *data);
        return TRUE;
    case NIM_DELETE:
        if (it == icons().end())
            return FALSE;
        // The table holds the only reference to the entry, so erasing it destroys the entry and
        // its shown icon.
        icons().erase(it);
        return TRUE;
    default:
        return FALSE;
    }
}

bool trayIconExists(HWND hwnd, UINT id)
{
    return icons().contains(qMakePair(hwnd, id));
}

bool trayIconShown(HWND hwnd, UINT id)
{
    const auto it = icons().constFind(qMakePair(hwnd, id));
    return it != icons().constEnd() && (*it)->shown && (*it)->shown->isVisible()
           && QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace framework
