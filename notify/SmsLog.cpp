#include "notify/SmsLog.h"

#include "engine/RefusedFile.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/OwnFile.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray kMask = "****";

// Whatever follows "+CPIN=" up to the line end is a PIN (or PUK), known to
// us or not, in the command or in the modem's echo of it, whole or cut.
// Only there: the same digits elsewhere (a port number, a time) are not the
// PIN, and masking them would tell what the PIN is.
QByteArray masked(const QByteArray &line)
{
    const QByteArray upper = line.toUpper();
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at = upper.indexOf("+CPIN="); at >= 0; at = upper.indexOf("+CPIN=", from)) {
        const qsizetype argument = at + 6;
        qsizetype end = argument;
        while (end < line.size() && line[end] != '\r' && line[end] != '\n')
            ++end;
        out += line.mid(from, argument - from);
        if (end > argument)
            out += kMask;
        from = end;
    }
    return out + line.mid(from);
}

} // namespace

QString SmsLog::Path()
{
    return platform::programFolder() + QStringLiteral("sms.log");
}

void SmsLog::Delete()
{
    QFile::remove(Path());
}

std::optional<SmsLog> SmsLog::Open()
{
    // Beside the program, where others may write too: a link or a file of
    // theirs in the log's place takes none of our lines, and the system log
    // says why.
    platform::OwnFileOpen opened = platform::OpenOwnFile(Path(), O_WRONLY | O_APPEND | O_CREAT);
    if (opened.refusal)
        LogRefusedFile(*opened.refusal);
    if (!opened.fd.valid())
        return std::nullopt;
    return SmsLog(opened.fd.release());
}

SmsLog::SmsLog(SmsLog &&other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

SmsLog::~SmsLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SmsLog::Write(const QString &text)
{
    WriteBytes(platform::toAnsi(text));
}

void SmsLog::Write(const QString &text, const QByteArray &reply, const QString &after)
{
    const qsizetype nul = reply.indexOf('\0');
    WriteBytes(platform::toAnsi(text) + (nul < 0 ? reply : reply.left(nul)) + platform::toAnsi(after));
}

void SmsLog::WriteBytes(QByteArray line)
{
    line = masked(line);
    line.replace("\n", "\r\n");
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}
