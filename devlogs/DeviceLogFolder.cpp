/*
 * Opens and holds a device's log folder, explains why it was refused, and merges downloaded pages
 * into it; every later call goes by what open recorded.
 */
#include "devlogs/DeviceLogFolder.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/RefusedFile.h"

#include <QFileInfo>

#include <cstring>

DeviceLogFolder DeviceLogFolder::open(const QString &path)
{
    return {path, platform::OpenOwnFolder(path, true)};
}

QString DeviceLogFolder::refusalText() const
{
    if (!opened.refusal)
        return QString();
    const QString reason = RefusedFileReason(*opened.refusal, &LoadLangString);
    // Refused "logs/dev1" for folder "logs/dev1" adds the removal hint; refused "logs" gives only
    // the reason.
    if (QFileInfo(opened.refusal->path).fileName() != QFileInfo(path).fileName())
        return reason;
    return reason + u' ' + RefusedFileRemoval(*opened.refusal, IDS_FOLDER_REFUSED_REMOVE_IT);
}

LogMergeResult DeviceLogFolder::merge(LogVariant variant, const QString &downloaded,
                                      const platform::inet::HttpGetResult &page, LogPageKind kind) const
{
    if (opened.folder.held())
        return MergeLogCsv(variant, downloaded, page.file.get(), opened.folder, path + u'/' + pageFileName(kind),
                           page.endTold ? PageEnd::Told : PageEnd::Unknown);
    // Without a held folder nothing is merged: the open's error number and its system text are
    // returned.
    LogMergeResult failed;
    failed.outcome = LogMergeOutcome::KeptUnusable;
    failed.error = opened.error;
    failed.detail = QString::fromLocal8Bit(std::strerror(opened.error));
    return failed;
}
