#include "engine/TrapHistory.h"

#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/ConsoleHelpers.h"
#include "engine/PelwickIds.h"
#include "engine/TrapEventIndex.h"
#include "platform/core/AnsiCodePage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

// Field positions of a line.
enum Field { Date, Time, Name, Address, Message, Severity, Source, TrapType, EventKind, EventCode, Acknowledged };

const QString kProductName = QStringLiteral("Velmora");

// The log is read in lines of a 398-character buffer: a longer line
// arrives in pieces, none of which is a whole record. Refusing the whole
// line keeps its last piece from passing as one.
constexpr qsizetype kLongestLine = 396;

// Lines read under one hold of the trap-log lock.
constexpr int kLinesPerPart = 5000;

uint8_t digitOf(QStringView field)
{
    const int value = field.isEmpty() ? 0 : field.at(0).unicode() - u'0';
    return value < 0 || value > 255 ? 255 : uint8_t(value);
}

} // namespace

namespace {

// The check of IsValidLogLine on a line's text without its line end;
// `ended` tells whether a line feed followed it. A whole record has no
// empty field, so its fields lie between the ten "^" kept in `carets`.
bool isWholeRecord(QStringView text, bool ended, qsizetype (&carets)[10])
{
    if (text.startsWith(u'^'))
        return false;
    int count = 0;
    const qsizetype end = qMin<qsizetype>(text.size(), 400);
    for (qsizetype i = 0; i < end; ++i) {
        if (text.at(i) != u'^')
            continue;
        if ((i + 1 < text.size() && text.at(i + 1) == u'^') || count == 10)
            return false;
        carets[count++] = i;
    }
    // The line feed stands right after the text, within 400 characters.
    return ended && text.size() < 400 && count == 10 && text.size() == carets[9] + 2;
}

} // namespace

bool IsValidLogLine(QStringView line)
{
    const qsizetype lineFeed = line.left(400).indexOf(u'\n');
    qsizetype carets[10];
    return lineFeed >= 0 && isWholeRecord(line.left(lineFeed), true, carets);
}

TrapHistoryReader::TrapHistoryReader(QString address, bool acknowledgeMode, TrapLogPeriod period)
    : m_address(std::move(address)), m_acknowledgeMode(acknowledgeMode), m_period(std::move(period))
{
}

bool TrapHistoryReader::take(const TrapLogLine &line, TrapHistoryRecord &record)
{
    qsizetype carets[10];
    if (line.text.size() > kLongestLine || !isWholeRecord(line.text, line.ended, carets))
        return false;
    const QStringView text(line.text);
    const auto field = [&](int i) {
        const qsizetype from = i == 0 ? 0 : carets[i - 1] + 1;
        return text.mid(from, (i == 10 ? text.size() : carets[i]) - from);
    };
    if (m_acknowledgeMode && !m_inPeriod) {
        m_inPeriod = !m_period.date.isEmpty() && field(Date) == m_period.date && field(Time) == m_period.time
                     && field(Name) == kProductName;
        if (!m_inPeriod)
            return false;
    }
    // A dialog address of up to 6 characters names no device: every line is listed.
    if (m_address.size() > 6 && !addressMatches(field(Address)))
        return false;
    const uint8_t severity = digitOf(field(Severity));
    if (m_acknowledgeMode && (severity < 3 || severity == 255))
        return false;
    record.date = placeOf(field(Date));
    record.time = placeOf(field(Time));
    record.name = placeOf(field(Name));
    record.address = placeOf(field(Address));
    record.message = placeOf(field(Message));
    record.severity = severity;
    record.acknowledged = digitOf(field(Acknowledged));
    return true;
}

bool TrapHistoryReader::addressMatches(QStringView address)
{
    if (address == m_address)
        return true;
    // An IPv6 address may be written another way; the answer for a text is kept.
    if (!address.contains(u':') || !m_address.contains(u':'))
        return false;
    const QString text = address.toString();
    auto it = m_sameAddress.constFind(text);
    if (it == m_sameAddress.cend())
        it = m_sameAddress.insert(text, IsSameIpAddress(text, m_address));
    return it.value();
}

