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
    // started are lost all the same.
    explicit PortLosses(int socket);

    // After a read from the port: takes note of losses since the last one.
    void noteRead(Clock::time_point now);
    // How long the reader may wait for the port before the losses noted are
    // due: -1 while none are, 0 once they are.
    int waitMs(Clock::time_point now) const;
    // Gives `report` the losses not yet said, if any.
    void tell(const Report &report, Clock::time_point now);

private:
    int m_socket;
    uint32_t m_told = 0;
    // What the system dropped for other causes than room when m_told was read.
    std::optional<uint64_t> m_otherDrops;
    std::optional<Clock::time_point> m_firstUntold;
    std::optional<Clock::time_point> m_lastSaid;
};

} // namespace snmplib
