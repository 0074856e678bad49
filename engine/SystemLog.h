#pragma once
// "system.log" beside the program: one "date,time,event" line per entry.
#include "platform/core/WinTypes.h"

#include <QString>

// Kinds of entry; the event text is the source text followed by the kind's
// text and, for most kinds, the text of the page that failed.
enum SystemLogKind {
    kSysLogDownloadFailed = 0,
    kSysLogWriteFailed = 1,
    kSysLogAdapterLogSwitched = 2, // value 0 disabled, 1 enabled
    kSysLogAdapterLogMinutes = 3,  // value: minutes; -1 writes nothing
    kSysLogTestMailSent = 4,
    kSysLogPageText = 5,           // the page text is the message
    kSysLogAtsLogSwitched = 6,     // value 0 disabled, 1 enabled
    kSysLogAtsLogMinutes = 7,      // value: minutes; -1 writes nothing
    kSysLogSourceOnly = 8,
};

// Path of the system log.
QString SystemLogPath();

// Appends one entry under the system-log lock, from any thread; FALSE when
// the file cannot be opened or the entry is one that writes nothing.
BOOL WriteSystemLog(QString source, QString page, int kind, int value);
