#include "devlogs/LogCsvMerge.h"

#include "devlogs/KeptFileTail.h"
#include "devlogs/LineReader.h"
#include "devlogs/LogHeaders.h"
#include "devlogs/LogRowFields.h"
#include "devlogs/LogRowLayout.h"
#include "devlogs/UnendedLastLine.h"
#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/RefusedFile.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/OwnFile.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Moment = std::tuple<int, int, int, int, int, int>;

constexpr char kLineEnd[] = "\r\n";

LogMergeResult failure(LogMergeOutcome outcome, QString detail, int error = 0)
{
    LogMergeResult result;
    result.outcome = outcome;
    result.detail = std::move(detail);
    result.error = error;
    return result;
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// Where the merged lines go: the end of the kept file, or a new file that
// replaces it once complete. Either way a failure leaves the kept file as
// it was.
class KeptWriter
{
public:
    ~KeptWriter()
    {
        if (m_fd >= 0)
            rollBack();
    }

    bool openAppend(const QString &kept)
    {
        platform::OwnFileOpen opened = platform::OpenOwnFile(kept, O_WRONLY | O_APPEND);
        m_refusal = std::move(opened.refusal);
        m_fd = opened.fd.release();
        if (m_fd < 0) {
            m_error = opened.error;
            return false;
        }
        struct stat info{};
        if (::fstat(m_fd, &info) != 0)
            return fail();
        m_originalSize = info.st_size;
        return true;
    }

    bool openNew(const QString &kept, const platform::HeldFolder *folder)
    {
        if (folder) {
            platform::SaveTarget target;
            target.file = kept;
            target.folder = folder->duplicate();
            target.name = QFile::encodeName(QFileInfo(kept).fileName());
            m_replacement.emplace(target);
        } else {
            m_replacement.emplace(kept);
        }
        return succeeded(m_replacement->open());
    }

    bool write(const QByteArray &bytes)
    {
        m_buffer += bytes;
        return m_buffer.size() < kFlushAt || flush();
    }

    bool commit()
    {
        if (!flush())
            return false;
        if (m_replacement)
            return succeeded(m_replacement->commit());
        ::close(m_fd);
        m_fd = -1;
        return true;
    }

    int error() const { return m_error; }
    const std::optional<platform::FileRefusal> &refusal() const { return m_refusal; }

private:
    static constexpr qsizetype kFlushAt = 1 << 16;

    bool flush()
    {
        if (m_replacement) {
            // A failed write makes the commit report it and drop the file.
            if (!m_replacement->write(m_buffer))
                return succeeded(m_replacement->commit());
            m_buffer.clear();
            return true;
        }
        const char *data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail();
            data += n;
            left -= n;
        }
        m_buffer.clear();
        return true;
    }

    bool succeeded(const platform::AtomicFileResult &result)
    {
        if (!result.ok() && !m_error)
            m_error = result.error;
        return result.ok();
    }

    bool fail()
    {
        if (!m_error)
            m_error = errno ? errno : EIO;
        return false;
    }

    void rollBack()
    {
        if (::ftruncate(m_fd, m_originalSize) != 0)
            m_error = m_error ? m_error : errno;
        ::close(m_fd);
        m_fd = -1;
    }

    // A start-over: dropped without a commit, it leaves nothing behind.
    std::optional<platform::AtomicFileWriter> m_replacement;
    QByteArray m_buffer;
    int m_fd = -1;
    int64_t m_originalSize = 0;
    int m_error = 0;
    std::optional<platform::FileRefusal> m_refusal;
};

bool holdsFahrenheit(const QByteArray &line)
{
    return line.contains(platform::toAnsi(QStringLiteral("(\u00B0F)"))) || line.contains("(\xC2\xB0" "F)");
}

bool startsWithDigit(const QByteArray &line) { return !line.isEmpty() && line[0] >= '0' && line[0] <= '9'; }

// An unended last line that cannot be a whole row: its time lacks a digit,
// nothing follows the time, or it has fewer values than `fullest`, the
// header or row before it (none for event lines, whose text may hold commas).
bool cutShort(const QByteArray &line, const QByteArray &fullest)
{
    return stampOf(line).second.size() != 2 || line.count(',') < 2
        || (!fullest.isEmpty() && line.count(',') < fullest.count(','));
}

// Whether a kept file holds rows before the line at `offset` (a header
// line after rows: a file mended by hand, say): then it must not be started
// over. A file the program started holds a first line and a header or two
// there, so a large stretch counts as holding rows without being read.
bool holdsRowsBefore(const QString &kept, int64_t offset)
{
    if (offset > (1 << 20))
        return true;
    QFile file(kept);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QList<QByteArray> lines = file.read(offset).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (startsWithDigit(lines[i].trimmed()))
            return true;
    return false;
}

