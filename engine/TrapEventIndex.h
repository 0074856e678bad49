#pragma once
// What the trap log's current period says of each address, kept in step
// with the log: every query reads only the lines appended since the last
// one, a new period starts the tallies afresh, and a rewritten line (an
// acknowledgement) or a replaced log makes it read the period again.
// Queries may come from any thread. A long read (after a storm, or of the
// whole log) holds the trap-log lock for a part of it at a time, so the
// trap receiver and the poller go on logging meanwhile.
#include "engine/StatusDerivationRules.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <utility>

// A series of the poller's queries over one cycle: the log's file is looked
// at by the first, and again only after this program changed the log. What
// another program does to the file shows from the next series on.
struct TrapLogLook
{
    bool looked = false;
    uint64_t changes = 0;
};

class TrapEventIndex
{
public:
    // The one index of the program.
    static TrapEventIndex &instance();

    // The status the unacknowledged lines of the current period give the
    // address; 0 (Normal) when the log cannot be opened.
    uint8_t latestSeverity(const QString &address);
    // The last state that this period's lines give the poller's event
    // `eventCode` of exactly this address text: 1 lost, 2 regained, 3 none.
    int pollerEventState(const QString &address, int eventCode);
    // The same within the series `look`.
    int pollerEventState(const QString &address, int eventCode, TrapLogLook &look);

    // Runs Clear History's `clear` of the log under the trap-log lock, so
    // that no line comes between: the links and trap receiver tables that
    // this period's lines leave lost stay lost for the rest of the period,
    // as if those lines were still there. The poller then goes on from what
    // it last reported (a silent device is not written lost again, one that
    // answers is written regained), and a device's status still counts its
    // lost link.
    void clearKeepingLosses(const std::function<void()> &clear);

private:
    // Under m_lock.
    void sync();
    bool syncPart(int64_t &stopAt);
    bool checkLog(bool *otherFile);
    void keepLosses();
    void reopen(int fd);
    void restart(int64_t offset);
    void consume(const TrapLogLine &line, int64_t offset);

    // Guards what follows. Taken before the trap-log lock, never inside it.
    std::mutex m_lock;
    bool m_open = false;
    // Held open so that a log deleted and made anew can never pass for the
    // one read so far by getting its inode number.
    int m_fd = -1;
    // The held file's device and inode, while one is held.
    std::optional<std::pair<dev_t, ino_t>> m_heldFile;
    QString m_path;
    QByteArray m_pathBytes;
    int64_t m_readOffset = 0;
    // The log's size when checkLog() last looked.
    int64_t m_logSize = 0;
    uint64_t m_rewrites = 0;
    QString m_periodDate;
    QString m_periodTime;
    bool m_inPeriod = false;
    int64_t m_periodOffset = -1;
    // A new period's start-up record is looked for after what was read
    // before; when the rest of the log lacks it, the whole log is read.
    bool m_searchingTail = false;
    // Addresses by a key under which IsSameIpAddress-equal texts meet.
    QHash<QString, TrapStatusTally> m_tallies;
    struct PollerEvents
    {
        int link = kNothingKnown;
        int table = kNothingKnown;
    };
    static constexpr int kLost = 1;
    static constexpr int kNothingKnown = 3;
    // By the exact address text.
    QHash<QString, PollerEvents> m_pollerEvents;
    // What a period of the log at `path` starts from: the losses kept
    // through a clear of it.
    struct KeptLosses
    {
        QString path;
        QString periodDate;
        QString periodTime;
        QHash<QString, TrapStatusTally> tallies;
        QHash<QString, PollerEvents> pollerEvents;
    };
    KeptLosses m_kept;
};

// 1 lost, 2 regained, 3 nothing known in this period.
int GetLinkStateFromTrapLog(QString address);
int GetLinkStateFromTrapLog(const QString &address, TrapLogLook &look);
// 1 lost, 2 restored, 3 nothing known in this period.
int GetTrapTableStateFromTrapLog(QString address);
int GetTrapTableStateFromTrapLog(const QString &address, TrapLogLook &look);

// The key under which IsSameIpAddress-equal address texts meet.
QString AddressKey(const QString &address);
