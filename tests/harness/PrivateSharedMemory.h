#pragma once
// A /dev/shm of its own for the calling thread and the programs it starts
// afterwards. The console's close request lives in the user's /dev/shm:
// without this, UnInstall run by one test ends the consoles of the tests
// that run beside it.
#include <string>

namespace harness {

// Moves into a fresh mount namespace with an empty /dev/shm; false with the
// reason in `whyNot` when this process may not (not root).
bool enterPrivateSharedMemory(std::string &whyNot);

} // namespace harness