// The latest moment a row may carry: the page's download, with a day to
// spare for clocks set apart. A row after it would hold back every genuine
// row that follows.
Moment latestMoment(int page)
{
    struct stat info{};
    const QDateTime downloaded = ::fstat(page, &info) == 0 ? QDateTime::fromSecsSinceEpoch(info.st_mtime)
                                                            : QDateTime::currentDateTime();
    const QDateTime limit = downloaded.addDays(1);
    const QDate date = limit.date();
    const QTime time = limit.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

// A date and time that can be a row's: every part there and in range, and
// not after `latest`.
std::optional<Moment> validMoment(const LogStamp &stamp, const Moment &latest)
{
    if (stamp.year.isEmpty() || stamp.month.isEmpty() || stamp.day.isEmpty() || stamp.minute.isEmpty()
        || stamp.second.isEmpty())
        return std::nullopt;
    const auto moment = stamp.moment();
    if (!moment || *moment > latest)
        return std::nullopt;
    return moment;
}

// Whether a row of the page is to be kept after `last`.
enum class RowTest { Take, PassOver, BadDate };

RowTest testRow(const QByteArray &row, const std::optional<Moment> &last, const Moment &latest)
{
    const LogStamp stamp = stampOf(row);
    // A fresh file takes rows of an unset device clock too.
    if (last && stamp.isEpochDay())
        return RowTest::PassOver;
    if (last && (stamp.year.isEmpty() || stamp.month.isEmpty() || stamp.day.isEmpty() || stamp.minute.isEmpty()
                 || stamp.second.isEmpty()))
        return RowTest::PassOver;
    const auto moment = validMoment(stamp, latest);
    if (!moment)
        return RowTest::BadDate;
    return !last || *moment > *last ? RowTest::Take : RowTest::PassOver;
}

// A name of the kept file in the held folder, for what opens files by
// name: the folder itself is reached through its descriptor.
QString inFolder(const platform::HeldFolder *folder, const QString &kept)
{
    if (!folder)
        return kept;
    return QStringLiteral("/proc/self/fd/%1/").arg(folder->fd()) + QFileInfo(kept).fileName();
}

// A refusal names the kept file as the user knows it.
QString refusalText(platform::FileRefusal refusal, const QString &kept)
{
    refusal.path = kept;
    return RefusedFileText(refusal);
}

LogMergeResult merge(LogVariant variant, const QString &downloaded, int pageFd, const platform::HeldFolder *folder,
                     const QString &kept, PageEnd end)
{
    const std::optional<LogPageKind> kind = pageKindOf(QFileInfo(downloaded).fileName());
    if (!kind)
        return failure(LogMergeOutcome::NoPageKind, LoadLangString(IDS_MERGE_NO_PAGE_KIND));
    platform::CAutoCriticalSection lock(&g_csCsvMerge[indexOf(*kind)]);

    // A descriptor of its own, read from the start, leaves the caller's alone.
    platform::UniqueFd own(::fcntl(pageFd, F_DUPFD_CLOEXEC, 0));
    std::unique_ptr<std::FILE, FileCloser> page(own.valid() ? ::fdopen(own.get(), "rb") : nullptr);
    if (page)
        own.release(); // the stream closes it
    if (!page || std::fseek(page.get(), 0, SEEK_SET) != 0) {
        const int error = errno;
        return failure(LogMergeOutcome::PageUnreadable, errorText(error), error);
    }

    // Where the kept file stands: a last time to merge after, or a new start.
    const QList<QByteArray> headers = keptHeaderLines(variant, *kind);
    const Moment latest = latestMoment(pageFd);
    const auto usableRow = [&](const QByteArray &line) {
        const LogStamp stamp = stampOf(line);
        return !stamp.isEpochDay() && !stamp.hour.isEmpty() && validMoment(stamp, latest).has_value();
    };
    const auto isHeader = [&](const QByteArray &line) { return headers.contains(line); };
    const QString keptAt = inFolder(folder, kept);
    const KeptFileTail tail = readKeptFileTail(keptAt, usableRow, isHeader);
    if (tail.refusal)
        return failure(LogMergeOutcome::KeptUnusable, refusalText(*tail.refusal, kept), tail.error);
    if (tail.error)
        return failure(LogMergeOutcome::KeptUnusable, errorText(tail.error), tail.error);
    // Rows of an unset device clock or with impossible times may end the
    // file: the row before them holds the last kept time. A file with no
    // such row after its header starts over when it holds nothing else, and
    // else takes every row with a valid date after what it holds.
    std::optional<Moment> last;
    bool startOver = !tail.exists || tail.lastLine.isEmpty();
    if (!startOver) {
        if (!tail.lastRow.isEmpty())
            last = stampOf(tail.lastRow).moment();
        else if (tail.walkStoppedAt < 0)
            return failure(LogMergeOutcome::BadKeptLine, LoadLangString(IDS_MERGE_KEPT_ENDS_UNDATED));
        else if (tail.walkStoppedAt > 0 && holdsRowsBefore(keptAt, tail.walkStoppedAt))
            return failure(LogMergeOutcome::BadKeptLine, LoadLangString(IDS_MERGE_KEPT_HEADER_AFTER_ROWS));
        else
            startOver = tail.skippedOnlyEpochRows;
    }

    // The page's own lines before its rows; nothing is written before they
    // are all there and look like a log page's.
    LineReader reader(page.get());
    QByteArray first, second, third;
    if (!reader.next(first) || !reader.next(second))
        return failure(LogMergeOutcome::NotALogPage, LoadLangString(IDS_MERGE_PAGE_ENDS_EARLY));
    LogRowContext context;
    context.variant = variant;
    context.kind = *kind;
    const bool events = *kind == LogPageKind::Event || *kind == LogPageKind::Agent;
    if (events) {
        if (!second.contains("Date"))
            return failure(LogMergeOutcome::NotALogPage, LoadLangString(IDS_MERGE_PAGE_NO_HEADER));
    } else {
        if (!reader.next(third))
            return failure(LogMergeOutcome::NotALogPage, LoadLangString(IDS_MERGE_PAGE_ENDS_EARLY));
        if (!second.contains("Date") && !third.contains("Date"))
            return failure(LogMergeOutcome::NotALogPage, LoadLangString(IDS_MERGE_PAGE_NO_HEADER));
        context.fahrenheit = holdsFahrenheit(second);
        if (variant == LogVariant::Adapter) {
            detectLogColumns(second, context.columns);
            if (third.contains("Date"))
                detectLogColumns(third, context.columns);
        }
    }

    KeptWriter writer;
    const bool opened = startOver ? writer.openNew(kept, folder) : writer.openAppend(keptAt);
    if (!opened)
        return failure(LogMergeOutcome::KeptUnusable,
                       writer.refusal() ? refusalText(*writer.refusal(), kept) : errorText(writer.error()), writer.error());
    LogMergeResult result;
    result.startedOver = startOver;
    bool written = true;
    if (startOver) {
        written = writer.write(first + kLineEnd);
        for (const QByteArray &header : headers)
            written = written && writer.write(header + kLineEnd);
    } else if (!tail.endsWithBreak) {
        written = writer.write(kLineEnd);
    }

    QByteArray row, before = events ? second : third;
    // The line whose values a data row has: the header naming them, then each row.
    QByteArray fullest = events || third.contains("Date") ? third : second;
    bool unended = false;
    while (written && reader.next(row) && !row.isEmpty()) {
        // A page answered without its length and cut part-way looks whole
        // but for its last line: that is no row until a later page ends in it
        // too. Where the device told the page's end, the line is its own.
        if (!reader.lineEnded()) {
            unended = true;
            if (end == PageEnd::Unknown && cutShort(row, events ? QByteArray() : fullest)) {
                ForgetUnendedLastLine(kept);
                break;
            }
            if (!TakeUnendedLastLine(kept, before, row))
                break;
        }
        before = row;
        if (startsWithDigit(row))
            fullest = row;
        if (*kind == LogPageKind::ExtData && row.startsWith(','))
            continue;
        // Without a last kept time no line is taken that is not a row at all.
        if (!last && !startsWithDigit(row))
            continue;
        const RowTest test = testRow(row, last, latest);
        if (test == RowTest::BadDate)
            ++result.rowsWithBadDate;
        if (test != RowTest::Take)
            continue;
        written = writer.write(keptRow(row, context) + kLineEnd);
        ++result.rowsWritten;
    }
    if (written && reader.failed())
        return failure(LogMergeOutcome::PageUnreadable, LoadLangString(IDS_MERGE_PAGE_CUT_SHORT), EIO);
    if (written && !unended)
        ForgetUnendedLastLine(kept);
    if (!written || !writer.commit())
        return failure(LogMergeOutcome::WriteFailed, errorText(writer.error()), writer.error());
    return result;
}

} // namespace

LogMergeResult MergeLogCsv(LogVariant variant, const QString &downloaded, int pageFd,
                           const platform::HeldFolder &folder, const QString &kept, PageEnd end)
{
    return merge(variant, downloaded, pageFd, &folder, kept, end);
}

LogMergeResult MergeLogCsv(LogVariant variant, const QString &downloaded, const QString &kept)
{
    const platform::UniqueFd page(::open(QFile::encodeName(downloaded).constData(), O_RDONLY | O_CLOEXEC));
    if (!page.valid()) {
        const int error = errno;
        return failure(LogMergeOutcome::PageUnreadable, errorText(error), error);
    }
    return merge(variant, downloaded, page.get(), nullptr, kept, PageEnd::Unknown);
}

LogMergeResult MergeOrbaLogCsv(const QString &downloaded, const QString &kept)
{
    return MergeLogCsv(LogVariant::Adapter, downloaded, kept);
}

LogMergeResult MergeAtsLogCsv(const QString &downloaded, const QString &kept)
{
    return MergeLogCsv(LogVariant::Ats, downloaded, kept);
}
