#pragma once
// A socket's buffers made large enough to hold a burst while its reader is
// not scheduled: beyond the system's cap when the process may. A buffer
// that is already larger is left as it is, so a socket enlarged while the
// process could go beyond the cap keeps that size.
#include <cstdint>
#include <optional>

namespace platform {

void EnlargeReceiveBuffer(int socket, int bytes);
// What a datagram socket pair's sender may have queued and not yet read.
void EnlargeSendBuffer(int socket, int bytes);

// The datagrams the system has dropped at the socket since it was made: for
// want of room, and those that came damaged, as the socket is read or
// waited on; the count wraps. 0 when the system cannot tell.
uint32_t DroppedDatagrams(int socket);

// The IPv4 UDP datagrams the system has dropped, in the calling thread's
// network namespace, at any of its sockets for want of room: the socket's
// receive buffer full, or the memory UDP may take spent. None when the
// system cannot tell.
std::optional<uint64_t> UdpDropsForRoom();

} // namespace platform
