#include "platform/snmplib/PortLosses.h"

#include "platform/core/ReceiveBuffer.h"

#include <algorithm>

namespace snmplib {

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kLongest = std::chrono::minutes(1);

} // namespace

void PortLosses::noteRead(Clock::time_point now)
{
    if (!m_firstUntold && platform::DroppedDatagrams(m_socket) != m_told)
        m_firstUntold = now;
}

int PortLosses::waitMs(Clock::time_point now) const
{
    if (!m_firstUntold)
        return -1;
    const auto left = std::min<Clock::duration>(kQuiet, *m_firstUntold + kLongest - now);
    return int(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
}

void PortLosses::tell(const Report &report)
{
    m_firstUntold.reset();
    const uint32_t dropped = platform::DroppedDatagrams(m_socket);
    // Unsigned: a count that wrapped still gives the difference.
    const uint32_t lost = dropped - m_told;
    m_told = dropped;
    if (lost && report)
        report(lost);
}

} // namespace snmplib
