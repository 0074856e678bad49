#pragma once
// What differs between the adapters' log collection and the transfer
// switches': settings key, folder value, folders, devices, texts.
#include "devlogs/LogPageKind.h"

#include <QString>
#include <QStringList>

struct LogCollection
{
    LogVariant variant;
    QString settingsKey;    // below HKLM
    QString folderValue;    // "Log View Path" / "ATS Log Path"
    QString viewerPrefix;   // the viewers' device folders: "UPS_" / "ATS_"
    QString pageLogPrefix;  // before the page names of system-log lines
    QString tempPrefix;     // the download thread's own temporary files
    QStringList modelCodes; // the devices of this kind
    int switchLogKind;      // system-log kinds of the settings dialog
    int minutesLogKind;

    QString pageLogName(LogPageKind kind) const { return pageLogPrefix + QStringLiteral("Page") + pageWord(kind); }
};

const LogCollection &adapterLogCollection();
const LogCollection &atsLogCollection();

// Whether `address` is an IPv4 or IPv6 literal: only such an address names
// a device folder or goes into a page address.
bool isAddressLiteral(const QString &address);
// "http://<address>/Page/Page/<page>", an IPv6 address in brackets.
QString pageUrl(const QString &address, LogPageKind kind);
