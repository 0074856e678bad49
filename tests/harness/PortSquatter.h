#pragma once
// The other local user (OtherUser.h) after the devices' answers to the
// program under test: binds, with SO_REUSEADDR, the port of each UDP socket
// another user left to the system on `address` (the program's own address
// toward the devices), as it appears in the namespace's socket table, or
// holds every port of the ephemeral range before the program sends; then
// keeps every datagram that reaches those ports.
#include "tests/harness/Process.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace harness {

class PortSquatter
{
public:
    enum class Mode { FollowNewPorts, HoldEphemeralRange };

    // Starts in the calling thread's namespace; returns once it watches, or
    // in HoldEphemeralRange once it holds what it could of the range.
    PortSquatter(Mode mode, const std::string &address);

    // Waits until every one of `ports` was tried; false when time ran out.
    bool waitUntilTried(const std::vector<uint16_t> &ports, std::chrono::milliseconds timeout = 5s);
    // Ports it bound while another socket still had them.
    std::vector<uint16_t> bound() const { return portsOf("bound"); }
    std::vector<uint16_t> refused() const { return portsOf("refused"); }
    // How many ports of the range it holds (HoldEphemeralRange).
    int held() const;
    // The datagrams that reached it, as hex.
    std::vector<std::string> received() const;
    std::string output() const { return process_->output(); }

private:
    std::vector<std::string> lines(const std::string &word) const;
    std::vector<uint16_t> portsOf(const std::string &word) const;

    std::unique_ptr<Process> process_;
};

// The mode's name, for test names and failure output.
inline void PrintTo(PortSquatter::Mode mode, std::ostream *out)
{
    *out << (mode == PortSquatter::Mode::FollowNewPorts ? "FollowNewPorts" : "HoldEphemeralRange");
}

// The ephemeral ports of the calling thread's namespace narrowed to
// [low, high] (the range is the namespace's own), so a test can hold them all.
void narrowEphemeralPorts(uint16_t low, uint16_t high);

} // namespace harness
