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

PortLosses::PortLosses(int socket, Clock::time_point now) : m_socket(socket)
{
    // The system drops a datagram that came damaged only once it is read,
    // or once the socket is waited on while its file blocks: so made, the
    // socket's count rises between reads only as datagrams come.
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags >= 0)
        ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    // The system's counts first: the cause of each drop the port counts
    // after it is counted after it too.
    m_system = platform::UdpDropCounts();
    m_dropped = platform::ReceiveQueueOf(socket).dropped;
    // No one read the socket before: what it dropped came and found no room,
    // short of a refusal, which is then told apart no more.
    add(m_dropped, now);
}

void PortLosses::beforeRead(Clock::time_point now)
{
    const Look at = look();
    m_fullBeforeRead = at.queue.full() || at.after.full();
    noteRoomDrops(at, m_fullBeforeRead ? Fill::Full : Fill::Room, false, now);
}

void PortLosses::afterRead(Clock::time_point now)
{
    // Most reads drop nothing: the system's counts are then read no more
    // than once a read, and the next look goes back to the one before it.
    if (platform::ReceiveQueueOf(m_socket).dropped == m_dropped)
        return;
    const Look at = look();
    Fill fill = Fill::Room;
    if (m_fullBeforeRead || at.queue.full() || at.after.full())
        fill = Fill::Full;
    else if (at.queue.fullBeforeAGiveBack() || at.after.fullBeforeAGiveBack())
        fill = Fill::FullBeforeAGiveBack;
    noteRoomDrops(at, fill, true, now);
}

PortLosses::Look PortLosses::look() const
{
    Look at;
    at.queue = platform::ReceiveQueueOf(m_socket);
    at.system = platform::UdpDropCounts();
    at.after = platform::ReceiveQueueOf(m_socket);
    return at;
}

void PortLosses::noteRoomDrops(const Look &at, Fill fill, bool inRead, Clock::time_point now)
{
    // The system keeps no cause per socket, and the port's count also takes
    // in datagrams refused at the port, and damaged ones met by a read. A
    // drop for want of room is counted by the system as well, at a full
    // queue, or when the host's memory for UDP is spent: the port's drops
    // are taken for such only as far as those counts rose meanwhile. Exact
    // unless the port drops for another cause while another socket's queue
    // is full (this one's too, for a count the queue's full state allows)
    // or the host's memory is spent: the lesser of the two is then added.
    // A queue that may have been full only before a read gave memory back
    // may as well have had room: what the system refused meanwhile,
    // anywhere, for a cause other than room or a checksum is taken off
    // first, and may then hide as many drops. Damaged datagrams are not:
    // many never reach a socket, and they come in storms too. Those that
    // such a read meets, beside another socket's overflow, may be told as
    // lost.
    // Unsigned: a count that wrapped still gives the difference.
    uint64_t rise = uint32_t(at.queue.dropped - m_dropped);
    uint64_t room = m_roomAhead;
    if (at.system && m_system) {
        auto rose = [](uint64_t after, uint64_t before) { return after >= before ? after - before : 0; };
        const uint64_t noMemory = rose(at.system->noMemory, m_system->noMemory);
        const uint64_t queueFull = rose(at.system->queueFull, m_system->queueFull);
        const uint64_t damaged = rose(at.system->damaged, m_system->damaged);
        // At a queue with room, what a read meets damaged is no loss.
        if (inRead && fill == Fill::Room)
            rise -= std::min(rise, damaged);
        if (fill == Fill::FullBeforeAGiveBack)
            rise -= std::min(rise, rose(at.system->any, m_system->any + queueFull + noMemory + damaged));
        room += noMemory;
        if (fill != Fill::Room)
            room += queueFull;
    } else if (fill == Fill::Full) {
        room += rise;
    }
    const uint64_t lost = std::min(rise, room);
    m_roomAhead = std::min<uint64_t>(room - lost, uint32_t(at.after.dropped - at.queue.dropped));
    m_dropped = at.queue.dropped;
    m_system = at.system;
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
    const Look at = look();
    noteRoomDrops(at, at.queue.full() || at.after.full() ? Fill::Full : Fill::Room, false, now);
    const uint64_t lost = m_untold;
    m_untold = 0;
    m_firstUntold.reset();
    if (lost && report) {
        report(lost);
        m_lastSaid = now;
    }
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
