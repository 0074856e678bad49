/*
 * Writes each address into the next of fifty fixed slots, wrapping from the last slot back to the
 * first.
 */
#include "engine/AddressRing.h"

#include "platform/core/AnsiCodePage.h"

WPARAM AddressRing::put(const QString &address)
{
    char *slot = m_slots[m_index].data();
    platform::writeAnsiField(slot, kSlotSize, address);
    m_index = (m_index + 1) % kSlots;
    return reinterpret_cast<WPARAM>(slot);
}
