#pragma once
// The first mail kit's English error texts in the program's language.
#include "platform/core/WinTypes.h"

#include <QString>

#include <optional>

// The string id that translates `english`, compared exactly; none when the
// text is not one of the kit's.
std::optional<UINT> SmtpErrorStringId(const QString &english);

// The text of that id (a language library may word it differently), or the
// text unchanged when it has none.
QString TranslateSmtpError(const QString &english);
