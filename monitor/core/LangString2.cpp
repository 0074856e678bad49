/*
 * Sends the monitor's text look-ups and its language-library loading through one string table
 * shared by all three functions.
 */
#include "monitor/core/LangString2.h"

#include "platform/lang/LanguageStrings.h"

namespace {

constexpr int kBufferChars = 100;

platform::LanguageStrings &monitorStrings()
{
    // A function-local static, so it is built on the first call, whichever function makes it.
    static platform::LanguageStrings strings(QStringLiteral("quorlane"));
    return strings;
}

} // namespace

QString LoadLangString2(UINT id)
{
    // The id is cut to 16 bits; the header's ids all fit.
    return monitorStrings().text(uint16_t(id), kBufferChars);
}

bool LoadLanguageLibrary2(const QString &folder)
{
    return monitorStrings().loadLanguageLibrary(folder);
}

std::optional<platform::FileRefusal> LanguageLibraryRefusal2()
{
    return monitorStrings().refusal();
}
