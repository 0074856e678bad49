#pragma once
// The capabilities the process was started with: a program file granted one
// (setcap) gives it to whoever runs the program, and to every library and
// plugin the process loads after. The program takes what needs one at its
// start and then gives them all up.

namespace platform {

// Gives up every capability of the process for good: effective, permitted,
// inheritable and ambient. False when one is left.
bool DropCapabilities();

} // namespace platform
