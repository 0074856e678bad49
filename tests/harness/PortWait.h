#pragma once
// Is a peer listening yet? Read from the kernel's socket tables of a network
// namespace, so probing sends nothing to the peer.
#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace harness {

enum class Protocol { Udp, Tcp };

// True when a socket of the namespace is bound to `address` (IPv4 or IPv6
// text; the wildcard address of the same family counts) and `port`; for TCP
// it must be listening. `netnsPid` 0 is the calling thread's namespace.
// With `owner`, only a socket that process holds counts, so a peer is not
// taken for ready when another program has the port.
bool portIsBound(Protocol protocol, const std::string &address, uint16_t port, pid_t netnsPid = 0,
                 pid_t owner = 0);

// The ports of the namespace's UDP sockets bound to exactly `address` (the
// wildcard address gives the sockets whose port the system chose at their
// first send); with `owner`, only those that process holds. Each port once,
// in ascending order, as two reads of the socket table in a row give them,
// so a socket only passing through the address is left out.
std::vector<uint16_t> udpPortsOn(const std::string &address, pid_t owner = 0, pid_t netnsPid = 0);

// Polls portIsBound until it holds or the time is up (then false): for a
// test to wait until the program under test listens, e.g. on UDP 162.
bool waitForPort(Protocol protocol, const std::string &address, uint16_t port,
                 std::chrono::milliseconds timeout, pid_t netnsPid = 0);

// "udp 127.0.0.2:161", "tcp [fd00::2]:25": for messages.
std::string endpointText(Protocol protocol, const std::string &address, uint16_t port);

} // namespace harness
