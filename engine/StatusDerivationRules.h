#pragma once
// How the trap-log lines of one address add up to its status: alarms raised
// count with their severity, alarms cleared leave Information, and one-shot
// UPS events lift the result for the period; while the link stands lost only
// a raised alarm above Disconnect outranks it. Lines are applied in file order.
#include "engine/TrapLog.h"

#include <array>
#include <cstdint>

class TrapStatusTally
{
public:
    static constexpr int kSlots = 201;

    // One line of this period whose address is the tally's; lines that do
    // not qualify (message "0", a malformed source or event code, an
    // acknowledged line, a slot outside 0..200) change nothing.
    void apply(const TrapLogLine &line);
    // The status the lines so far give the address.
    uint8_t result() const;
    // The poller's events that left the link or the trap receiver table
    // lost, alone; a tally with none of them has the result 0.
    TrapStatusTally pollerLosses() const;

private:
    enum SlotState : uint8_t { NoEvent = 1, Cleared = 2, Raised = 3 };
    void set(int slot, SlotState state, uint8_t severity);
    void setSeverity(int slot, uint8_t severity);

    std::array<uint8_t, kSlots> m_state = filled(NoEvent);
    std::array<uint8_t, kSlots> m_severity{};
    uint8_t m_result = 0;

    static constexpr std::array<uint8_t, kSlots> filled(uint8_t value)
    {
        std::array<uint8_t, kSlots> a{};
        a.fill(value);
        return a;
    }
};
