#pragma once
// A device's folder in a log folder, for the periodic download and the
// viewers alike. The log folder may be one others write in (the program's
// own, at first): what lies at the device's name there is used only as a
// file beside the program would be, and held, so that the kept logs go
// where it was found.
#include "devlogs/LogCsvMerge.h"
#include "devlogs/LogPageKind.h"
#include "platform/core/RegularFile.h"
#include "platform/inet/HttpGet.h"

#include <QString>

struct DeviceLogFolder
{
    QString path;
    platform::OwnFolderOpen opened;

    // Made (mode 0700) when missing.
    static DeviceLogFolder open(const QString &path);

    // Why it is not used when it was refused and, when what was refused
    // lies in its place (not on the way to the log folder), how to have the
    // program make one; empty when it was not refused.
    QString refusalText() const;

    // Merges a page stored at `downloaded`, read from its file as `page`
    // left it, into the folder's kept file of its kind; a folder that could
    // not be held fails it with the reason.
    LogMergeResult merge(LogVariant variant, const QString &downloaded, const platform::inet::HttpGetResult &page,
                         LogPageKind kind) const;
};
