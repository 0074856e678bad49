#pragma once
// What the log viewers do apart from their window: the devices they offer,
// and the on-demand download of one device's four pages into the viewer's
// own device folder.
#include "devlogs/LogCollection.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class OrbaMap;

namespace platform {
class StopSignal;
}

struct ViewerDevices
{
    QStringList addresses;     // map devices of the viewer's kind, then kept folders, no repeats
    bool folderListed = false; // the stored log path could be listed
};

// The caller holds the log-settings lock; the document lock is taken inside.
ViewerDevices listViewerDevices(const LogCollection &collection, OrbaMap *document, const QString &storedPath);

struct ViewerDownloadResult
{
    enum class Stop { None, BadAddress, FolderNotFound, FolderRefused, DiskFull };
    Stop stop = Stop::None;
    std::array<bool, 4> downloaded{};
    std::array<bool, 4> written{};
    std::array<int, 4> passedOver{}; // rows of a merged page left out for their dates
    QString detail; // what stopped it
};

// Downloads and merges the four pages of `address` into
// logFolder + prefix + address, holding the four kept-file locks for the
// whole run, its pages one device's turn (DeviceTurn). That folder is taken
// as the periodic download takes its own (DeviceLogFolder): a refused one
// stops it before any download, the reason in `detail` and in the system
// log. `progress` hears after each page (1 to 4). Rows a merge left out for
// their dates go to the system log, as the collection's do. A raised `stop`
// ends it at once, a page being downloaded not merged. Any thread.
ViewerDownloadResult runViewerDownload(const LogCollection &collection, const QString &logFolder,
                                       const QString &address, const std::function<void(int)> &progress = {},
                                       const platform::StopSignal *stop = nullptr);
