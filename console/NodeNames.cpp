/*
 * Shows the two refusal boxes for names the operator types: a fixed rules text, and one that lists
 * the characters the ANSI code page cannot hold.
 */
#include "console/NodeNames.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/framework/Wnd.h"

#include <QStringList>

void ShowNameRefusal(framework::CWnd *owner)
{
    QString text;
    // The five strings are joined in this order with no separator added.
    for (const UINT id : {IDS_NAME_REFUSED, IDS_NAME_RULES, IDS_NAME_RULE_LENGTH, IDS_NAME_RULE_CHARACTERS,
                          IDS_NAME_RULE_LAST_SPACE})
        text += LoadLangString(id);
    owner->MessageBox(text, LoadLangString(IDS_ERROR_CAPTION), MB_ICONSTOP);
}

bool RefuseUnheldName(framework::CWnd *owner, const QString &name)
{
    const QStringList unheld = platform::unheldCharacters(name);
    // A name whose characters the code page can all hold passes with no box.
    if (unheld.isEmpty())
        return false;
    // Quoted and listed as the rule on '^', '*' and '$' lists its characters.
    QStringList quoted;
    for (const QString &character : unheld)
        quoted.append(u'\'' + character + u'\'');
    owner->MessageBox(LoadLangString(IDS_NAME_REFUSED) + LoadLangString(IDS_NAME_UNHELD_CHARACTERS).arg(quoted.join(u',')),
                      LoadLangString(IDS_ERROR_CAPTION), MB_ICONSTOP);
    return true;
}
