#include "devlogs/LogCsvMerge.h"

#include "devlogs/KeptFileTail.h"
#include "devlogs/LineReader.h"
#include "devlogs/LogHeaders.h"
#include "devlogs/LogRowFields.h"
#include "devlogs/LogRowLayout.h"
#include "engine/AppGlobals.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CriticalSection.h"

#include <QFile>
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
        m_fd = ::open(kept.toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        struct stat info{};
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
            return fail();
        m_originalSize = info.st_size;
        return true;
    }

    bool openNew(const QString &kept)
    {
        m_replacement.emplace(kept);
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
};

bool holdsFahrenheit(const QByteArray &line)
{
    return line.contains(platform::toAnsi(QStringLiteral("(\u00B0F)"))) || line.contains("(\xC2\xB0" "F)");
}

bool startsWithDigit(const QByteArray &line) { return !line.isEmpty() && line[0] >= '0' && line[0] <= '9'; }

// Whether a kept file that ends with a header line holds rows before it (a
// file mended by hand, say): then it must not be started over. A file the
// program started holds a first line and a header or two, so a large one
// counts as holding rows without being read.
bool holdsRowsBeforeItsEnd(const QString &kept, int64_t size)
{
    if (size > (1 << 20))
        return true;
    QFile file(kept);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (startsWithDigit(lines[i].trimmed()))
            return true;
    return false;
}

// Whether a row of the page is to be kept after `last`.
enum class RowTest { Take, PassOver, BadDate };

RowTest testRow(const QByteArray &row, const Moment &last)
{
    const LogStamp stamp = stampOf(row);
    if (stamp.isEpochDay())
        return RowTest::PassOver;
    if (stamp.year.isEmpty() || stamp.month.isEmpty() || stamp.day.isEmpty() || stamp.minute.isEmpty()
        || stamp.second.isEmpty())
        return RowTest::PassOver;
    const auto moment = stamp.moment();
    if (!moment)
        return RowTest::BadDate;
    return *moment > last ? RowTest::Take : RowTest::PassOver;
}

} // namespace

LogMergeResult MergeLogCsv(LogVariant variant, const QString &downloaded, const QString &kept)
{
    const std::optional<LogPageKind> kind = pageKindOf(QFileInfo(downloaded).fileName());
    if (!kind)
        return failure(LogMergeOutcome::NoPageKind, QStringLiteral("the page file names no log page"));
    platform::CAutoCriticalSection lock(&g_csCsvMerge[indexOf(*kind)]);

    std::unique_ptr<std::FILE, FileCloser> page(std::fopen(downloaded.toLocal8Bit().constData(), "rbe"));
    if (!page)
        return failure(LogMergeOutcome::PageUnreadable, errorText(errno), errno);

    // Where the kept file stands: a last time to merge after, or a new start.
    const KeptFileTail tail = readKeptFileTail(kept);
    if (tail.error)
        return failure(LogMergeOutcome::KeptUnusable, errorText(tail.error), tail.error);
    const QList<QByteArray> headers = keptHeaderLines(variant, *kind);
    bool startOver = !tail.exists || tail.lastLine.isEmpty() || tail.onlyLine || headers.contains(tail.lastLine);
    if (startOver && headers.contains(tail.lastLine) && holdsRowsBeforeItsEnd(kept, tail.size))
        return failure(LogMergeOutcome::BadKeptLine, QStringLiteral("the kept file ends with a header line after its rows"));
    Moment last{};
    if (!startOver) {
        const LogStamp stamp = stampOf(tail.lastLine);
        if (stamp.day.isEmpty() || stamp.month.isEmpty() || stamp.year.isEmpty() || stamp.hour.isEmpty()
            || stamp.minute.isEmpty() || stamp.second.isEmpty())
            return failure(LogMergeOutcome::BadKeptLine, QStringLiteral("the kept file's last line has no date and time"));
        if (stamp.isEpochDay()) {
            // Rows of an unset device clock end the file: the row before
            // them holds the last kept time. Only a file without any other
            // row starts over.
            const QByteArray &before = tail.lineBeforeEpochRows;
            if (before.isEmpty() || tail.lineBeforeIsFirst || headers.contains(before)) {
                startOver = true;
            } else if (const auto moment = stampOf(before).moment()) {
                last = *moment;
            } else {
                return failure(LogMergeOutcome::BadKeptLine, QStringLiteral("the kept file's last dated row has a bad date"));
            }
        } else if (const auto moment = stamp.moment()) {
            last = *moment;
        } else {
            return failure(LogMergeOutcome::BadKeptLine, QStringLiteral("the kept file's last line has a bad date"));
        }
    }

    // The page's own lines before its rows; nothing is written before they
    // are all there and look like a log page's.
    LineReader reader(page.get());
    QByteArray first, second, third;
    if (!reader.next(first) || !reader.next(second))
        return failure(LogMergeOutcome::NotALogPage, QStringLiteral("the page ends before its header"));
    LogRowContext context;
    context.variant = variant;
    context.kind = *kind;
    const bool events = *kind == LogPageKind::Event || *kind == LogPageKind::Agent;
    if (events) {
        if (!second.contains("Date"))
            return failure(LogMergeOutcome::NotALogPage, QStringLiteral("the page has no log header"));
    } else {
        if (!reader.next(third))
            return failure(LogMergeOutcome::NotALogPage, QStringLiteral("the page ends before its header"));
        if (!second.contains("Date") && !third.contains("Date"))
            return failure(LogMergeOutcome::NotALogPage, QStringLiteral("the page has no log header"));
        context.fahrenheit = holdsFahrenheit(second);
        if (variant == LogVariant::Adapter) {
            detectLogColumns(second, context.columns);
            if (third.contains("Date"))
                detectLogColumns(third, context.columns);
        }
    }

    KeptWriter writer;
    const bool opened = startOver ? writer.openNew(kept) : writer.openAppend(kept);
    if (!opened)
        return failure(LogMergeOutcome::KeptUnusable, errorText(writer.error()), writer.error());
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

    QByteArray row;
    while (written && reader.next(row) && !row.isEmpty()) {
        if (*kind == LogPageKind::ExtData && row.startsWith(','))
            continue;
        if (startOver) {
            // A fresh file takes every row, but no line that is not a row at all.
            if (!startsWithDigit(row))
                continue;
        } else {
            const RowTest test = testRow(row, last);
            if (test == RowTest::BadDate)
                ++result.rowsWithBadDate;
            if (test != RowTest::Take)
                continue;
        }
        written = writer.write(keptRow(row, context) + kLineEnd);
        ++result.rowsWritten;
    }
    if (written && reader.failed())
        return failure(LogMergeOutcome::PageUnreadable, QStringLiteral("the page could not be read to its end"), EIO);
    if (!written || !writer.commit())
        return failure(LogMergeOutcome::WriteFailed, errorText(writer.error()), writer.error());
    return result;
}

LogMergeResult MergeOrbaLogCsv(const QString &downloaded, const QString &kept)
{
    return MergeLogCsv(LogVariant::Adapter, downloaded, kept);
}

LogMergeResult MergeAtsLogCsv(const QString &downloaded, const QString &kept)
{
    return MergeLogCsv(LogVariant::Ats, downloaded, kept);
}
