#include "engine/TrapHistory.h"

#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/ConsoleHelpers.h"
#include "engine/PelwickIds.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CriticalSection.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Field positions of a line.
enum Field { Date, Time, Name, Address, Message, Severity, Source, TrapType, EventKind, EventCode, Acknowledged };

const QString kProductName = QStringLiteral("Velmora");

// The log is read in lines of a 398-character buffer: a longer line
// arrives in pieces, none of which is a whole record. Refusing the whole
// line keeps its last piece from passing as one.
constexpr qsizetype kLongestLine = 396;

// Lines read under one hold of the trap-log lock.
constexpr int kLinesPerPart = 20000;

// The shared copies are kept while they are few; past that a text is kept as it comes.
constexpr qsizetype kMostSharedTexts = 200000;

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

bool TrapHistoryReader::take(const TrapLogLine &line, TrapSet &record)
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
    record.m_strDate = shared(field(Date));
    record.m_strTime = shared(field(Time));
    record.m_strName = shared(field(Name));
    record.m_strIP = shared(field(Address));
    record.m_strMessage = shared(field(Message));
    record.m_cSeverity = severity;
    record.m_nAcknowledged = digitOf(field(Acknowledged));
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

QString TrapHistoryReader::shared(QStringView view)
{
    const QString text = view.toString();
    const auto it = m_texts.constFind(text);
    if (it != m_texts.cend())
        return it.value();
    if (m_texts.size() < kMostSharedTexts)
        m_texts.insert(text, text);
    return text;
}

TrapHistoryLoader::TrapHistoryLoader(const QString &address, bool acknowledgeMode, Deliver deliver)
    : m_period(CurrentTrapLogPeriod())
{
    m_thread = std::thread(&TrapHistoryLoader::run, this, TrapHistoryReader(address, acknowledgeMode, m_period),
                           std::move(deliver));
}

TrapHistoryLoader::~TrapHistoryLoader()
{
    m_stop = true;
    m_thread.join();
}

void TrapHistoryLoader::run(TrapHistoryReader reader, Deliver deliver)
{
    // The size at the start measures the progress; lines appended meanwhile are read too.
    const int64_t total = QFileInfo(TrapLogPath()).size();
    int64_t offset = 0;
    bool atEnd = false;
    while (!atEnd && !m_stop) {
        Part part;
        part.bytesTotal = total;
        offset = ReadTrapLogChunk(offset, kLinesPerPart, [&](const TrapLogLine &line, int64_t lineOffset) {
            TrapHistoryRecord record;
            if (reader.take(line, record.trap)) {
                record.offset = lineOffset;
                part.records.push_back(std::move(record));
            }
        }, &atEnd, false);
        if (offset < 0)
            atEnd = true;
        part.bytesRead = qMax<int64_t>(offset, 0);
        part.last = atEnd;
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

bool RowHasKeyword(const QStringList &texts, const QString &keyword)
{
    if (keyword.isEmpty())
        return true;
    for (const QString &text : texts)
        if (text.contains(keyword, Qt::CaseSensitive))
            return true;
    return false;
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
    platform::CAutoCriticalSection lock(&g_csTrapLog);
    const QString path = TrapLogPath();
    const bool deleted = !QFile::exists(path) || QFile::remove(path);
    // Without a start-up record in this run there is no period to keep.
    if (!g_strPeriodDate.isEmpty()) {
        const TrapSet record = MakeStartUpRecord(g_strPeriodDate, g_strPeriodTime);
        AppendTrapLog(&record);
    }
    return deleted;
}
