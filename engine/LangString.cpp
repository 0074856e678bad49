/*
 * Hands each lookup, library load and refusal query to one shared LanguageStrings object, made on
 * first use.
 */
#include "engine/LangString.h"

#include "platform/lang/LanguageStrings.h"

static platform::LanguageStrings &consoleStrings()
{
    static platform::LanguageStrings strings(QStringLiteral("pelwick"));
    return strings;
}

QString LoadLangString(UINT id)
{
    // The id is narrowed to 16 bits.
    return consoleStrings().text(uint16_t(id));
}

bool LoadLanguageLibrary(const QString &folder)
{
    return consoleStrings().loadLanguageLibrary(folder);
}

std::optional<platform::FileRefusal> LanguageLibraryRefusal()
{
    return consoleStrings().refusal();
}
