#include "engine/TrapLog.h"

#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/RefusedFile.h"
#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Utf16TextFile.h"

#include <charconv>

namespace {

const QString kProductName = QStringLiteral("Velmora");

// Changes to written lines; guarded by the trap-log lock.
uint64_t g_nRewrites = 0;
// Every change this program makes to the log; guarded by the trap-log lock.
uint64_t g_nChanges = 0;

// Field positions of a line.
enum Field { Date, Time, Name, Address, Message, Severity, Source, TrapType, EventKind, EventCode, Acknowledged };

// Appends `text` as one field: a separator inside it would move the fields
// after it, a line end would start a record of its own.
void appendField(QString &line, const QString &text)
{
    const qsizetype start = line.size();
    line += text;
    for (QChar *c = line.data() + start, *end = line.data() + line.size(); c != end; ++c)
        if (*c == u'^' || *c == u'\r' || *c == u'\n')
            *c = u' ';
}

void appendNumber(QString &line, int32_t number)
{
    char digits[12];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    line += QLatin1StringView(digits, end);
}

// Appended in place, not formatted, so a '%' in a device's text stays as it
// is and a storm's lines cost no text of their own each.
void appendLine(QString &lines, const TrapSet &r)
{
    const QChar sep = u'^';
    for (const QString *text : {&r.m_strDate, &r.m_strTime, &r.m_strName, &r.m_strIP, &r.m_strMessage}) {
        appendField(lines, *text);
        lines += sep;
    }
    lines += QChar(char16_t(u'0' + r.m_cSeverity));
    for (const int32_t number :
         {r.m_nSource, int32_t(r.m_cTrapType), int32_t(r.m_cEventKind), r.m_nEventCode, r.m_nAcknowledged}) {
        lines += sep;
        appendNumber(lines, number);
    }
    lines += u'\n';
}

// First character less '0', as every reader reads the one-digit fields.
int digitOf(const QString &field)
{
    return field.isEmpty() ? -1 : field.at(0).unicode() - u'0';
}

bool isEventCode(const QString &field)
{
    if (field.isEmpty() || field.size() > 3)
        return false;
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

TrapLogLine splitLine(const QString &text, bool ended = true)
{
    return {text, text.split(u'^', Qt::SkipEmptyParts), ended};
}

// Longer lines than this are broken ones, read around whole, so that a
// damaged log never makes a reader hold more than one line.
constexpr int kMaxLineLength = 4096;

// The next line of `file` without its line end, and the byte offset where it
// starts; false at the end of the file. `lineEnded` is false for a last line
// that has no line end.
bool nextLine(platform::Utf16TextFile &file, QString &line, int64_t &offset, bool *lineEnded = nullptr)
{
    bool broken = false;
    for (;;) {
        offset = file.position();
        std::optional<QString> piece = file.readLine(kMaxLineLength + 2);
        if (!piece)
            return false;
        const bool ended = piece->endsWith(u'\n');
        if (!ended && piece->size() > kMaxLineLength) {
            broken = true;
            continue;
        }
        if (broken) {
            broken = !ended;
            continue;
        }
        line = *piece;
        if (ended)
            line.chop(1);
        if (lineEnded)
            *lineEnded = ended;
        return true;
    }
}

// Walks the open log; `visit` returns false to stop early.
template<typename Visit>
void walkLines(platform::Utf16TextFile &file, TrapLogScope scope, Visit visit)
{
    const QString periodDate = g_strPeriodDate;
    const QString periodTime = g_strPeriodTime;
    bool inPeriod = scope == TrapLogScope::WholeLog;
    QString text;
    int64_t offset = 0;
    bool ended = true;
    while (nextLine(file, text, offset, &ended)) {
        const TrapLogLine line = splitLine(text, ended);
        if (!inPeriod) {
            // An empty period date (no start-up record yet) matches no line.
            inPeriod = !periodDate.isEmpty() && line.field(Date) == periodDate
                       && line.field(Time) == periodTime && line.field(Name) == kProductName;
            if (!inPeriod)
                continue;
        }
        if (!visit(line, offset))
            return;
    }
}

} // namespace

QString TrapLogPath()
{
    return platform::programFolder() + QStringLiteral("kttrap.log");
}

void AppendTrapLog(const TrapSet *record)
{
    AppendTrapLog(std::span<const TrapSet>(record, 1));
}

void AppendTrapLog(std::span<const TrapSet> records)
{
    if (records.empty())
        return;
    // Room for every line at its longest, so that the text is never moved as
    // it grows: the five texts, the severity, five numbers of 11 characters
    // at most, the separators and the line end.
    constexpr qsizetype kBeyondTexts = 1 + 5 * 11 + 10 + 1;
    qsizetype room = 0;
    for (const TrapSet &r : records)
        room += r.m_strDate.size() + r.m_strTime.size() + r.m_strName.size() + r.m_strIP.size()
                + r.m_strMessage.size() + kBeyondTexts;
    QString lines;
    lines.reserve(room);
    for (const TrapSet &record : records)
        appendLine(lines, record);
    const QString path = TrapLogPath();
    std::optional<platform::FileRefusal> refusal;
    {
        platform::CAutoCriticalSection lock(&g_csTrapLog);
        ++g_nChanges;
        platform::Utf16TextFile file;
        if (file.open(path, platform::Utf16TextFile::Mode::Append))
            file.write(lines);
        refusal = file.refusal();
    }
    // Told with the trap-log lock left: the system log has a lock of its own.
    if (refusal)
        LogRefusedFile(*refusal);
}

QString GetDateTimeText()
{
    return platform::clock().localNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

TrapSet MakeStartUpRecord(const QString &date, const QString &time)
{
    TrapSet record;
    record.m_strName = kProductName;
    record.m_strIP = kProductName;
    record.m_strDate = date;
    record.m_strTime = time;
    record.m_strMessage = LoadLangString(IDS_STARTUP_MESSAGE);
    record.m_cSeverity = 0;
    record.m_nSource = 2;
    record.m_cTrapType = 10;
    record.m_cEventKind = 10;
    record.m_nEventCode = 0;
    return record;
}

void BeginTrapLogPeriod()
{
    const QString now = GetDateTimeText();
    const QString date = now.section(u' ', 0, 0);
    const QString time = now.section(u' ', 1, 1);
    // The period texts change under the trap-log lock, so a reader on
    // another thread sees both of one period.
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    g_strPeriodDate = date;
    g_strPeriodTime = time;
    const TrapSet record = MakeStartUpRecord(date, time);
    AppendTrapLog(&record);
}

bool ReadTrapLog(TrapLogScope scope, const std::function<void(const TrapLogLine &)> &visit)
{
    const QString path = TrapLogPath();
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    platform::Utf16TextFile file;
    if (!file.open(path, platform::Utf16TextFile::Mode::Read))
        return false;
    walkLines(file, scope, [&](const TrapLogLine &line, int64_t) {
        visit(line);
        return true;
    });
    return true;
}

int PollerEventState(const TrapLogLine &line, int eventCode)
{
    if (!line.field(Source).startsWith(u'2') || !line.field(TrapType).startsWith(u'6')
        || !isEventCode(line.field(EventCode)) || line.field(EventCode).toInt() != eventCode)
        return 0;
    return digitOf(line.field(EventKind)) == 3 ? 1 : 2;
}

int64_t ReadTrapLogChunk(int64_t offset, int maxLines, const std::function<void(const TrapLogLine &, int64_t)> &visit,
                         bool *atEnd, bool splitFields)
{
    *atEnd = true;
    const QString path = TrapLogPath();
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    platform::Utf16TextFile file;
    if (!file.open(path, platform::Utf16TextFile::Mode::Read) || (offset > 0 && !file.seek(offset)))
        return -1;
    QString text;
    int64_t lineOffset = 0;
    bool ended = true;
    for (int n = 0; n < maxLines; ++n) {
        if (!nextLine(file, text, lineOffset, &ended))
            return file.position();
        visit(splitFields ? splitLine(text, ended) : TrapLogLine{text, {}, ended}, lineOffset);
    }
    // One more read tells whether anything is left.
    const int64_t next = file.position();
    *atEnd = !file.readLine(2);
    return next;
}

TrapLogPeriod CurrentTrapLogPeriod()
{
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    return {g_strPeriodDate, g_strPeriodTime};
}

uint64_t TrapLogRewriteCount()
{
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    return g_nRewrites;
}

uint64_t TrapLogChangeCount()
{
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    return g_nChanges;
}

namespace {

bool matchesUnacknowledged(const TrapLogLine &line, const TrapSet &record)
{
    return line.field(Date) == record.m_strDate && line.field(Time) == record.m_strTime
           && line.field(Name) == record.m_strName && line.field(Address) == record.m_strIP
           && line.field(Message) == record.m_strMessage && digitOf(line.field(Severity)) == record.m_cSeverity
           && digitOf(line.field(Acknowledged)) == 0;
}

// Under the trap-log lock: marks the first matching line of the open log,
// from `fromOffset` on when it is not negative, else of the whole period.
TrapLogAck acknowledgeIn(platform::Utf16TextFile &file, const TrapSet &record, int64_t fromOffset)
{
    int64_t lineOffset = -1;
    QString matched;
    const auto visit = [&](const TrapLogLine &line, int64_t offset) {
        if (!matchesUnacknowledged(line, record))
            return true;
        lineOffset = offset;
        matched = line.text;
        return false;
    };
    if (fromOffset < 0) {
        walkLines(file, TrapLogScope::CurrentPeriod, visit);
    } else if (file.seek(fromOffset)) {
        QString text;
        int64_t offset = 0;
        bool ended = true;
        while (nextLine(file, text, offset, &ended))
            if (!visit(splitLine(text, ended), offset))
                break;
    }
    if (lineOffset < 0)
        return TrapLogAck::NoMatch;
    // The acknowledged field is the one character after the line's last '^'.
    const qsizetype caret = matched.lastIndexOf(u'^');
    if (caret < 0 || caret + 2 != matched.size())
        return TrapLogAck::PositionNotFound;
    ++g_nRewrites;
    ++g_nChanges;
    if (!file.seek(lineOffset + (caret + 1) * 2) || !file.write(QStringLiteral("1")))
        return TrapLogAck::WriteFailed;
    return TrapLogAck::Acknowledged;
}

} // namespace

TrapLogAck AcknowledgeTrapLog(const TrapSet &record)
{
    // No period read before: the whole current period is searched.
    return AcknowledgeTrapLogFrom(record, -1, {});
}

TrapLogAck AcknowledgeTrapLogFrom(const TrapSet &record, int64_t fromOffset, const TrapLogPeriod &period)
{
    const QString path = TrapLogPath();
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    platform::Utf16TextFile file;
    if (!file.open(path, platform::Utf16TextFile::Mode::ReadWrite))
        return TrapLogAck::NotOpened;
    const bool samePeriod = !period.date.isEmpty() && period.date == g_strPeriodDate && period.time == g_strPeriodTime;
    return acknowledgeIn(file, record, samePeriod && fromOffset > 0 ? fromOffset : -1);
}
