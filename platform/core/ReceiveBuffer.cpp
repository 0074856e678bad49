#include "platform/core/ReceiveBuffer.h"

#include <sys/socket.h>

namespace platform {

void EnlargeReceiveBuffer(int socket, int bytes)
{
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

} // namespace platform