uint32_t TrapHistoryReader::placeOf(QStringView view)
{
    QString text = view.toString();
    const auto it = m_places.constFind(text);
    if (it != m_places.cend())
        return it.value();
    const auto place = uint32_t(m_texts.size());
    m_places.insert(text, place);
    m_texts.push_back(std::move(text));
    return place;
}

TrapSet TrapSetOf(const TrapHistoryRecord &record, const TrapHistoryTexts &texts)
{
    TrapSet trap;
    trap.m_strDate = texts[record.date];
    trap.m_strTime = texts[record.time];
    trap.m_strName = texts[record.name];
    trap.m_strIP = texts[record.address];
    trap.m_strMessage = texts[record.message];
    trap.m_cSeverity = record.severity;
    trap.m_nAcknowledged = record.acknowledged;
    return trap;
}

std::vector<uint32_t> TrapHistoryOrder(const std::vector<uint32_t> &keys, const TrapHistoryTexts &texts,
                                       bool ascending)
{
    // The texts in use are put in order once; the records then go into
    // their texts' slots in file order, which keeps equal texts in it.
    std::vector<uint32_t> count(texts.size() + 1, 0);
    for (const uint32_t key : keys)
        ++count[key];
    std::vector<uint32_t> used;
    for (uint32_t key = 0; key < texts.size(); ++key)
        if (count[key])
            used.push_back(key);
    std::sort(used.begin(), used.end(), [&](uint32_t a, uint32_t b) {
        const int result = texts[a].compare(texts[b], Qt::CaseSensitive);
        return ascending ? result < 0 : result > 0;
    });
    // Places that hold the same text share one slot.
    std::vector<uint32_t> group(texts.size(), 0);
    std::vector<uint32_t> slot;
    for (size_t i = 0; i < used.size(); ++i) {
        if (i == 0 || texts[used[i]] != texts[used[i - 1]])
            slot.push_back(0);
        group[used[i]] = uint32_t(slot.size() - 1);
        slot.back() += count[used[i]];
    }
    uint32_t next = 0;
    for (uint32_t &start : slot)
        next += std::exchange(start, next);
    std::vector<uint32_t> order(keys.size());
    for (uint32_t record = 0; record < keys.size(); ++record)
        order[slot[group[keys[record]]]++] = record;
    return order;
}

TrapHistoryLoader::TrapHistoryLoader(const QString &address, bool acknowledgeMode, Deliver deliver, TrapHistorySort sort)
    : m_period(CurrentTrapLogPeriod())
{
    m_thread = std::thread(&TrapHistoryLoader::run, this, TrapHistoryReader(address, acknowledgeMode, m_period),
                           std::move(deliver), std::move(sort));
}

TrapHistoryLoader::~TrapHistoryLoader()
{
    m_stop = true;
    m_thread.join();
}

void TrapHistoryLoader::run(TrapHistoryReader reader, Deliver deliver, TrapHistorySort sort)
{
    // The size at the start measures the progress; lines appended meanwhile are read too.
    const int64_t total = QFileInfo(TrapLogPath()).size();
    int64_t offset = 0;
    bool atEnd = false;
    size_t textsDelivered = 0;
    std::vector<uint32_t> keys;
    const auto keyOf = [&](const TrapHistoryRecord &r) {
        const uint32_t fields[] = {r.date, r.time, r.name, r.address, r.message, r.severity};
        return fields[sort.column];
    };
    while (!atEnd && !m_stop) {
        Part part;
        part.bytesTotal = total;
        offset = ReadTrapLogChunk(offset, kLinesPerPart, [&](const TrapLogLine &line, int64_t lineOffset) {
            TrapHistoryRecord record;
            if (reader.take(line, record)) {
                record.offset = lineOffset;
                if (sort.column >= 0)
                    keys.push_back(keyOf(record));
                part.records.push_back(record);
            }
        }, &atEnd, false);
        if (offset < 0)
            atEnd = true;
        part.newTexts.assign(reader.texts().begin() + qsizetype(textsDelivered), reader.texts().end());
        textsDelivered = reader.texts().size();
        part.bytesRead = qMax<int64_t>(offset, 0);
        part.last = atEnd;
        if (atEnd && sort.column >= 0)
            part.order = TrapHistoryOrder(keys, sort.column == Severity ? sort.severityTexts : reader.texts(),
                                          sort.ascending);
        if (!m_stop)
            deliver(std::move(part));
    }
}

