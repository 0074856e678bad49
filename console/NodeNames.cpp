#include "console/NodeNames.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/framework/Wnd.h"

namespace {

// The refusal speaks of fewer than 32 characters; 63 are taken.
constexpr qsizetype kLongestName = 63;

} // namespace

bool IsAcceptableNodeName(const QString &name)
{
    if (name.isEmpty() || name.size() > kLongestName || name.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : name)
        if (c == u'^' || c == u'*' || c == u'$')
            return false;
    return true;
}

void ShowNameRefusal(framework::CWnd *owner)
{
    QString text;
    for (const UINT id : {IDS_NAME_REFUSED, IDS_NAME_RULES, IDS_NAME_RULE_LENGTH, IDS_NAME_RULE_CHARACTERS,
                          IDS_NAME_RULE_LAST_SPACE})
        text += LoadLangString(id);
    owner->MessageBox(text, LoadLangString(IDS_ERROR_CAPTION), MB_ICONSTOP);
}
