#include "engine/TrapTablesLang.h"

#include "platform/lang/LanguageStrings.h"

// Until the console's LoadLangString (with its language library) exists, the
// trap texts come from the built-in English table.
QString TrapLangString(UINT nId)
{
    static const platform::LanguageStrings strings(QStringLiteral("pelwick"));
    return strings.text(uint16_t(nId));
}
