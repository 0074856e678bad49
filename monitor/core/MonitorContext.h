#pragma once
// What the device monitor's grids, pages and dialogs reach outside
// themselves: the configuration document and its file, the link to the
// console, the main window's selection count and the Set DO dialog. The
// program makes one at start-up and hands it down; tests make their own.
#include "monitor/core/CfgDocument.h"
#include "monitor/core/DeviceData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct MonitorContext
{
    CCfgDocument *document = nullptr;
    QString configPath {};
    // One pipe message: a command word and a record that begins with its own
    // length (or null). Nothing comes back; a write that fails is lost.
    std::function<void(const char *word, const void *record)> writeCommand {};
    // GET_DEVICE_INFO for one address to the console.
    std::function<void(const QString &address)> requestDeviceInfo {};
    // A list view's selection changed: its kind index and the selected rows.
    std::function<void(int kind, int selected)> selectionChanged {};
    // The Set DO dialog, run modally for `devices`; `doTexts` the row's
    // DO1 to DO4 cell texts.
    std::function<void(const QStringList &doTexts, const QList<CDeviceData> &devices)> openSetDo {};

    // For the pages and dialogs, which are made only with a document.
    CCfgDocument &Doc() const { return *document; }
    bool SaveDocument() const { return document && document->OnSaveDocument(configPath); }
};
