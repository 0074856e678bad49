#pragma once
// Is a peer listening yet? Read from the kernel's socket tables of a network
// namespace, so probing sends nothing to the peer.
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace harness {

enum class Protocol { Udp, Tcp };

// True when a socket of the namespace is bound to `address` (IPv4 or IPv6
// text; the wildcard address of the same family counts) and `port`; for TCP
// it must be listening. `netnsPid` 0 is the calling thread's namespace.
// With `owner`, only a socket that process holds counts, so a peer is not
// taken for ready when another program has the port.
bool portIsBound(Protocol protocol, const std::string &address, uint16_t port, pid_t netnsPid = 0,
                 pid_t owner = 0);

// A TCP connect probe from the calling thread's namespace.
bool tcpAccepts(const std::string &address, uint16_t port);

// "udp 127.0.0.2:161", "tcp [fd00::2]:25": for messages.
std::string endpointText(Protocol protocol, const std::string &address, uint16_t port);

} // namespace harness
