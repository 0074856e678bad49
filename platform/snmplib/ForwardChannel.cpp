#include "platform/snmplib/ForwardChannel.h"

#include "platform/core/ReceiveBuffer.h"

#include <fcntl.h>
#include <sys/socket.h>

namespace snmplib {

namespace {

// What a storm may leave queued while the receiver is busy; the listener
// waits for room beyond it, and the trap port's own buffer holds the rest.
constexpr int kQueuedBytes = 16 * 1024 * 1024;

struct Channel
{
    int sender = -1;
    int receiver = -1;

    Channel()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        sender = ends[0];
        receiver = ends[1];
        // A datagram counts against its sender's buffer until it is read.
        platform::EnlargeSendBuffer(sender, kQueuedBytes);
    }
};

const Channel &channel()
{
    static const Channel made;
    return made;
}

} // namespace

int forwardChannelSender()
{
    return channel().sender;
}

int openForwardChannelReceiver()
{
    const int receiver = channel().receiver;
    return receiver < 0 ? -1 : ::fcntl(receiver, F_DUPFD_CLOEXEC, 0);
}

} // namespace snmplib
