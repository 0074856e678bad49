#pragma once
// One menu item or toolbar button asking the command routing how to show
// its command: enabled or greyed, checked, and for a button its tip. The
// frame runs this pass over a menu before it opens and over its toolbars
// while the program is idle; an item nobody answers for keeps its state.
#include "platform/core/WinTypes.h"

#include <QString>

class CToolBar;

namespace framework {

class CMenu;

class CCmdUI
{
public:
    // A menu item at `index` of `menu`.
    CCmdUI(UINT id, CMenu *menu, int index);
    // A toolbar button.
    CCmdUI(UINT id, CToolBar *toolBar);

    void Enable(BOOL on = TRUE);
    void SetCheck(int check = 1);
    // The tip of a toolbar button; a menu item has none.
    void SetToolTipText(const QString &text);

    UINT m_nID;
    CMenu *m_pMenu = nullptr;
    int m_nIndex = -1;
    CToolBar *m_pToolBar = nullptr;
};

} // namespace framework
