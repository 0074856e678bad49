#pragma once
// Users and a group of the test's own beside the machine's: alice and bob,
// each with a private group of their own number, both members of the group
// team. They are seen by the calling thread and the programs it starts
// afterwards, in a mount namespace of its own, while the object lives.
#include "tests/harness/TempDir.h"

#include <sys/types.h>

namespace harness {

inline constexpr uid_t kAlice = 64000;
inline constexpr uid_t kBob = 64001;
inline constexpr gid_t kTeam = 64010;

class TeamUsers
{
public:
    // Throws PeerError when the user database cannot be replaced (not root).
    TeamUsers();
    ~TeamUsers();
    TeamUsers(const TeamUsers &) = delete;
    TeamUsers &operator=(const TeamUsers &) = delete;

private:
    TempDir m_files;
};

} // namespace harness
