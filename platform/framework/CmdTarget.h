#pragma once
// Command maps: command ids (menus, toolbar, buttons) and control
// notification codes bound to handlers. Entries are made in constructors;
// a later entry for the same key replaces an earlier one, so a derived
// class overrides its base.
#include "platform/core/MessageIds.h"

#include <QHash>
#include <functional>

namespace framework {

class CCmdUI;

class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;
    // Runs the handler of command `id` with notification `code` (0 for
    // menus and button clicks); FALSE when none is mapped here.
    virtual BOOL OnCmdMsg(UINT id, int code);
    // Runs the update handler of the command of `cmdUI`; FALSE when none
    // is mapped here.
    virtual BOOL OnUpdateCmdUI(CCmdUI *cmdUI);

protected:
    void MapCommand(UINT id, std::function<void()> handler);
    template<typename T>
    void MapCommand(UINT id, void (T::*handler)())
    {
        T *self = static_cast<T *>(this);
        MapCommand(id, [self, handler] { (self->*handler)(); });
    }
    // Every id from `first` to `last`; the handler gets the id.
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    // A control's WM_COMMAND notification (BN_CLICKED, CBN_SELCHANGE, EN_CHANGE...).
    void MapControl(UINT id, int code, std::function<void()> handler);
    template<typename T>
    void MapControl(UINT id, int code, void (T::*handler)())
    {
        T *self = static_cast<T *>(this);
        MapControl(id, code, [self, handler] { (self->*handler)(); });
    }
    // How the menu item or toolbar button of command `id` shows.
    void MapUpdateCommand(UINT id, std::function<void(CCmdUI *)> handler);

private:
    QHash<quint64, std::function<void()>> m_commands;
    QHash<UINT, std::function<void(CCmdUI *)>> m_updates;
    struct Range
    {
        UINT first;
        UINT last;
        std::function<void(UINT)> handler;
    };
    QList<Range> m_ranges;
};

} // namespace framework
