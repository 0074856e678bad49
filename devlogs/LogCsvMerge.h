#pragma once
// Folds the rows of a downloaded log page that are newer than a kept log
// file's last row into that file, re-laid into the program's columns. A
// last line without its line end is a row only once the next page for the
// same file ends in it too: the page may have been cut there.
//
// A kept file only grows: new rows are appended at its end (found from its
// tail, so the cost does not grow with the file), and a merge that fails
// cuts the file back to what it held. It is started over - the page's first
// line, the program's header and every row - only when it is missing or
// empty, holds only its first line, or ends with a header line (rows of
// 1 January 1970 after it included); a start-over writes a new file beside
// it that replaces it in one step. Numbers are written the same in every locale.
#include "devlogs/LogPageKind.h"

namespace platform {
class HeldFolder;
}

#include <QString>

enum class LogMergeOutcome {
    Merged,
    NoPageKind,      // the downloaded file's name names no page kind
    PageUnreadable,  // the downloaded file cannot be read
    NotALogPage,     // empty, too short, or not a log page (an HTML error page, say)
    KeptUnusable,    // the kept file can be neither read nor made
    BadKeptLine,     // the kept file's last row has no valid date and time
    WriteFailed,     // writing the kept file failed; it is as it was
};

struct LogMergeResult
{
    LogMergeOutcome outcome = LogMergeOutcome::Merged;
    int rowsWritten = 0;
    int rowsWithBadDate = 0; // passed over: date or time out of range
    bool startedOver = false;
    int error = 0;           // errno of a file failure, 0 otherwise
    QString detail;

    bool ok() const { return outcome == LogMergeOutcome::Merged; }
};

// Whether the device told where the page ends (its length, or chunks), so a
// page that ended there is whole, or closed the connection after it, which
// looks the same as a page cut part-way.
enum class PageEnd { Unknown, Told };

// The kind comes from the downloaded file's name ("_tempPageLogData.csv"...);
// the page is read from `pageFd`, that file as downloaded, from its start,
// into the kept file named as `kept` in the held folder `folder`: the file
// read, appended to or replaced is the one in that folder, whatever the
// path comes to name meanwhile; a replacement is not put in place when the
// path no longer leads to the folder. Holds the kind's kept-file lock while
// it runs.
LogMergeResult MergeLogCsv(LogVariant variant, const QString &downloaded, int pageFd,
                           const platform::HeldFolder &folder, const QString &kept, PageEnd end);
// The same for a page file opened by its name, one that no one else can
// replace meanwhile, its end not told, into the kept file at `kept`.
LogMergeResult MergeLogCsv(LogVariant variant, const QString &downloaded, const QString &kept);
LogMergeResult MergeOrbaLogCsv(const QString &downloaded, const QString &kept);
LogMergeResult MergeAtsLogCsv(const QString &downloaded, const QString &kept);
