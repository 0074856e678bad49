#include "platform/snmplib/PortLosses.h"

#include "platform/core/ReceiveBuffer.h"

#include <algorithm>

namespace snmplib {

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kLongest = std::chrono::minutes(1);
constexpr auto kBetweenLines = std::chrono::minutes(1);
constexpr auto kBetweenLooks = std::chrono::seconds(1);

int64_t ceilMs(PortLosses::Clock::duration wait)
{
    // Rounded up: a wait that ends early would act early.
    return std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

} // namespace

PortLosses::PortLosses(int socket, Clock::time_point now) : m_socket(socket), m_lookedAt(now)
{
    // A damaged datagram is dropped only as its socket is read or waited
    // on: what the port has dropped before, it had no room for.
    m_roomDrops = platform::UdpDropsForRoom();
    const uint32_t dropped = platform::DroppedDatagrams(m_socket);
    if (m_roomDrops)
        *m_roomDrops -= std::min<uint64_t>(*m_roomDrops, dropped);
}

void PortLosses::beforeRead(Clock::time_point now)
{
    if (!m_firstUntold && now - m_lookedAt >= kBetweenLooks)
        look(now);
}

void PortLosses::noteRead(Clock::time_point now)
{
    if (!m_firstUntold && platform::DroppedDatagrams(m_socket) != m_told)
        m_firstUntold = now;
}

int PortLosses::waitMs(Clock::time_point now) const
{
    if (!m_firstUntold)
        return int(ceilMs(m_lookedAt + kBetweenLooks - now));
    auto due = std::min<Clock::time_point>(now + kQuiet, *m_firstUntold + kLongest);
    if (m_lastSaid)
        due = std::max<Clock::time_point>(due, *m_lastSaid + kBetweenLines);
    return int(ceilMs(due - now));
}

void PortLosses::tend(const Report &report, Clock::time_point now)
{
    if (m_firstUntold)
        tell(report, now);
    else
        look(now);
}

void PortLosses::look(Clock::time_point now)
{
    // The system's count first: a loss at the port after it shows below.
    const std::optional<uint64_t> roomDrops = platform::UdpDropsForRoom();
    if (platform::DroppedDatagrams(m_socket) != m_told) {
        m_firstUntold = now;
        return;
    }
    m_roomDrops = roomDrops;
    m_lookedAt = now;
}

void PortLosses::tell(const Report &report, Clock::time_point now)
{
    m_firstUntold.reset();
    // The system's count on both sides of the port's: a loss between the
    // reads is in what it rose by either way.
    const std::optional<uint64_t> roomDrops = platform::UdpDropsForRoom();
    const uint32_t dropped = platform::DroppedDatagrams(m_socket);
    const std::optional<uint64_t> roomDropsAfter = platform::UdpDropsForRoom();
    // Unsigned: a count that wrapped still gives the difference.
    uint64_t lost = uint32_t(dropped - m_told);
    // The port's count takes in the damaged datagrams that came to it,
    // which are no traps, and the system keeps no cause per socket; its
    // count of drops for want of room takes in every socket's. Each holds
    // all the traps lost here, so the lesser is told: exact unless, between
    // the last look (once a second while nothing is untold) and now, the
    // port took damaged datagrams while another socket ran out of room.
    // Whatever else the system drops takes nothing off it.
    if (m_roomDrops && roomDropsAfter && *roomDropsAfter >= *m_roomDrops)
        lost = std::min(lost, *roomDropsAfter - *m_roomDrops);
    m_told = dropped;
    m_roomDrops = roomDrops;
    m_lookedAt = now;
    if (lost && report) {
        report(lost);
        m_lastSaid = now;
    }
}

} // namespace snmplib
