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

// A socket's receive queue as the system counts it.
struct ReceiveQueue
{
    // The datagrams the system has dropped at the socket since it was made:
    // for want of room or refused, as they come; and those that came
    // damaged, as they are read, or as the socket is waited on unless its
    // file is non-blocking. The count wraps.
    uint32_t dropped = 0;
    // The memory its datagrams are charged with (what was read may be given
    // back only some reads later), and the most they may be.
    uint32_t charged = 0;
    uint32_t limit = 0;

    // Whether a datagram may have found no room since the charge last fell:
    // the system refuses one that would take the charge past the limit.
    bool full() const;
    // Whether it may have been full before the last read gave memory back:
    // the system gives what reads took out back in bulk, a quarter of the
    // limit at once.
    bool fullBeforeAGiveBack() const;
};

// All zero when the system cannot tell.
ReceiveQueue ReceiveQueueOf(int socket);

// The IPv4 UDP datagrams the calling thread's network namespace dropped, at
// any port, for these causes.
struct UdpDrops
{
    uint64_t damaged = 0;   // a wrong checksum
    uint64_t queueFull = 0; // a socket's queue had no room for it
    uint64_t noMemory = 0;  // the host's memory for UDP was spent
    uint64_t any = 0;       // these and every other cause but a closed port
};

// None when the system cannot tell.
std::optional<UdpDrops> UdpDropCounts();

} // namespace platform
