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

// The distinct texts of a history's lines, each kept once; a record names
// its texts by their places here.
using TrapHistoryTexts = std::vector<QString>;

// A listed line. A long history repeats few dates, names, addresses and
// messages, so a line costs a few places instead of five texts.
struct TrapHistoryRecord
{
    uint32_t date = 0;
    uint32_t time = 0;
    uint32_t name = 0;
    uint32_t address = 0;
    uint32_t message = 0;
    uint8_t severity = 0;
    uint8_t acknowledged = 0;
    int64_t offset = 0; // where the line starts in the log
};

// The event of a record as its line gives it.
TrapSet TrapSetOf(const TrapHistoryRecord &record, const TrapHistoryTexts &texts);

// The records' order by a text of each, `keys[i]` being the place of record
// i's text in `texts`: UTF-16 code units compared case-sensitively,
// ascending or descending, records of equal texts in file order. The
// result lists record numbers.
std::vector<uint32_t> TrapHistoryOrder(const std::vector<uint32_t> &keys, const TrapHistoryTexts &texts,
                                       bool ascending);

// Picks the lines of one history, in file order.
class TrapHistoryReader
{
public:
    // `address`: the device's, or empty for all devices; in acknowledge
    // mode only events of severity 3 to 5 from the start-up record of
    // `period` on are taken.
    TrapHistoryReader(QString address, bool acknowledgeMode, TrapLogPeriod period);

    // The record of `line`, or false when the history does not list it;
    // its texts are in texts().
    bool take(const TrapLogLine &line, TrapHistoryRecord &record);
    const TrapHistoryTexts &texts() const { return m_texts; }

private:
    bool addressMatches(QStringView address);
    uint32_t placeOf(QStringView text);

    QString m_address;
    bool m_acknowledgeMode;
    TrapLogPeriod m_period;
    bool m_inPeriod = false;
    QHash<QString, bool> m_sameAddress;
    QHash<QString, uint32_t> m_places;
    TrapHistoryTexts m_texts;
};

// The order a history's reading puts the records in: by date, time, name,
// address or message (columns 0 to 4) or by the text of their severity (5).
struct TrapHistorySort
{
    int column = -1; // none
    bool ascending = true;
    TrapHistoryTexts severityTexts; // by severity value, for column 5
};

// Reads one history on a thread of its own, a few thousand lines at a time
// under the trap-log lock, and hands each part to `deliver` on that thread;
// when asked, it also puts the records in the order of one column there,
// so that a long history is sorted without stopping the window.
// Destroying the loader stops the reading and waits for the thread.
class TrapHistoryLoader
{
public:
    struct Part
    {
        std::vector<TrapHistoryRecord> records;
        TrapHistoryTexts newTexts; // the texts first named in this part, in the order of their places
        int64_t bytesRead = 0;     // of the log's size when the reading began
        int64_t bytesTotal = 0;
        bool last = false;         // no part follows; a log that cannot be read gives one empty part
        std::vector<uint32_t> order; // in the last part of a sorted reading: TrapHistoryOrder's
    };
    using Deliver = std::function<void(Part &&)>;

    TrapHistoryLoader(const QString &address, bool acknowledgeMode, Deliver deliver, TrapHistorySort sort = {});
    ~TrapHistoryLoader();
    TrapHistoryLoader(const TrapHistoryLoader &) = delete;
    TrapHistoryLoader &operator=(const TrapHistoryLoader &) = delete;

    // The period the reading keeps to, taken when it began.
    const TrapLogPeriod &period() const { return m_period; }

private:
    void run(TrapHistoryReader reader, Deliver deliver, TrapHistorySort sort);

    TrapLogPeriod m_period;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The severity a history shows in the severity combo box's item `index`
// ("Critical", "Warning", "Information", "ALL"): 5, 4, 3, or -1 for all.
int SeverityOfFilter(int index);

// Which records hold a keyword (case-sensitive) in their date, time, name,
// address or message. Each text is looked into once, however many records
// share it, so a long history is searched in little time.
class TrapHistoryKeyword
{
public:
    TrapHistoryKeyword(const TrapHistoryTexts &texts, const QString &keyword);
    bool isIn(const TrapHistoryRecord &record) const;

private:
    std::vector<char> m_textHolds;
};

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
// starting line; the links and tables it held lost stay lost for them
// (TrapEventIndex::clearKeepingLosses). False when the log could not be
// deleted.
bool ClearTrapLog();
