#include "engine/TrapEventIndex.h"

#include "engine/AppGlobals.h"
#include "platform/core/AddressText.h"
#include "platform/core/CriticalSection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kProductName = QStringLiteral("Velmora");
enum Field { Date = 0, Time = 1, Name = 2, Address = 3 };
constexpr int kLinkEvent = 98;
constexpr int kTrapTableEvent = 99;
// Lines read under one hold of the trap-log lock: a trap to be logged waits
// for no more than these.
constexpr int kLinesPerHold = 1000;

} // namespace

QString AddressKey(const QString &address)
{
    platform::Ipv6Bytes bytes;
    if (address.contains(u':') && platform::parseIPv6Address(address, &bytes))
        return QStringLiteral("6:") + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes.data()), 16).toHex());
    return QStringLiteral("t:") + address;
}

TrapEventIndex &TrapEventIndex::instance()
{
    static TrapEventIndex index;
    return index;
}

uint8_t TrapEventIndex::latestSeverity(const QString &address)
{
    const std::lock_guard lock(m_lock);
    sync();
    if (!m_open)
        return 0;
    const auto found = m_tallies.constFind(AddressKey(address));
    return found == m_tallies.constEnd() ? 0 : found->result();
}

int TrapEventIndex::pollerEventState(const QString &address, int eventCode)
{
    TrapLogLook once;
    return pollerEventState(address, eventCode, once);
}

int TrapEventIndex::pollerEventState(const QString &address, int eventCode, TrapLogLook &look)
{
    const std::lock_guard lock(m_lock);
    // The poller asks for every device: its file system call would be most
    // of the answer's cost, while the log rarely changes in a cycle.
    if (const uint64_t changes = TrapLogChangeCount(); !look.looked || changes != look.changes) {
        sync();
        look = {true, changes};
    }
    const auto found = m_pollerEvents.constFind(address);
    if (!m_open || found == m_pollerEvents.constEnd())
        return kNothingKnown;
    return eventCode == kLinkEvent ? found->link : found->table;
}

int GetLinkStateFromTrapLog(QString address)
{
    return TrapEventIndex::instance().pollerEventState(address, kLinkEvent);
}

int GetTrapTableStateFromTrapLog(QString address)
{
    return TrapEventIndex::instance().pollerEventState(address, kTrapTableEvent);
}

int GetLinkStateFromTrapLog(const QString &address, TrapLogLook &look)
{
    return TrapEventIndex::instance().pollerEventState(address, kLinkEvent, look);
}

int GetTrapTableStateFromTrapLog(const QString &address, TrapLogLook &look)
{
    return TrapEventIndex::instance().pollerEventState(address, kTrapTableEvent, look);
}

void TrapEventIndex::clearKeepingLosses(const std::function<void()> &clear)
{
    const std::lock_guard lock(m_lock);
    // Most of what is new is read with the writers going on; the rest under
    // the lock that keeps them out until the log is cleared.
    sync();
    platform::CAutoCriticalSection logLock(&g_csTrapLog);
    sync();
    keepLosses();
    clear();
}

void TrapEventIndex::keepLosses()
{
    // What an earlier clear of the period kept is in the tallies by now.
    m_kept = {};
    if (!m_open || !m_inPeriod)
        return;
    m_kept.path = m_path;
    m_kept.periodDate = m_periodDate;
    m_kept.periodTime = m_periodTime;
    for (auto tally = m_tallies.cbegin(); tally != m_tallies.cend(); ++tally)
        if (const TrapStatusTally losses = tally->pollerLosses(); losses.result() != 0)
            m_kept.tallies.insert(tally.key(), losses);
    for (auto events = m_pollerEvents.cbegin(); events != m_pollerEvents.cend(); ++events) {
        PollerEvents losses;
        if (events->link == kLost)
            losses.link = kLost;
        if (events->table == kLost)
            losses.table = kLost;
        if (losses.link == kLost || losses.table == kLost)
            m_kept.pollerEvents.insert(events.key(), losses);
    }
}

void TrapEventIndex::reopen(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    struct stat held {};
    m_heldFile = fd >= 0 && ::fstat(fd, &held) == 0 ? std::optional(std::pair(held.st_dev, held.st_ino)) : std::nullopt;
    m_open = false;
    restart(0);
}

void TrapEventIndex::restart(int64_t offset)
{
    m_readOffset = offset;
    m_searchingTail = false;
    m_inPeriod = false;
    m_tallies.clear();
    m_pollerEvents.clear();
}

