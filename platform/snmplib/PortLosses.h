#pragma once
// The traps the system drops at a trap port for want of room while its
// reader cannot keep up with them, said once a storm is over rather than
// once a trap: when the port has been quiet for a second, or a minute after
// the first loss while traps keep coming; and never sooner than a minute
// after the last time they were said, so that storms that keep coming are
// said once a minute, with their sum.
#include "platform/core/ReceiveBuffer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace snmplib {

class PortLosses
{
public:
    using Clock = std::chrono::steady_clock;
    using Report = std::function<void(uint64_t lost)>;

    // Counts from the socket's first datagram: traps lost before its reader
    // started are lost all the same. No one may have read the socket or
    // waited on it yet; from now on its file is non-blocking.
    PortLosses(int socket, Clock::time_point now);

    // Right before and right after each read from the port.
    void beforeRead(Clock::time_point now);
    void afterRead(Clock::time_point now);
    // How long the reader may wait for the port before it calls tell(): -1
    // while nothing is to be told, 0 once it must.
    int waitMs(Clock::time_point now) const;
    // Gives `report` the losses not yet said, if any.
    void tell(const Report &report, Clock::time_point now);

private:
    // The port's count, the system's, and the port's again.
    struct Look
    {
        platform::ReceiveQueue queue;
        std::optional<platform::UdpDrops> system;
        platform::ReceiveQueue after;
    };
    Look look() const;
    // Whether the port's queue was full at either end of a read, or at the
    // end of the time between reads; or may have been, in a read, before it
    // gave memory back.
    enum class Fill { Room, FullBeforeAGiveBack, Full };
    // Adds what the port dropped for want of room since the last look.
    void noteRoomDrops(const Look &at, Fill fill, bool inRead, Clock::time_point now);
    void add(uint64_t lost, Clock::time_point now);

    int m_socket;
    // The counts up to which the losses are known.
    uint32_t m_dropped = 0;
    std::optional<platform::UdpDrops> m_system;
    // What the system counted for want of room at the last look and no drop
    // the port counted before it took in: drops the port counted during the
    // look, whose causes the system may have counted before it.
    uint64_t m_roomAhead = 0;
    bool m_fullBeforeRead = false;
    uint64_t m_untold = 0;
    std::optional<Clock::time_point> m_firstUntold;
    std::optional<Clock::time_point> m_lastSaid;
};

} // namespace snmplib
