#include "tests/harness/PortWait.h"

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
    return address.find(':') != std::string::npos;
}

// The address as the socket tables print it: each 32-bit word in host order.
std::string tableForm(const std::string &address)
{
    unsigned char bytes[16] = {};
    const bool v6 = isIpv6(address);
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
    for (const auto &entry : std::filesystem::directory_iterator("/proc/" + std::to_string(owner) + "/fd", error)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == wanted)
            return true;
    }
    return false;
}

} // namespace

bool portIsBound(Protocol protocol, const std::string &address, uint16_t port, pid_t netnsPid, pid_t owner)
{
    const bool v6 = isIpv6(address);
    const std::string wanted = tableForm(address);
    const std::string any(v6 ? 32 : 8, '0');
    const std::string base = netnsPid > 0 ? "/proc/" + std::to_string(netnsPid) + "/net/" : "/proc/thread-self/net/";
    std::ifstream table(base + (protocol == Protocol::Udp ? "udp" : "tcp") + (v6 ? "6" : ""));
    std::string line;
    std::getline(table, line);  // column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const auto colon = local.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string host = local.substr(0, colon);
        const unsigned long boundPort = std::stoul(local.substr(colon + 1), nullptr, 16);
        if (boundPort != port || (host != wanted && host != any))
            continue;
        if (protocol == Protocol::Tcp && state != "0A")  // 0A: LISTEN
            continue;
        if (owner <= 0 || holdsSocket(owner, inode))
            return true;
    }
    return false;
}

bool waitForPort(Protocol protocol, const std::string &address, uint16_t port,
                 std::chrono::milliseconds timeout, pid_t netnsPid)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!portIsBound(protocol, address, port, netnsPid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string endpointText(Protocol protocol, const std::string &address, uint16_t port)
{
    const std::string host = isIpv6(address) ? "[" + address + "]" : (address.empty() ? "*" : address);
    return std::string(protocol == Protocol::Udp ? "udp " : "tcp ") + host + ":" + std::to_string(port);
}

} // namespace harness
