#pragma once
// The "ANSI code page": the one 8-bit encoding of the process, used for
// fixed-size fields of records and packets and for 8-bit text files.
// Windows-1252 unless set otherwise; converted with iconv, never through the
// C locale.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace platform {

// The iconv name of the code page in use.
QByteArray ansiCodePage();
// Switches the process to `iconvName` (e.g. "GBK"); false, and no change,
// when iconv does not know it.
bool setAnsiCodePage(const QByteArray &iconvName);

// A character the code page lacks becomes "?", as the Windows conversion
// does by default.
QByteArray toAnsi(const QString &text);
// A byte sequence the code page does not define becomes U+FFFD.
QString fromAnsi(const QByteArray &bytes);

// Fills the `fieldSize` bytes at `field`: the text cut to at most
// fieldSize - 1 bytes (never inside a character), a NUL, and zeros to the
// end. Returns the number of text bytes written.
size_t writeAnsiField(char *field, size_t fieldSize, const QString &text);
// The text of a field, up to its first NUL or its end.
QString readAnsiField(const char *field, size_t fieldSize);

} // namespace platform
