#include "platform/snmplib/PortLosses.h"

#include "platform/core/ReceiveBuffer.h"

#include <fcntl.h>

#include <algorithm>

namespace snmplib {

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kLongest = std::chrono::minutes(1);
constexpr auto kBetweenLines = std::chrono::minutes(1);

int64_t ceilMs(PortLosses::Clock::duration wait)
{
    // Rounded up: a wait that ends early would act early.
    return std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

} // namespace

PortLosses::PortLosses(int socket) : m_socket(socket)
{
    // The system drops a datagram that came damaged only once it is read,
    // or once the socket is waited on while its file blocks: so made, the
    // socket's count rises between reads only for want of room.
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags >= 0)
        ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

void PortLosses::beforeRead(Clock::time_point now)
{
    m_damagedBefore = platform::UdpDamagedDatagrams();
    noteRoomDrops(now);
}

void PortLosses::afterRead(Clock::time_point now)
{
    const uint32_t dropped = platform::DroppedDatagrams(m_socket);
    // Unsigned: a count that wrapped still gives the difference.
    uint64_t lost = uint32_t(dropped - m_dropped);
    if (!lost)
        return;
    m_dropped = dropped;
    // Within the read the port's count takes in the damaged datagrams the
    // read met, and the system keeps no cause per socket: the damaged
    // datagrams it counted meanwhile, at any port, are taken off. Exact
    // unless a damaged datagram came elsewhere while the port ran out of
    // room during this read: the lesser of the two is then missing.
    const std::optional<uint64_t> damagedAfter = platform::UdpDamagedDatagrams();
    if (m_damagedBefore && damagedAfter && *damagedAfter >= *m_damagedBefore)
        lost -= std::min(lost, *damagedAfter - *m_damagedBefore);
    add(lost, now);
}

int PortLosses::waitMs(Clock::time_point now) const
{
    if (!m_firstUntold)
        return -1;
    auto due = std::min<Clock::time_point>(now + kQuiet, *m_firstUntold + kLongest);
    if (m_lastSaid)
        due = std::max<Clock::time_point>(due, *m_lastSaid + kBetweenLines);
    return int(ceilMs(due - now));
}

void PortLosses::tell(const Report &report, Clock::time_point now)
{
    noteRoomDrops(now);
    const uint64_t lost = m_untold;
    m_untold = 0;
    m_firstUntold.reset();
    if (lost && report) {
        report(lost);
        m_lastSaid = now;
    }
}

void PortLosses::noteRoomDrops(Clock::time_point now)
{
    // Outside a read the port's count rises only as datagrams come that it
    // has no room for.
    const uint32_t dropped = platform::DroppedDatagrams(m_socket);
    add(uint32_t(dropped - m_dropped), now);
    m_dropped = dropped;
}

void PortLosses::add(uint64_t lost, Clock::time_point now)
{
    if (!lost)
        return;
    m_untold += lost;
    if (!m_firstUntold)
        m_firstUntold = now;
}

} // namespace snmplib
