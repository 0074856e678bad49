#include "engine/TrapEventQueue.h"

#include "engine/StatusDerivation.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>
#include <iterator>

TrapEventQueue &TrapEventQueue::instance()
{
    static TrapEventQueue queue;
    return queue;
}

bool TrapEventQueue::add(std::span<const TrapSet> events)
{
    if (events.empty())
        return false;
    std::lock_guard lock(m_mutex);
    m_events.insert(m_events.end(), events.begin(), events.end());
    return !std::exchange(m_wakePending, true);
}

std::vector<TrapSet> TrapEventQueue::take(size_t most)
{
    std::lock_guard lock(m_mutex);
    const size_t count = std::min(most, m_events.size());
    std::vector<TrapSet> taken(std::make_move_iterator(m_events.begin()),
                               std::make_move_iterator(m_events.begin() + std::ptrdiff_t(count)));
    m_events.erase(m_events.begin(), m_events.begin() + std::ptrdiff_t(count));
    if (m_events.empty())
        m_wakePending = false;
    return taken;
}

void TrapEventQueue::clear()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
    m_wakePending = false;
}

size_t TrapEventQueue::size() const
{
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

namespace {

// Trap events handled with one lookup of their devices and one roll-up.
constexpr size_t kTrapEventSlice = 512;

} // namespace

bool HandleTrapEvents(OrbaMap *document, StatusChangeListener &listener,
                      const std::function<void(std::span<const TrapSet>)> &shown, int64_t turnMs)
{
    TrapEventQueue &queue = TrapEventQueue::instance();
    QElapsedTimer turn;
    turn.start();
    std::vector<TrapSet> events;
    do {
        events = queue.take(kTrapEventSlice);
        if (events.empty())
            return false;
        if (document) {
            std::vector<QString> addresses;
            addresses.reserve(events.size());
            for (const TrapSet &event : events)
                addresses.push_back(event.m_strIP);
            OnDeviceStatusesChanged(*document, addresses, kEventKindFromTrapLog, listener);
        }
        shown(events);
        // A slice short of full emptied the queue: the next add wakes the
        // frame. Taking what trickles in meanwhile would cost a walk of the
        // map for every few events.
    } while (events.size() == kTrapEventSlice && turn.elapsed() < turnMs);
    // A full slice may have left some behind.
    return events.size() == kTrapEventSlice;
}
