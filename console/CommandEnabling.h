#pragma once
// How the two views show their command-enabling tables on the frame's menu
// items and toolbar buttons.
#include "platform/framework/CmdUI.h"

#include <optional>
#include <span>

// The tip a toolbar button gets while a view enables its command.
struct CommandTip
{
    UINT command;
    UINT text;
};

// Enables or greys the item by `enabled`; an enabled button whose command
// has a tip in `tips` shows it. Nothing for a command the view leaves alone.
void ApplyCommandEnabling(framework::CCmdUI *cmdUI, std::optional<bool> enabled, std::span<const CommandTip> tips);
