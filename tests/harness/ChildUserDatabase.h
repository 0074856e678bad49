#pragma once
// A user database for one runAsUser child only, put in place by its `asRoot`
// step: the test's own database stays as it is for the parent.
#include "tests/harness/TempDir.h"

#include <functional>
#include <string>

namespace harness {

// The step that gives the child, in a mount namespace of its own, `passwd`
// and `group` in the place of /etc/passwd and /etc/group. A child that
// cannot have them ends with status 2.
std::function<void()> childUserDatabase(const std::string &passwd, const std::string &group);

// A database that never answers, as a directory service that is down: a
// FIFO no one writes in the place of both files, so a lookup waits for good.
// The child's alarm then ends it after 20 seconds, not the minute it has.
class SilentUserDatabase
{
public:
    SilentUserDatabase();
    std::function<void()> inChild() const;

private:
    TempDir m_folder;
    std::string m_fifo;
};

} // namespace harness
