#pragma once
// The "ANSI code page": the one 8-bit encoding of the process, used for
// fixed-size fields of records and packets and for 8-bit text files.
// Windows-1252 unless set otherwise (the language library in use does);
// converted with iconv, never through the C locale.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// The iconv name of the code page in use.
QByteArray ansiCodePage();
// Switches the process to `iconvName` (e.g. "GBK"); false, and no change,
// when iconv does not know it.
bool setAnsiCodePage(const QByteArray &iconvName);

// A character the code page lacks becomes "?", as the Windows conversion
// does by default.
QByteArray toAnsi(const QString &text);
// The characters of `text` that the code page cannot hold: those it lacks
// and those it would give back as another. Each once, in the order they
// first appear; empty when the text survives toAnsi and fromAnsi whole.
QStringList unheldCharacters(const QString &text);
// A byte sequence the code page does not define becomes U+FFFD.
QString fromAnsi(const QByteArray &bytes);
// The same for `size` bytes at `text`, for the paths that read every trap:
// every ANSI code page is ASCII below 0x80, so plain text skips the converter.
QString fromAnsi(const char *text, size_t size);

// Fills the `fieldSize` bytes at `field`: the text cut to at most
// fieldSize - 1 bytes (never inside a character), a NUL, and zeros to the
// end. Returns the number of text bytes written.
size_t writeAnsiField(char *field, size_t fieldSize, const QString &text);
// Whether every byte is below 0x80: text that every ANSI code page reads as
// ASCII, which fromAnsi turns into a QString without a converter. Eight
// bytes at a time, as a trap text is checked whole.
inline bool isAscii(const char *text, size_t size)
{
    size_t k = 0;
    for (uint64_t word; k + 8 <= size; k += 8) {
        std::memcpy(&word, text + k, 8);
        if (word & 0x8080808080808080u)
            return false;
    }
    for (; k < size; ++k)
        if (uint8_t(text[k]) >= 0x80)
            return false;
    return true;
}

// The text of a field, up to its first NUL or its end.
QString readAnsiField(const char *field, size_t fieldSize);

} // namespace platform
