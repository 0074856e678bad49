#pragma once
// Fresh, empty system folders (/dev/shm, /tmp) of its own for the calling
// thread and the programs it starts afterwards, so that what a test makes
// or plants there never meets the machine, the user's programs or the
// tests that run beside it.
#include <string>
#include <vector>

namespace harness {

// Moves into a fresh mount namespace where each of `folders` is an empty
// tmpfs open to every user with the sticky bit, as /tmp is; false with the
// reason in `whyNot` when this process may not (not root). What lay in
// those folders before is out of sight until the thread ends.
bool enterPrivateFolders(const std::vector<std::string> &folders, std::string &whyNot);

// enterPrivateFolders for /dev/shm alone.
bool enterPrivateSharedMemory(std::string &whyNot);

} // namespace harness