int SeverityOfFilter(int index)
{
    switch (index) {
    case 0: return 5;
    case 1: return 4;
    case 2: return 3;
    default: return -1;
    }
}

TrapHistoryKeyword::TrapHistoryKeyword(const TrapHistoryTexts &texts, const QString &keyword)
    : m_textHolds(texts.size())
{
    for (size_t i = 0; i < texts.size(); ++i)
        m_textHolds[i] = texts[i].contains(keyword, Qt::CaseSensitive) ? 1 : 0;
}

bool TrapHistoryKeyword::isIn(const TrapHistoryRecord &r) const
{
    return m_textHolds[r.date] || m_textHolds[r.time] || m_textHolds[r.name] || m_textHolds[r.address]
           || m_textHolds[r.message];
}

QString TrapHistorySavePath(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".txt");
}

QString TrapHistorySaveLine(const QStringList &columns)
{
    const auto column = [&](int i) { return columns.value(i); };
    return LoadLangString(IDS_TRAP_DATE_LABEL) + u' ' + column(0) + QStringLiteral("  ")
           + LoadLangString(IDS_TRAP_TIME_LABEL) + u' ' + column(1) + QStringLiteral("  ")
           + LoadLangString(IDS_TRAP_DEVICE_NAME_LABEL) + u' ' + column(2) + QStringLiteral("  ")
           + LoadLangString(IDS_TRAP_ADDRESS_LABEL) + u' ' + column(3) + QStringLiteral("  ")
           + LoadLangString(IDS_TRAP_TRAP_LABEL) + u' ' + column(4) + QStringLiteral("   ")
           + LoadLangString(IDS_TRAP_SEVERITY_LABEL) + u' ' + column(5);
}

bool WriteTrapHistoryFile(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::toAnsi(line) + "\r\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QString TrapDetailText(const QStringList &columns)
{
    const auto column = [&](int i) { return columns.value(i); };
    return LoadLangString(IDS_TRAP_DATE_LABEL) + u' ' + column(0) + u'\n' + LoadLangString(IDS_TRAP_TIME_LABEL)
           + u' ' + column(1) + QStringLiteral("\nUPS ") + LoadLangString(IDS_TRAP_NAME_LABEL) + u' ' + column(2)
           + u'\n' + LoadLangString(IDS_TRAP_ADDRESS_LABEL) + u' ' + column(3) + u'\n'
           + LoadLangString(IDS_TRAP_TRAP_LABEL) + u' ' + column(4) + QStringLiteral("\n\n")
           + LoadLangString(IDS_TRAP_SEVERITY_LABEL) + u' ' + column(5);
}

bool ClearTrapLog()
{
    bool deleted = false;
    // The history goes, the states the poller reported lost stay: a device
    // shown lost must be written regained once it answers.
    TrapEventIndex::instance().clearKeepingLosses([&] {
        const QString path = TrapLogPath();
        deleted = !QFile::exists(path) || QFile::remove(path);
        // Without a start-up record in this run there is no period to keep.
        if (!g_strPeriodDate.isEmpty()) {
            const TrapSet record = MakeStartUpRecord(g_strPeriodDate, g_strPeriodTime);
            AppendTrapLog(&record);
        }
    });
    return deleted;
}
