#pragma once
// Message boxes as Qt dialogs. On the user-interface thread a box is modal
// and returns the button pressed. A box asked for by another thread is shown
// on the user-interface thread without waiting for it: that thread may hold
// a lock the user-interface thread is waiting for, so it gets the box's
// first button as its answer at once.
namespace framework {

void installQtMessageBoxes();

} // namespace framework
