/*
 * Carries one command id back to the menu item or toolbar button it came from. Each constructor
 * sets only one target, and each setter acts on that target alone.
 */
#include "platform/framework/CmdUI.h"

#include "platform/framework/Menu.h"
#include "platform/framework/ToolBar.h"

namespace framework {

CCmdUI::CCmdUI(UINT id, CMenu *menu, int index) : m_nID(id), m_pMenu(menu), m_nIndex(index) {}

CCmdUI::CCmdUI(UINT id, CToolBar *toolBar) : m_nID(id), m_pToolBar(toolBar) {}

void CCmdUI::Enable(BOOL on)
{
    // A menu item is addressed by its position, and a toolbar button by its command id.
    if (m_pMenu)
        m_pMenu->EnableMenuItem(UINT(m_nIndex), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    else if (m_pToolBar)
        m_pToolBar->EnableButton(m_nID, on);
}

void CCmdUI::SetCheck(int check)
{
    // Any nonzero check, 2 included, shows as checked.
    if (m_pMenu)
        m_pMenu->CheckMenuItem(UINT(m_nIndex), MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    else if (m_pToolBar)
        m_pToolBar->CheckButton(m_nID, check != 0);
}

void CCmdUI::SetToolTipText(const QString &text)
{
    if (m_pToolBar)
        m_pToolBar->SetToolTipText(m_nID, text);
}

} // namespace framework
