#pragma once
// The periodic collection of one kind of device logs: at every check it
// reads the settings and, once a period has passed, makes a pass that
// downloads the four pages of each device of its kind and merges them into
// the device's kept files under the log folder.
#include "devlogs/DeviceLogFolder.h"
#include "devlogs/DownloadLogFile.h"
#include "devlogs/LogCollection.h"
#include "devlogs/LogCsvMerge.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class OrbaMap;

class LogCollector
{
public:
    enum class Check { Waited, Passed, Disabled, NoSettings };

    LogCollector(const LogCollection &collection, OrbaMap *document);

    // The thread's start: the time of the last pass becomes now.
    void start();
    // One check: IP mode, settings, period; a pass when one is due.
    Check check();
    // One pass over the devices of this kind in the map.
    void pass();

    // The devices a pass serves now: their addresses, in map order.
    QStringList deviceAddresses() const;

private:
    enum class PageOutcome { Served, LeaveDevice, EndPass };

    void serveDevice(const QString &address);
    PageOutcome servePage(const QString &address, const DeviceLogFolder &folder, LogPageKind kind, DeviceTurn &turn);

    const LogCollection &m_collection;
    OrbaMap *m_document;
    QString m_logFolder;   // with its final "/"
    QString m_folderValue; // as read, for the full-disk message
    int m_minutes = 0;
    QDateTime m_lastPass;
    bool m_passEnded = false;
};