void TrapEventIndex::consume(const TrapLogLine &line, int64_t offset)
{
    if (!m_inPeriod) {
        // The current period starts at its start-up record; an empty period
        // date (none written in this run) matches no line.
        if (m_periodDate.isEmpty() || line.field(Date) != m_periodDate || line.field(Time) != m_periodTime
            || line.field(Name) != kProductName)
            return;
        m_inPeriod = true;
        m_periodOffset = offset;
        if (m_kept.path == m_path && m_kept.periodDate == m_periodDate && m_kept.periodTime == m_periodTime) {
            m_tallies = m_kept.tallies;
            m_pollerEvents = m_kept.pollerEvents;
        } else {
            m_kept = {};
            m_tallies.clear();
            m_pollerEvents.clear();
        }
        return; // the start-up record itself names no device
    }
    m_tallies[AddressKey(line.field(Address))].apply(line);
    if (const int link = PollerEventState(line, kLinkEvent))
        m_pollerEvents[line.field(Address)].link = link;
    else if (const int table = PollerEventState(line, kTrapTableEvent))
        m_pollerEvents[line.field(Address)].table = table;
}

void TrapEventIndex::sync()
{
    // Up to what was logged when the read began: a storm logged faster than
    // it is read waits for the next read rather than keeping this one going.
    int64_t stopAt = -1;
    while (!syncPart(stopAt)) {
    }
}

// Reads the next lines under one hold of the trap-log lock and takes them
// in after it: true once the index has reached `stopAt`, set at the first
// part to the log's size then, or the log's end.
bool TrapEventIndex::syncPart(int64_t &stopAt)
{
    std::vector<std::pair<TrapLogLine, int64_t>> lines;
    int64_t end = -1;
    bool atEnd = true;
    {
        platform::CAutoCriticalSection lock(&g_csTrapLog);
        bool otherFile = false;
        if (!checkLog(&otherFile))
            return true;
        // A log put in the place of the one being read is read whole.
        if (stopAt < 0 || otherFile)
            stopAt = m_logSize;
        lines.reserve(kLinesPerHold);
        end = ReadTrapLogChunk(m_readOffset, kLinesPerHold, [&](const TrapLogLine &line, int64_t offset) {
            lines.emplace_back(line, offset);
        }, &atEnd);
    }
    for (const auto &[line, offset] : lines)
        consume(line, offset);
    m_open = end >= 0;
    m_readOffset = m_open ? end : 0;
    if (!m_open)
        return true;
    if (!atEnd && m_readOffset < stopAt)
        return false;
    if (m_searchingTail && !m_inPeriod) {
        // Not in what was there when the read began: a later read looks on.
        if (!atEnd)
            return true;
        restart(0);
        return false;
    }
    m_searchingTail = false;
    return true;
}

// Under the trap-log lock: starts the reading again where the log, its
// period or its written lines changed since the last part. False when
// there is nothing new to read.
bool TrapEventIndex::checkLog(bool *otherFile)
{
    // The frame asks once a trap: the path's bytes are made only when the
    // folder changed.
    if (const QString path = TrapLogPath(); path != m_path) {
        m_path = path;
        m_pathBytes = path.toLocal8Bit();
    }
    struct stat info {};
    if (::stat(m_pathBytes.constData(), &info) != 0) {
        reopen(-1);
        return false;
    }
    m_logSize = info.st_size;
    bool sameFile = m_open && m_heldFile == std::pair(info.st_dev, info.st_ino) && info.st_size >= m_readOffset;
    *otherFile = !sameFile;
    if (!sameFile)
        reopen(::open(m_pathBytes.constData(), O_RDONLY | O_CLOEXEC));
    const uint64_t rewrites = TrapLogRewriteCount();
    const bool samePeriod = m_periodDate == g_strPeriodDate && m_periodTime == g_strPeriodTime;
    // In a storm the frame asks once per trap, while the receiver logs a
    // batch at a time: most asks find nothing new, and need not open the log.
    if (sameFile && samePeriod && rewrites == m_rewrites && info.st_size == m_readOffset)
        return false;
    if (!sameFile) {
        restart(0);
    } else if (!samePeriod) {
        // A new period's start-up record is appended after everything read so far.
        restart(m_readOffset);
        m_searchingTail = true;
    } else if (rewrites != m_rewrites) {
        restart(m_inPeriod ? m_periodOffset : 0);
    }
    m_rewrites = rewrites;
    m_periodDate = g_strPeriodDate;
    m_periodTime = g_strPeriodTime;
    if (!samePeriod || !sameFile)
        m_periodOffset = -1;
    return true;
}
