#pragma once
// The trap history's view of the trap log: which lines a history lists
// (all devices or one, the whole log or, for acknowledging, the current
// period), read in the background so that a long log never stops the
// window, and the texts a history writes of its rows.
#include "engine/TrapLog.h"
#include "engine/TrapSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Whether a line as read, with its line feed when it had one, is a whole
// record: no leading "^", no empty field, ten "^" and a one-character last
// field, and a line feed within its first 400 characters.
bool IsValidLogLine(QStringView line);

// A listed line: its record and where the line starts in the log.
struct TrapHistoryRecord
{
    TrapSet trap;
    int64_t offset = 0;
};

// Picks the lines of one history, in file order.
class TrapHistoryReader
{
public:
    // `address`: the device's, or empty for all devices; in acknowledge
    // mode only events of severity 3 to 5 from the start-up record of
    // `period` on are taken.
    TrapHistoryReader(QString address, bool acknowledgeMode, TrapLogPeriod period);

    // The record of `line`, or false when the history does not list it.
    bool take(const TrapLogLine &line, TrapSet &record);

private:
    bool addressMatches(QStringView address);
    // One shared copy of texts that repeat over the lines (dates, names,
    // addresses, messages), so a long history costs little memory.
    QString shared(QStringView text);

    QString m_address;
    bool m_acknowledgeMode;
    TrapLogPeriod m_period;
    bool m_inPeriod = false;
    QHash<QString, bool> m_sameAddress;
    QHash<QString, QString> m_texts;
};

// Reads one history on a thread of its own, a few thousand lines at a time
// under the trap-log lock, and hands each part to `deliver` on that thread.
// Destroying the loader stops the reading and waits for the thread.
class TrapHistoryLoader
{
public:
    struct Part
    {
        std::vector<TrapHistoryRecord> records;
        int64_t bytesRead = 0;  // of the log's size when the reading began
        int64_t bytesTotal = 0;
        bool last = false;      // no part follows; a log that cannot be read gives one empty part
    };
    using Deliver = std::function<void(Part &&)>;

    TrapHistoryLoader(const QString &address, bool acknowledgeMode, Deliver deliver);
    ~TrapHistoryLoader();
    TrapHistoryLoader(const TrapHistoryLoader &) = delete;
    TrapHistoryLoader &operator=(const TrapHistoryLoader &) = delete;

    // The period the reading keeps to, taken when it began.
    const TrapLogPeriod &period() const { return m_period; }

private:
    void run(TrapHistoryReader reader, Deliver deliver);

    TrapLogPeriod m_period;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The severity a history shows in the severity combo box's item `index`
// ("Critical", "Warning", "Information", "ALL"): 5, 4, 3, or -1 for all.
int SeverityOfFilter(int index);

// Whether any of the texts contains `keyword` (case-sensitive); an empty
// keyword is in every row.
bool RowHasKeyword(const QStringList &texts, const QString &keyword);

// The file a history is saved to: the chosen path with ".txt" appended
// when it does not already end in it.
QString TrapHistorySavePath(const QString &chosen);

// One row of a saved history: `columns` are date, time, device name,
// address, message and severity.
QString TrapHistorySaveLine(const QStringList &columns);

// Writes the lines as 8-bit text (the ANSI code page) with CR LF line ends;
// false, with the reason in `error`, when the file cannot be made or written.
bool WriteTrapHistoryFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// The text of the detail box of one row (same columns as a saved line).
QString TrapDetailText(const QStringList &columns);

// Deletes the trap log and writes the start-up record of the current
// period again, so that the readers of this period still find their
// starting line; false when the log could not be deleted.
bool ClearTrapLog();
