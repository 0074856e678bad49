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
// want of room, as they come; and those that came damaged, as they are
// read, or as the socket is waited on unless its file is non-blocking. The
// count wraps. 0 when the system cannot tell.
uint32_t DroppedDatagrams(int socket);

// The IPv4 UDP datagrams that came damaged (a wrong checksum) to the calling
// thread's network namespace, at any port. None when the system cannot tell.
std::optional<uint64_t> UdpDamagedDatagrams();

} // namespace platform
