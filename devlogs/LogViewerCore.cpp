/*
 * Serves the log viewer: it lists the device addresses that can be shown, and it downloads and
 * merges one device's four pages into that device's folder. Addresses come first from map devices
 * whose model is in the collection, then from subfolders of the stored log folder.
 * runViewerDownload holds all four kept-file locks for the whole run. Then, for each kind in
 * order, it downloads the page to a temporary file in the program folder, merges it, removes the
 * temporary file and reports progress.
 */
#include "devlogs/LogViewerCore.h"

#include "devlogs/DeviceLogFolder.h"
#include "devlogs/DownloadLogFile.h"
#include "devlogs/LogCsvMerge.h"
#include "devlogs/PassedOverRows.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/SystemLog.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>

ViewerDevices listViewerDevices(const LogCollection &collection, OrbaMap *document, const QString &storedPath)
{
    ViewerDevices devices;
    // The node list is only walked under the document lock; an empty or absent document skips the
    // lock altogether.
    if (document && document->CountDevices() > 0) {
        platform::CAutoCriticalSection lock(&g_csDocument);
        for (const Node &node : document->m_nodeList)
            if (node.m_cKind == NodeKind::Device && collection.modelCodes.contains(node.m_product->m_strModel)
                && !devices.addresses.contains(node.m_strIP))
                devices.addresses << node.m_strIP;
    }
    const QDir folder(storedPath);
    if (storedPath.isEmpty() || !folder.exists())
        return devices;
    devices.folderListed = true;
    // The filter is the prefix's first three characters, matched anywhere in the name, while the
    // address is taken from the fifth character on. Names whose remainder is not an address, or is
    // the broadcast address, are skipped, and addresses already listed are not added twice.
    const QString filter = collection.viewerPrefix.left(3);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (!name.contains(filter))
            continue;
        const QString address = name.mid(4);
        if (isAddressLiteral(address) && address != QLatin1String("255.255.255.255")
            && !devices.addresses.contains(address))
            devices.addresses << address;
    }
    return devices;
}

ViewerDownloadResult runViewerDownload(const LogCollection &collection, const QString &logFolder,
                                       const QString &address, const std::function<void(int)> &progress,
                                       const platform::StopSignal *stop)
{
    ViewerDownloadResult result;
    if (!isAddressLiteral(address)) {
        result.stop = ViewerDownloadResult::Stop::BadAddress;
        return result;
    }
    // Kept-file locks in kind order, page download locks inside them.
    platform::CAutoCriticalSection data(&g_csCsvMerge[0]), extended(&g_csCsvMerge[1]), events(&g_csCsvMerge[2]),
        agent(&g_csCsvMerge[3]);
    const DeviceLogFolder folder = DeviceLogFolder::open(logFolder + collection.viewerPrefix + address);
    if (folder.opened.refusal) {
        result.stop = ViewerDownloadResult::Stop::FolderRefused;
        result.detail = folder.refusalText();
        WriteSystemLog(QString(), result.detail, kSysLogPageText, 0);
        return result;
    }
    // Only a missing folder stops here; a folder not held for another reason goes on to the
    // downloads, and the per-page merges report the outcome.
    if (!folder.opened.folder.held() && folder.opened.error == ENOENT) {
        result.stop = ViewerDownloadResult::Stop::FolderNotFound;
        return result;
    }
    // The stop is checked before each page and again after its download, so a stop during a
    // download skips the merge but still removes the temporary file.
    DeviceTurn turn(stop);
    for (LogPageKind kind : kLogPageKinds) {
        if (turn.stopped())
            break;
        const int k = indexOf(kind);
        const QString temporary = platform::programFolder() + QStringLiteral("_tempUser") + pageFileName(kind);
        const platform::inet::HttpGetResult download = DownloadLogFile(pageUrl(address, kind), temporary, turn);
        // Downloaded and written are recorded apart: a page can download yet fail to merge.
        result.downloaded[size_t(k)] = download.ok();
        if (download.ok() && !turn.stopped()) {
            const LogMergeResult merge = folder.merge(collection.variant, temporary, download, kind);
            result.written[size_t(k)] = merge.ok();
            if (merge.ok()) {
                result.passedOver[size_t(k)] = merge.rowsWithBadDate;
                LogRowsPassedOver(address, collection.pageLogName(kind), merge.rowsWithBadDate);
            }
            // A full disk or a file over its size limit ends the whole run, since later pages
            // would fail the same way; any other merge failure only marks that kind and moves on.
            if (!merge.ok() && (merge.error == ENOSPC || merge.error == EDQUOT || merge.error == EFBIG)) {
                QFile::remove(temporary);
                result.stop = ViewerDownloadResult::Stop::DiskFull;
                result.detail = merge.detail;
                return result;
            }
        }
        QFile::remove(temporary);
        // Called with 1 to 4 after each page, failed ones included; a stop breaks out before the
        // call.
        if (progress)
            progress(k + 1);
    }
    return result;
}
