#include "platform/snmplib/PortLosses.h"

#include "platform/core/ReceiveBuffer.h"

#include <algorithm>

namespace snmplib {

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kLongest = std::chrono::minutes(1);
constexpr auto kBetweenLines = std::chrono::minutes(1);

} // namespace

PortLosses::PortLosses(int socket) : m_socket(socket), m_otherDrops(platform::UdpDropsNotForRoom()) {}

void PortLosses::noteRead(Clock::time_point now)
{
    if (!m_firstUntold && platform::DroppedDatagrams(m_socket) != m_told)
        m_firstUntold = now;
}

int PortLosses::waitMs(Clock::time_point now) const
{
    if (!m_firstUntold)
        return -1;
    auto due = std::min<Clock::time_point>(now + kQuiet, *m_firstUntold + kLongest);
    if (m_lastSaid)
        due = std::max<Clock::time_point>(due, *m_lastSaid + kBetweenLines);
    // Rounded up: a wait that ends before the losses are due would tell them early.
    return int(std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
}

void PortLosses::tell(const Report &report, Clock::time_point now)
{
    m_firstUntold.reset();
    const uint32_t dropped = platform::DroppedDatagrams(m_socket);
    const std::optional<uint64_t> otherDrops = platform::UdpDropsNotForRoom();
    // Unsigned: a count that wrapped still gives the difference.
    uint64_t lost = uint32_t(dropped - m_told);
    m_told = dropped;
    // The socket's count takes in datagrams that came damaged, which are no
    // traps. They cannot be told from the rest there, so whatever the system
    // dropped meanwhile for other causes than room is taken off: a count that
    // errs on the side of the traps surely lost.
    if (otherDrops && m_otherDrops && *otherDrops >= *m_otherDrops)
        lost -= std::min(lost, *otherDrops - *m_otherDrops);
    if (otherDrops)
        m_otherDrops = otherDrops;
    if (lost && report) {
        report(lost);
        m_lastSaid = now;
    }
}

} // namespace snmplib
