#include "platform/core/ReceiveBuffer.h"

#include <linux/sock_diag.h>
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

uint32_t DroppedDatagrams(int socket)
{
    // Read at any time, unlike the count SO_RXQ_OVFL hands out with each
    // datagram, which tells of a loss only once a later datagram comes.
    uint32_t memory[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof memory;
    if (::getsockopt(socket, SOL_SOCKET, SO_MEMINFO, memory, &size) != 0 || size <= SK_MEMINFO_DROPS * sizeof *memory)
        return 0;
    return memory[SK_MEMINFO_DROPS];
}

} // namespace platform
