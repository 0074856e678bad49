#pragma once
// Address texts handed to the main frame with WM_DEVICE_STATUS. The frame
// reads a slot when it handles the message; the slot is written again only
// after every other slot has been, so it outlives the message.
#include "platform/core/WinTypes.h"

#include <QString>
#include <array>
#include <cstddef>

class AddressRing
{
public:
    static constexpr size_t kSlots = 50;
    // Room for any IPv6 text with a zone.
    static constexpr size_t kSlotSize = 64;

    // Writes the address as 8-bit text (cut to the slot, NUL-terminated)
    // into the current slot, moves on and returns the slot's address as the
    // message's wParam.
    WPARAM put(const QString &address);
    size_t nextIndex() const { return m_index; }
    const char *slot(size_t index) const { return m_slots[index].data(); }

private:
    std::array<std::array<char, kSlotSize>, kSlots> m_slots{};
    size_t m_index = 0;
};
