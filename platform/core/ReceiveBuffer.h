#pragma once
// A socket's buffers made large enough to hold a burst while its reader is
// not scheduled: beyond the system's cap when the process may. A buffer
// that is already larger is left as it is, so a socket enlarged while the
// process could go beyond the cap keeps that size.

namespace platform {

void EnlargeReceiveBuffer(int socket, int bytes);
// What a datagram socket pair's sender may have queued and not yet read.
void EnlargeSendBuffer(int socket, int bytes);

} // namespace platform
