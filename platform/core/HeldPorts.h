#pragma once
// Ports below 1024 need a capability that the program gives up at its start,
// before any library can run code that the user's environment names. The
// sockets it needs on such ports are bound first and wait here until their
// owner takes them.
#include <cstdint>

namespace platform {

// A socket bound to UDP `port` on the any-address of `family` (IPv6 alone
// for AF_INET6); -1, errno set, when it cannot be bound now.
int BindUdpPort(int family, uint16_t port);
// Binds the port as BindUdpPort does and keeps the socket. False, errno
// set, when it cannot be bound now.
bool HoldUdpPort(int family, uint16_t port);
// The held socket, from now on the caller's; -1 when none is held.
int TakeHeldUdpPort(int family, uint16_t port);
// Whether a socket on the port is held and not yet taken.
bool HoldsUdpPort(int family, uint16_t port);

} // namespace platform
