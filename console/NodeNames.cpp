#include "console/NodeNames.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/framework/Wnd.h"

void ShowNameRefusal(framework::CWnd *owner)
{
    QString text;
    for (const UINT id : {IDS_NAME_REFUSED, IDS_NAME_RULES, IDS_NAME_RULE_LENGTH, IDS_NAME_RULE_CHARACTERS,
                          IDS_NAME_RULE_LAST_SPACE})
        text += LoadLangString(id);
    owner->MessageBox(text, LoadLangString(IDS_ERROR_CAPTION), MB_ICONSTOP);
}
