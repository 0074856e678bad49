#include "platform/core/ReceiveBuffer.h"

#include <sys/socket.h>

namespace platform {

namespace {

void enlarge(int socket, int option, int forced, int bytes)
{
    int current = 0;
    socklen_t size = sizeof current;
    // The system reports twice what was asked for.
    if (::getsockopt(socket, SOL_SOCKET, option, &current, &size) == 0 && current / 2 >= bytes)
        return;
    if (::setsockopt(socket, SOL_SOCKET, forced, &bytes, sizeof bytes) != 0)
        ::setsockopt(socket, SOL_SOCKET, option, &bytes, sizeof bytes);
}

} // namespace

void EnlargeReceiveBuffer(int socket, int bytes)
{
    enlarge(socket, SO_RCVBUF, SO_RCVBUFFORCE, bytes);
}

void EnlargeSendBuffer(int socket, int bytes)
{
    enlarge(socket, SO_SNDBUF, SO_SNDBUFFORCE, bytes);
}

} // namespace platform
