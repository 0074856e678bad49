#pragma once
// The console's first step, before Qt reads its environment or loads any
// plugin: the program file may grant the capability to bind ports below
// 1024 (setcap), and whatever runs in the process has it. The console binds
// the trap ports while it can and then gives up every capability, so that
// no library or plugin that the user's environment names gets one.

#include "engine/UninstallWatchThread.h"

// False when a capability is left: the console must not go on. Waits a
// little for a closing console of `closeRequest` to give the port up.
bool HoldTrapPortsThenDropCapabilities(const CloseRequestMemory &closeRequest);
