#pragma once
// The traps the system drops at a trap port while its reader cannot keep up
// with them, said once a storm is over rather than once a trap: when the
// port has been quiet for a second, or a minute after the first loss while
// traps keep coming; and never sooner than a minute after the last time
// they were said, so that storms that keep coming are said once a minute,
// with their sum.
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
    // started are lost all the same. No one may have read the socket yet.
    PortLosses(int socket, Clock::time_point now);

    // Before a read from the port.
    void beforeRead(Clock::time_point now);
    // After a read from the port: takes note of losses since the last one.
    void noteRead(Clock::time_point now);
    // How long the reader may wait for the port before it calls tend(); 0
    // once it must.
    int waitMs(Clock::time_point now) const;
    // Once the wait is over: gives `report` the losses due, or looks at the
    // counts again.
    void tend(const Report &report, Clock::time_point now);
    // Gives `report` the losses not yet said, if any.
    void tell(const Report &report, Clock::time_point now);

private:
    void look(Clock::time_point now);

    int m_socket;
    uint32_t m_told = 0;
    // What the system had dropped for want of room at any socket when it
    // was last looked at, before the port's own count was seen at m_told.
    std::optional<uint64_t> m_roomDrops;
    Clock::time_point m_lookedAt;
    std::optional<Clock::time_point> m_firstUntold;
    std::optional<Clock::time_point> m_lastSaid;
};

} // namespace snmplib
