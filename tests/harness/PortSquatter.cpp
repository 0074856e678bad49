/*
 * Drives a Python helper run as the other user, whose output lines each start with a keyword
 * (ready, bound, refused, left, held, got) followed by a value. Every query rereads all the output
 * captured so far and picks lines by keyword, so results grow as the helper reports more.
 */
#include "tests/harness/PortSquatter.h"

#include "tests/harness/OtherUser.h"
#include "tests/harness/Scripts.h"

#include <algorithm>
#include <fstream>

namespace harness {

PortSquatter::PortSquatter(Mode mode, const std::string &address)
{
    process_ = std::make_unique<Process>(Process::Options{
        "port squatter " + address,
        asOtherUser({kPython, scriptPath("port_squatter.py"), mode == Mode::HoldEphemeralRange ? "hold" : "follow",
                     address}),
        {},
        0});
    // Blocks until the helper prints ready; waitUntil throws PeerError if the helper ends first or
    // the stretched 60 s pass.
    process_->waitUntil([&] { return !lines("ready").empty(); }, "start watching", 60s);
}

bool PortSquatter::waitUntilTried(const std::vector<uint16_t> &ports, std::chrono::milliseconds timeout)
{
    try {
        process_->waitUntil(
            [&] {
                std::vector<uint16_t> tried;
                // A port counts as tried whatever its outcome; for example, {5000, 5001} is done
                // once the lines "bound 5000" and "refused 5001" appear.
                for (const char *outcome : {"bound", "refused", "left"}) {
                    const std::vector<uint16_t> more = portsOf(outcome);
                    tried.insert(tried.end(), more.begin(), more.end());
                }
                return std::all_of(ports.begin(), ports.end(), [&](uint16_t port) {
                    return std::find(tried.begin(), tried.end(), port) != tried.end();
                });
            },
            "try every port", timeout);
        return true;
    } catch (const PeerError &) {
        return false;
    }
}

int PortSquatter::held() const
{
    const std::vector<std::string> found = lines("held");
    // Only the first held line counts, and the result is 0 before one is printed.
    return found.empty() ? 0 : std::stoi(found.front());
}

std::vector<std::string> PortSquatter::received() const
{
    std::vector<std::string> datagrams;
    for (const std::string &line : lines("got"))
        datagrams.push_back(line.substr(line.find(' ') + 1));
    return datagrams;
}

std::vector<std::string> PortSquatter::lines(const std::string &word) const
{
    std::vector<std::string> found;
    for (const std::string &line : process_->wholeLines())
        if (line == word || line.rfind(word + " ", 0) == 0)
            found.push_back(line.size() > word.size() ? line.substr(word.size() + 1) : std::string());
    return found;
}

std::vector<uint16_t> PortSquatter::portsOf(const std::string &word) const
{
    std::vector<uint16_t> ports;
    for (const std::string &line : lines(word))
        ports.push_back(uint16_t(std::stoul(line)));
    return ports;
}

void narrowEphemeralPorts(uint16_t low, uint16_t high)
{
    std::ofstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range << low << ' ' << high << '\n';
    range.close();
    // The state is checked only after close, so a write the kernel rejects at flush is still
    // caught.
    if (!range)
        throw PeerError("cannot narrow the ephemeral port range");
}

} // namespace harness
