/*
 * Turns a view's optional enable decision into a menu or toolbar item's state and, for enabled
 * items, its tooltip.
 */
#include "console/CommandEnabling.h"

#include "engine/LangString.h"

void ApplyCommandEnabling(framework::CCmdUI *cmdUI, std::optional<bool> enabled, std::span<const CommandTip> tips)
{
    if (!enabled)
        return;
    cmdUI->Enable(*enabled);
    if (!*enabled)
        return;
    for (const CommandTip &tip : tips)
        if (tip.command == cmdUI->m_nID)
            cmdUI->SetToolTipText(LoadLangString(tip.text));
}
