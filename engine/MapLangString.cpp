/*
 * Looks up a string id's text in one table built on first use.
 */
#include "engine/MapLangString.h"

#include "platform/lang/LanguageStrings.h"

QString MapLangString(UINT id)
{
    static const platform::LanguageStrings strings(QStringLiteral("pelwick"));
    return strings.text(uint16_t(id));
}
