#pragma once
// A socket's receive buffer made large enough to hold a burst while its
// reader is not scheduled: beyond the system's cap when the process may.

namespace platform {

void EnlargeReceiveBuffer(int socket, int bytes);

} // namespace platform
