#pragma once
// The trap log "kttrap.log" beside the program: one line of eleven
// "^"-separated fields per event, and a start-up record at the start of
// every period. Every access holds the trap-log lock from opening to closing.
#include "engine/TrapSet.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

// Path of the trap log.
QString TrapLogPath();

// Appends the record's line; a log that cannot be opened loses it silently.
void AppendTrapLog(const TrapSet *record);
// Appends the records' lines in order with one write, for a storm's traps.
void AppendTrapLog(std::span<const TrapSet> records);

// The local date and time as "DD/MM/YYYY HH:MM:SS".
QString GetDateTimeText();

// A start-up record with the given date and time.
TrapSet MakeStartUpRecord(const QString &date, const QString &time);

// Takes the moment as the start of a new period and appends its start-up record.
void BeginTrapLogPeriod();

// One line as the readers see it: its text without line end and its fields,
// split at "^" with a run of separators counting as one (so the fields after
// an empty one move a place forward).
struct TrapLogLine
{
    QString text;
    QStringList fields;
    bool ended = true; // false for a last line that has no line end
    QString field(int index) const { return fields.value(index); }
};

enum class TrapLogScope { WholeLog, CurrentPeriod };

// Calls `visit` for each line of `scope` under the trap-log lock. The
// current period starts at the line whose date, time and device name equal
// the period start date and time and "Velmora"; before any start-up record
// of this run it has no lines. False when the log cannot be opened.
bool ReadTrapLog(TrapLogScope scope, const std::function<void(const TrapLogLine &)> &visit);

// For readers that keep up with the log as it grows: calls `visit` for each
// line from byte `offset` (a line start; 0 for the whole log) with the byte
// offset where the line starts, under the trap-log lock, and stops after
// `maxLines` lines, so that a reader of a long log holds the lock a short
// while at a time and the writers go on. Returns the offset after the last
// line read, or -1 when the log cannot be opened; `atEnd` tells whether the
// log's end was reached. Without `splitFields` the lines come with their
// text only, for readers that look at few of them closely.
int64_t ReadTrapLogChunk(int64_t offset, int maxLines, const std::function<void(const TrapLogLine &, int64_t)> &visit,
                         bool *atEnd, bool splitFields = true);

// The start of the current period (empty before the first start-up record).
struct TrapLogPeriod
{
    QString date;
    QString time;
    bool operator==(const TrapLogPeriod &) const = default;
};
TrapLogPeriod CurrentTrapLogPeriod();

// Counts the changes made to lines already written (acknowledgements), so
// that a reader that keeps what it read knows when to read again.
uint64_t TrapLogRewriteCount();
// Counts every change this program makes to the log (lines appended or
// rewritten, the log cleared), so that a reader can tell when only another
// program could have changed it.
uint64_t TrapLogChangeCount();

// What a line says of the poller's event `eventCode` (98 link, 99 trap
// receiver table) for its address: 1 lost, 2 regained; 0 when it is no such event.
int PollerEventState(const TrapLogLine &line, int eventCode);

enum class TrapLogAck {
    Acknowledged,     // the line's acknowledged field now reads 1
    NoMatch,          // no unacknowledged line of this period matches
    NotOpened,        // the log cannot be opened
    PositionNotFound, // the matching line has no one-character last field
    WriteFailed,
};

// Marks the first unacknowledged line of this period whose date, time,
// device name, address, message and severity equal the record's; only that
// one character of the file changes.
TrapLogAck AcknowledgeTrapLog(const TrapSet &record);

// The same for a caller that read the log of `period` and knows that no
// line before byte `fromOffset` (a line start within that period) matches:
// the search starts there, so a long log is not read again. When the
// period has changed since, the whole period is searched.
TrapLogAck AcknowledgeTrapLogFrom(const TrapSet &record, int64_t fromOffset, const TrapLogPeriod &period);
