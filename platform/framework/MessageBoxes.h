#pragma once
// Message boxes as Qt dialogs. On the user-interface thread a box is modal
// and returns the button pressed. A box asked for by another thread is shown
// modally by the user-interface thread, and the asking thread waits for the
// button pressed, as a box blocks its thread on Windows. The program's quit
// ends an open box as closing it would (Cancel, else No, else OK), and no
// box opens once the quit has come: it gets that answer at once, so a
// question asked on the way out does nothing. A modeless box is shown by the
// user-interface thread too, keeps the program's other windows usable and
// holds up no one.
//
// A waiting thread must hold none of the program's locks: the user-interface
// thread may be waiting for that lock and then never shows the box. The
// callers release their locks before they ask. When the user-interface
// thread is quitting, or its loop has gone, the asking thread gets the same
// answer instead of waiting for a box that never comes.
namespace framework {

void installQtMessageBoxes();

} // namespace framework
