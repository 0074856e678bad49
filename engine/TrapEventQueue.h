#pragma once
// The trap events on their way from the receiver to the main frame. The
// receiver adds each batch it has logged and wakes the frame with one
// WM_TRAP_EVENTS only when no wake is pending; the frame takes what waits a
// slice at a time, in the order added. A storm thus costs the frame one
// message per slice instead of two per trap, and the frame's backlog is
// counted in events.
#include "engine/TrapSet.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

class TrapEventQueue
{
public:
    // The one queue of the program.
    static TrapEventQueue &instance();

    // True when the caller must wake the frame: no wake was pending.
    bool add(std::span<const TrapSet> events);
    // At most `most` of the oldest events. When it leaves none behind, the
    // next add asks for a wake again; otherwise the taker owes one.
    std::vector<TrapSet> take(size_t most);
    // Forgets every event and any pending wake (the frame cannot be woken).
    void clear();
    size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::deque<TrapSet> m_events;
    bool m_wakePending = false;
};

class OrbaMap;
class StatusChangeListener;

// The frame's side: takes the waiting events a slice at a time until a
// slice empties the queue or `turnMs` has passed; what is added meanwhile
// waits for its own wake. Each slice's events become device statuses
// of event kind 0 on `document` (none: they are dropped) told to
// `listener`, then go to `shown` in their order. True when events are left:
// the caller owes the frame a wake.
bool HandleTrapEvents(OrbaMap *document, StatusChangeListener &listener,
                      const std::function<void(std::span<const TrapSet>)> &shown, int64_t turnMs);
