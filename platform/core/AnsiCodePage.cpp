/*
 * Keeps the process's code-page name behind a mutex and converts between QString and that 8-bit
 * encoding with iconv. Every call opens its own converter from the current name. encode converts
 * one character at a time, so a length limit never splits a multibyte character, and a character
 * that fails becomes "?". fromAnsi skips each undecodable byte and emits U+FFFD in its place, then
 * resumes. The field helpers build on these two for fixed-size NUL-padded buffers.
 */
#include "platform/core/AnsiCodePage.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// Matches the byte order of QString's own units, so the buffer from utf16() can go to iconv
// without swapping.
constexpr const char *hostUtf16 = "UTF-16LE";
#else
constexpr const char *hostUtf16 = "UTF-16BE";
#endif

// Guards codePage: setAnsiCodePage may run while other threads convert, and readers take a copy
// under the lock.
std::mutex codePageLock;
QByteArray codePage = "WINDOWS-1252";

QByteArray currentCodePage()
{
    std::lock_guard guard(codePageLock);
    return codePage;
}

// One conversion descriptor per call: descriptors keep state and may not be
// shared between threads.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_cd != iconv_t(-1); }

    // Converts all of `in`; false on an invalid or incomplete sequence,
    // which is then left unconsumed at `in`.
    bool convert(const char *&in, size_t &inLeft, QByteArray &out)
    {
        char buffer[256];
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            char *inPtr = const_cast<char *>(in);
            // E2BIG only means the 256-byte buffer is full; the bytes produced so far are appended
            // and the loop continues. Any other error stops the conversion with `in` at the bad
            // sequence.
            const size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            in = inPtr;
            out.append(buffer, qsizetype(outPtr - buffer));
            if (result == size_t(-1) && errno != E2BIG)
                return false;
        }
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // The call with null input lets a stateful encoding write its closing shift sequence, if
        // it has one.
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, qsizetype(outPtr - buffer));
        return true;
    }

private:
    iconv_t m_cd;
};

// One character of `text` from `i` on: a surrogate pair or a single unit.
qsizetype characterLength(const char16_t *units, qsizetype count, qsizetype i)
{
    // A lone surrogate counts as one unit; the converter then refuses it, and encode writes "?"
    // instead.
    return QChar::isHighSurrogate(units[i]) && i + 1 < count && QChar::isLowSurrogate(units[i + 1]) ? 2 : 1;
}

// Converts whole characters while they fit in `limit` bytes.
QByteArray encode(const QString &text, size_t limit)
{
    // Every ANSI code page is ASCII below 0x80: plain text, such as every
    // line of the modem log, needs no converter.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.left(qsizetype(std::min(size_t(text.size()), limit))).toLatin1();
    QByteArray out;
    Converter converter(currentCodePage().constData(), hostUtf16);
    // When the current code page cannot be opened, the result is empty.
    if (!converter.valid())
        return out;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count;) {
        // Converting one character at a time lets the limit check stop between whole characters.
        // With limit 3 in GBK, "ab中" gives 1 + 1 bytes, and the 2 bytes of 中 would make 4, so the
        // result is "ab".
        const qsizetype length = characterLength(units, count, i);
        const char *in = reinterpret_cast<const char *>(units + i);
        size_t inLeft = size_t(length) * 2;
        QByteArray character;
        if (!converter.convert(in, inLeft, character))
            character = "?";
        // Stops at the first character that does not fit, even if a shorter one follows.
        if (size_t(out.size() + character.size()) > limit)
            break;
        out += character;
        i += length;
    }
    return out;
}

} // namespace

QByteArray ansiCodePage()
{
    return currentCodePage();
}

bool setAnsiCodePage(const QByteArray &iconvName)
{
    Converter probe(iconvName.constData(), hostUtf16);
    if (!probe.valid())
        return false;
    std::lock_guard guard(codePageLock);
    codePage = iconvName;
    return true;
}

QByteArray toAnsi(const QString &text)
{
    // size_t(-1) means no length limit.
    return encode(text, size_t(-1));
}

QStringList unheldCharacters(const QString &text)
{
    QStringList unheld;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count;) {
        const QString character = text.mid(i, characterLength(units, count, i));
        i += character.size();
        // A character counts as unheld when the round trip changes it, for example to "?". The
        // contains check lists each one once.
        if (!unheld.contains(character) && fromAnsi(toAnsi(character)) != character)
            unheld.append(character);
    }
    return unheld;
}

QString fromAnsi(const QByteArray &bytes)
{
    Converter converter(hostUtf16, currentCodePage().constData());
    if (!converter.valid())
        return {};
    QByteArray utf16;
    const char *in = bytes.constData();
    size_t inLeft = size_t(bytes.size());
    // On a bad or incomplete sequence, one U+FFFD is written for the first byte, which is then
    // skipped, and conversion resumes on the next byte.
    while (!converter.convert(in, inLeft, utf16)) {
        const char16_t replacement = QChar::ReplacementCharacter;
        utf16.append(reinterpret_cast<const char *>(&replacement), 2);
        ++in;
        --inLeft;
    }
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

QString fromAnsi(const char *text, size_t size)
{
    if (isAscii(text, size))
        return QString::fromLatin1(text, qsizetype(size));
    return fromAnsi(QByteArray(text, qsizetype(size)));
}

size_t writeAnsiField(char *field, size_t fieldSize, const QString &text)
{
    if (fieldSize == 0)
        return 0;
    // The limit of fieldSize - 1 keeps room for the NUL. With fieldSize 8, "Hello, world" is
    // stored as "Hello, " followed by one zero byte.
    const QByteArray bytes = encode(text, fieldSize - 1);
    std::memset(field, 0, fieldSize);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    return size_t(bytes.size());
}

QString readAnsiField(const char *field, size_t fieldSize)
{
    const void *nul = std::memchr(field, 0, fieldSize);
    // A field with no NUL is read to its full size.
    const size_t length = nul ? size_t(static_cast<const char *>(nul) - field) : fieldSize;
    return fromAnsi(QByteArray(field, qsizetype(length)));
}

} // namespace platform
