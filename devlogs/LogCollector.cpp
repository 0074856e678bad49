#include "devlogs/LogCollector.h"

#include "devlogs/DownloadLogFile.h"
#include "devlogs/LogSettings.h"
#include "devlogs/PassedOverRows.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "engine/SystemLog.h"
#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/OwnFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Trace.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

QDateTime wholeSeconds(QDateTime time)
{
    const QTime t = time.time();
    time.setTime(QTime(t.hour(), t.minute(), t.second()));
    return time;
}

bool isFullDisk(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

} // namespace

LogCollector::LogCollector(const LogCollection &collection, OrbaMap *document)
    : m_collection(collection), m_document(document)
{
}

void LogCollector::start()
{
    m_lastPass = wholeSeconds(platform::clock().localNow());
}

LogCollector::Check LogCollector::check()
{
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        if (g_nIpMode == 0)
            return Check::Waited;
    }
    {
        platform::CAutoCriticalSection lock(&g_csLogSettings);
        const std::optional<LogSettings> settings = readLogSettings(m_collection);
        if (!settings)
            return Check::NoSettings;
        if (!isLogSavingOn(settings->saveLog))
            return Check::Disabled;
        if (settings->folder) {
            m_folderValue = *settings->folder;
            m_logFolder = withFinalSlash(*settings->folder);
        }
        if (settings->waitTime)
            m_minutes = leadingMinutes(*settings->waitTime);
    }
    if (m_minutes < 1)
        return Check::Waited;
    const QDateTime now = wholeSeconds(platform::clock().localNow());
    if (now <= m_lastPass.addSecs(qint64(m_minutes) * 60))
        return Check::Waited;
    m_lastPass = now;
    pass();
    return Check::Passed;
}

QStringList LogCollector::deviceAddresses() const
{
    QStringList addresses;
    if (!m_document)
        return addresses;
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (const Node &node : m_document->m_nodeList) {
        // Each collection takes only the devices of its own kind, and only
        // addresses that can safely name a folder.
        if (node.isDevice() && node.m_cStatus != kStatusIgnore
            && m_collection.modelCodes.contains(node.m_product->m_strModel) && isAddressLiteral(node.m_strIP))
            addresses << node.m_strIP;
    }
    return addresses;
}

void LogCollector::pass()
{
    // A relative folder would land wherever the program was started. The
    // thread never makes the log folder itself.
    struct stat info{};
    if (!m_logFolder.startsWith(u'/')) {
        WriteSystemLog(m_folderValue, LoadLangString(IDS_LOG_PASS_NOT_ABSOLUTE), kSysLogPageText, 0);
        return;
    }
    if (::stat(QFile::encodeName(m_logFolder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        WriteSystemLog(m_folderValue, LoadLangString(IDS_LOG_PASS_NO_FOLDER), kSysLogPageText, 0);
        return;
    }
    m_passEnded = false;
    for (const QString &address : deviceAddresses()) {
        serveDevice(address);
        if (m_passEnded)
            break;
    }
}

void LogCollector::serveDevice(const QString &address)
{
    const DeviceLogFolder folder = DeviceLogFolder::open(m_logFolder + address);
    if (folder.opened.refusal) {
        WriteSystemLog(QString(), folder.refusalText(), kSysLogPageText, 0);
        return;
    }
    if (!folder.opened.folder.held() && folder.opened.error == ENOENT)
        return;
    DeviceTurn turn;
    bool left = false;
    for (LogPageKind kind : kLogPageKinds) {
        // A device that did not answer, or whose page took its turn's whole
        // time, is not asked for its other pages in this pass: it costs one
        // wait, or one bound, not four. One that answered in time is asked
        // for each page, whatever became of the others.
        if (left) {
            WriteSystemLog(address, m_collection.pageLogName(kind), kSysLogDownloadFailed, -1);
            continue;
        }
        switch (servePage(address, folder, kind, turn)) {
        case PageOutcome::Served: break;
        case PageOutcome::LeaveDevice: left = true; break;
        case PageOutcome::EndPass: m_passEnded = true; return;
        }
    }
}

LogCollector::PageOutcome LogCollector::servePage(const QString &address, const DeviceLogFolder &folder,
                                                  LogPageKind kind, DeviceTurn &turn)
{
    const QString pageName = m_collection.pageLogName(kind);
    // Each collection downloads into files of its own, so the other one can
    // never replace a page between its download and its merge.
    const QString temporary = platform::programFolder() + m_collection.tempPrefix + pageFileName(kind);
    const platform::inet::HttpGetResult download = DownloadLogFile(pageUrl(address, kind), temporary, turn);
    if (!download.ok()) {
        using platform::inet::HttpOutcome;
        qCDebug(platform::lcHttp).noquote() << address << pageName << download.detail;
        WriteSystemLog(address, pageName, kSysLogDownloadFailed, -1);
        QFile::remove(temporary);
        // No connection, one on which nothing came before the stall cut it,
        // or the turn's time spent.
        const bool leave = download.outcome == HttpOutcome::ConnectFailed || download.outcome == HttpOutcome::OverTime
                           || (download.outcome == HttpOutcome::TimedOut && download.status == 0);
        return leave ? PageOutcome::LeaveDevice : PageOutcome::Served;
    }
    const LogMergeResult merge = folder.merge(m_collection.variant, temporary, download, kind);
    QFile::remove(temporary);
    if (!merge.ok()) {
        WriteSystemLog(address, pageName, kSysLogWriteFailed, -1);
        WriteSystemLog(address, u':' + pageName + QStringLiteral(": ") + merge.detail, kSysLogPageText, 0);
    } else {
        LogRowsPassedOver(address, pageName, merge.rowsWithBadDate);
    }
    if (!merge.ok() && isFullDisk(merge.error)) {
        // No lock is held here: the box may wait for the user.
        platform::MessageBox(0, m_folderValue + u' ' + LoadLangString(IDS_LOG_SPACE_NOT_ENOUGH), QString(),
                             MB_OK | MB_ICONERROR);
        return PageOutcome::EndPass;
    }
    return PageOutcome::Served;
}
