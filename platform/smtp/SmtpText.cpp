/*
 * Turns user text into bytes that fit SMTP headers and bodies. Header values lose their control
 * characters. A printable, short enough value goes out as plain ASCII, and display names are
 * quoted in that case; any other value becomes UTF-8 base64 encoded words. Bodies get CRLF line
 * ends and go as 7bit. If the body has a non-ASCII or NUL byte, or a line that is too long, the
 * whole body becomes base64 in 76-character lines. DotStuff is the last step before DATA and
 * appends the end-of-data line.
 */
#include "platform/smtp/SmtpText.h"

namespace platform {
namespace {

// Longest run of source bytes per encoded word: 45 bytes make 60 base64
// characters, so a word stays within the 75 that RFC 2047 allows.
constexpr qsizetype kWordSourceBytes = 45;
// A printable value longer than this is encoded anyway, because encodedWords folds it over several
// lines.
constexpr qsizetype kMaxPlainHeaderChars = 900;
// 998 less room for the dot that stuffing may add.
constexpr qsizetype kMaxLineBytes = 990;

// Tab counts as not printable here, so a value with a tab is encoded.
bool isPrintableAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Encoded words of at most kWordSourceBytes each, never splitting a
// character, joined by folding white space.
QByteArray encodedWords(const QString &text)
{
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts as one character, so its four UTF-8 bytes never split across two
        // words; a lone surrogate is taken by itself.
        qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // A word is flushed before it would pass 45 bytes; for example, 44 bytes followed by a
        // 2-byte character start a new word.
        if (chunk.size() + character.size() > kWordSourceBytes)
            flush();
        chunk += character;
    }
    flush();
    return out;
}

} // namespace

QString StripHeaderValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Control characters below space, except tab, are dropped, so CR and LF cannot split a header;
    // DEL and everything above it are kept.
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
            out += c;
    return out;
}

QByteArray CleanMailAddress(const QByteArray &address)
{
    QByteArray out;
    for (char c : address) {
        const auto u = uint8_t(c);
        // Space, controls, DEL and angle brackets are dropped, so an address cannot close its
        // <...> or start a new line; bytes from 0x80 up are kept.
        if (u > 0x20 && u != 0x7F && c != '<' && c != '>')
            out += c;
    }
    return out;
}

QByteArray NormaliseLineEnds(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lone CR, a lone LF and CR LF each become one CR LF; "a\rb\nc\r\nd" gives three.
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray DotStuff(const QByteArray &crlfText)
{
    QByteArray out;
    out.reserve(crlfText.size() + crlfText.size() / 32 + 8);
    bool lineStart = true;
    for (char c : crlfText) {
        // A dot at the start of a line is doubled so it cannot be read as the end marker.
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    // The end marker must start its own line, so a missing final CR LF is added; empty input gives
    // only the marker.
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out += "\r\n";
    out += ".\r\n";
    return out;
}

QByteArray EncodeHeaderText(const QString &text)
{
    const QString value = StripHeaderValue(text);
    if (isPrintableAscii(value) && value.size() <= kMaxPlainHeaderChars)
        return value.toLatin1();
    return encodedWords(value);
}

QByteArray EncodeDisplayName(const QString &name)
{
    const QString value = StripHeaderValue(name);
    if (!isPrintableAscii(value) || value.size() > kMaxPlainHeaderChars)
        return encodedWords(value);
    QByteArray quoted = "\"";
    for (QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += '\\';
        quoted += char(c.unicode());
    }
    return quoted + '"';
}

QByteArray FormatMailbox(const QString &name, const QByteArray &address)
{
    const QByteArray mailbox = CleanMailAddress(address);
    // A name that is empty after stripping gives the bare address without angle brackets.
    if (StripHeaderValue(name).isEmpty())
        return mailbox;
    return EncodeDisplayName(name) + " <" + mailbox + ">";
}

EncodedBody EncodeBody(const QString &body)
{
    const QByteArray text = NormaliseLineEnds(body.toUtf8());
    bool plain = true;
    qsizetype lineLength = 0;
    for (char c : text) {
        const auto u = uint8_t(c);
        // A NUL or any byte from 0x80 up forces base64, and so does a line longer than 990 bytes,
        // not counting CR.
        if (u >= 0x80 || u == 0) {
            plain = false;
            break;
        }
        if (c == '\n')
            lineLength = 0;
        else if (c != '\r' && ++lineLength > kMaxLineBytes) {
            plain = false;
            break;
        }
    }
    if (plain)
        return {"7bit", text};
    const QByteArray base64 = text.toBase64();
    QByteArray lines;
    // Base64 is cut into lines of 76 characters, each closed by CR LF.
    for (qsizetype i = 0; i < base64.size(); i += 76)
        lines += base64.mid(i, 76) + "\r\n";
    return {"base64", lines};
}

} // namespace platform
