/*
 * Reads SMTP replies from a byte buffer and renders them back as text. ParseSmtpReply walks lines
 * until one has no hyphen after the code. It reports Incomplete to ask for more bytes, Malformed
 * to give up, or Complete with the reply and the bytes consumed. Limits on line length, reply
 * length and line count bound how much is buffered.
 */
#include "platform/smtp/SmtpReply.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

bool isDigit(char c, char low, char high)
{
    return c >= low && c <= high;
}

} // namespace

QString SmtpReply::text() const
{
    QString out;
    // Each line becomes code, separator and text: '-' on all but the last, and ' ' on the last
    // only when it has text, so an empty last line is just "250".
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += QLatin1Char('\n');
        out += QString::number(code);
        if (!lines[i].isEmpty() || i + 1 < lines.size())
            out += QLatin1Char(i + 1 < lines.size() ? '-' : ' ');
        for (char c : lines[i])
            out += QLatin1Char(c >= 0x20 && c < 0x7F ? c : '?');
    }
    return out;
}

SmtpReplyParse ParseSmtpReply(const char *data, size_t size, const SmtpReplyLimits &limits)
{
    SmtpReplyParse result;
    SmtpReply reply;
    size_t pos = 0;
    for (;;) {
        // The newline is sought only within maxLineBytes, so a longer line is never found.
        const size_t window = std::min(size - pos, limits.maxLineBytes);
        const void *newline = window ? std::memchr(data + pos, '\n', window) : nullptr;
        if (!newline) {
            // No newline yet gives Malformed when the rest already fills a line or the buffer a
            // reply, otherwise Incomplete so the caller reads on.
            const bool overLimit = size - pos >= limits.maxLineBytes || size >= limits.maxReplyBytes;
            result.status = overLimit ? SmtpReplyStatus::Malformed : SmtpReplyStatus::Incomplete;
            return result;
        }
        const size_t end = size_t(static_cast<const char *>(newline) - data);
        if (end + 1 > limits.maxReplyBytes) {
            result.status = SmtpReplyStatus::Malformed;
            return result;
        }
        // A line is "NNN", "NNN-text" or "NNN text" and CR LF; a bare CR,
        // a bare LF or a NUL means the peer does not speak SMTP.
        const char *line = data + pos;
        const size_t length = end - pos;
        // First digit 2 to 5, second 0 to 5, third any digit: "250-x\r" passes, "250x\r" and "150
        // \r" fail.
        const bool layoutOk = length >= 4 && line[length - 1] == '\r' && isDigit(line[0], '2', '5')
                              && isDigit(line[1], '0', '5') && isDigit(line[2], '0', '9')
                              && (length == 4 || line[3] == '-' || line[3] == ' ')
                              && !std::memchr(line, '\r', length - 1) && !std::memchr(line, '\0', length);
        const int code = layoutOk ? (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0') : 0;
        // Each line of a multi-line reply must repeat the first line's code.
        if (!layoutOk || (!reply.lines.empty() && code != reply.code)) {
            result.status = SmtpReplyStatus::Malformed;
            return result;
        }
        reply.code = code;
        // length - 5 drops code, separator and CR; "250\r" stores an empty line.
        reply.lines.push_back(length > 4 ? QByteArray(line + 4, qsizetype(length - 5)) : QByteArray());
        pos = end + 1;
        // A space or nothing after the code ends the reply; bytes after it are left for the next
        // call.
        if (length == 4 || line[3] == ' ') {
            result.status = SmtpReplyStatus::Complete;
            result.reply = std::move(reply);
            result.consumed = pos;
            return result;
        }
        if (reply.lines.size() >= limits.maxLines) {  // the last line allowed, and more announced
            result.status = SmtpReplyStatus::Malformed;
            return result;
        }
    }
}

} // namespace platform
