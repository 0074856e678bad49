#pragma once
// A control group for a program under test whose filter refuses the IPv4
// datagrams that come to its sockets from one address, as a service manager
// sets one to keep a program to the peers it names. Only sockets made while
// their program is in the group are filtered: the program joins it before
// it starts (joinAndRun()).
#include <string>
#include <vector>

namespace harness {

class RefusingControlGroup
{
public:
    // Gives an invalid group, with the reason in `whyNot`, where this
    // process may not make one (no cgroup2, no BPF).
    RefusingControlGroup(const char *refusedSource, std::string &whyNot);
    // Removes the group once the programs in it have ended.
    ~RefusingControlGroup();
    RefusingControlGroup(const RefusingControlGroup &) = delete;
    RefusingControlGroup &operator=(const RefusingControlGroup &) = delete;

    bool valid() const { return !m_path.empty(); }
    // `argv`, run as a process of the group.
    std::vector<std::string> joinAndRun(const std::vector<std::string> &argv) const;

private:
    std::string m_path;
};

} // namespace harness
