/*
 * Tells whether a port is bound by parsing the text socket tables under /proc, so nothing is sent
 * to the peer. socketTable turns each row into host, port, state and inode. portIsBound and
 * udpPortsOn filter those rows by address and port, and optionally by whether a given process has
 * that inode among its open descriptors. waitForPort polls portIsBound against a time-scaled
 * deadline.
 */
#include "tests/harness/PortWait.h"
#include "tests/harness/TimeScale.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <thread>

namespace harness {
namespace {

bool isIpv6(const std::string &address)
{
    // Any colon means IPv6, so an empty address counts as IPv4.
    return address.find(':') != std::string::npos;
}

// The address as the socket tables print it: each 32-bit word in host order.
std::string tableForm(const std::string &address)
{
    unsigned char bytes[16] = {};
    const bool v6 = isIpv6(address);
    // An address that does not parse gives an empty string, which no table host equals.
    if (inet_pton(v6 ? AF_INET6 : AF_INET, address.c_str(), bytes) != 1)
        return {};
    std::string text;
    for (int word = 0; word < (v6 ? 4 : 1); ++word) {
        uint32_t value;
        std::memcpy(&value, bytes + 4 * word, 4);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", value);
        text += hex;
    }
    return text;
}

bool holdsSocket(pid_t owner, const std::string &inode)
{
    const std::string wanted = "socket:[" + inode + "]";
    std::error_code error;
    // If the owner's descriptor folder cannot be read, for example because the owner has ended,
    // the loop runs zero times and the result is false.
    for (const auto &entry : std::filesystem::directory_iterator("/proc/" + std::to_string(owner) + "/fd", error)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == wanted)
            return true;
    }
    return false;
}

struct TableEntry
{
    std::string host;   // table form
    uint16_t port = 0;
    std::string state;
    std::string inode;
};

// Every socket of the namespace's table for `protocol` and `address`'s family.
std::vector<TableEntry> socketTable(Protocol protocol, const std::string &address, pid_t netnsPid)
{
    // With a pid, that process's network namespace is read; otherwise the calling thread's own,
    // which can differ from the process's after setns in one thread.
    const std::string base = netnsPid > 0 ? "/proc/" + std::to_string(netnsPid) + "/net/" : "/proc/thread-self/net/";
    std::ifstream table(base + (protocol == Protocol::Udp ? "udp" : "tcp") + (isIpv6(address) ? "6" : ""));
    std::vector<TableEntry> entries;
    std::string line;
    std::getline(table, line);  // column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        // Only the leading columns are read; the rest of each row is ignored.
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const auto colon = local.find(':');
        if (colon == std::string::npos)
            continue;
        // The local field is host:port with the port in hex, so 0050 gives 80.
        entries.push_back({local.substr(0, colon), uint16_t(std::stoul(local.substr(colon + 1), nullptr, 16)), state,
                           inode});
    }
    return entries;
}

} // namespace

bool portIsBound(Protocol protocol, const std::string &address, uint16_t port, pid_t netnsPid, pid_t owner)
{
    const std::string wanted = tableForm(address);
    // The wildcard in table form is all zeros: 8 hex digits for IPv4, 32 for IPv6.
    const std::string any(isIpv6(address) ? 32 : 8, '0');
    for (const TableEntry &entry : socketTable(protocol, address, netnsPid)) {
        if (entry.port != port || (entry.host != wanted && entry.host != any))
            continue;
        if (protocol == Protocol::Tcp && entry.state != "0A")  // 0A: LISTEN
            continue;
        // Without an owner, any matching socket counts.
        if (owner <= 0 || holdsSocket(owner, entry.inode))
            return true;
    }
    return false;
}

std::vector<uint16_t> udpPortsOn(const std::string &address, pid_t owner, pid_t netnsPid)
{
    const std::string wanted = tableForm(address);
    const auto readOnce = [&] {
        std::vector<uint16_t> ports;
        for (const TableEntry &entry : socketTable(Protocol::Udp, address, netnsPid))
            if (entry.host == wanted && (owner <= 0 || holdsSocket(owner, entry.inode)))
                ports.push_back(entry.port);
        std::sort(ports.begin(), ports.end());
        ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
        return ports;
    };
    // The kernel hands a long table over in pieces, and a socket that moves
    // meanwhile can be listed twice; a connect shows its socket on the
    // wildcard address for a moment before its own address. Only what two
    // reads in a row agree on is taken.
    constexpr int kMaxReads = 100;
    std::vector<uint16_t> last = readOnce();
    // Stops at the first two equal reads in a row; after 100 reads, the latest result is returned
    // even if no pair agreed.
    for (int read = 1; read < kMaxReads; ++read) {
        std::vector<uint16_t> now = readOnce();
        if (now == last)
            break;
        last = std::move(now);
    }
    return last;
}

bool waitForPort(Protocol protocol, const std::string &address, uint16_t port,
                 std::chrono::milliseconds timeout, pid_t netnsPid)
{
    const auto deadline = std::chrono::steady_clock::now() + stretched(timeout);
    while (!portIsBound(protocol, address, port, netnsPid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string endpointText(Protocol protocol, const std::string &address, uint16_t port)
{
    // IPv6 gets brackets so the port's colon stays apart from the address; an empty address prints
    // as *.
    const std::string host = isIpv6(address) ? "[" + address + "]" : (address.empty() ? "*" : address);
    return std::string(protocol == Protocol::Udp ? "udp " : "tcp ") + host + ":" + std::to_string(port);
}

} // namespace harness
