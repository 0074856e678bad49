/*
 * Tests a ring of text slots whose put converts an address to eight-bit text and returns that
 * slot's own address as a WPARAM. Puts fill the slots in turn, and the index wraps to 0 after 50
 * puts. The 51st put overwrites slot 0 while the other slots keep their text. Text longer than a
 * slot is cut to kSlotSize - 1 bytes and zero-terminated.
 */
#include "engine/AddressRing.h"
#include "platform/core/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(AddressRingTest, SlotsAreUsedInTurnAndThe51stPostReusesTheFirst)
{
    AddressRing ring;
    std::vector<WPARAM> posted;
    for (int i = 0; i < 50; ++i)
        posted.push_back(ring.put(QStringLiteral("10.0.0.%1").arg(i)));
    // After exactly 50 puts the next index is back at 0, which shows that the ring holds 50 slots.
    EXPECT_EQ(ring.nextIndex(), 0u);
    for (int i = 0; i < 50; ++i) {
        // The WPARAM is the slot itself, not a copy. A receiver reads whatever that slot holds at
        // the moment it reads.
        EXPECT_EQ(posted[i], reinterpret_cast<WPARAM>(ring.slot(i)));
        EXPECT_STREQ(reinterpret_cast<const char *>(posted[i]), QStringLiteral("10.0.0.%1").arg(i).toLatin1().constData());
    }
    // The 51st post takes slot 0 again; slot 1 still holds its text.
    EXPECT_EQ(ring.put(QStringLiteral("fd00::2")), posted[0]);
    EXPECT_STREQ(ring.slot(0), "fd00::2");
    EXPECT_STREQ(ring.slot(1), "10.0.0.1");
    EXPECT_EQ(ring.nextIndex(), 1u);
}

TEST(AddressRingTest, TextIsEightBitAndCutToItsSlot)
{
    AddressRing ring;
    // A shorter text over a longer one leaves nothing of the old behind.
    for (int i = 0; i < 50; ++i)
        ring.put(QStringLiteral("fe80::1234:5678:9abc:def0%eth0"));
    // After 50 long texts the ring has wrapped, so this put lands in slot 0 over the longest text.
    ring.put(QStringLiteral("127.0.0.2"));
    EXPECT_STREQ(ring.slot(0), "127.0.0.2");

    const QString longText(200, u'a');
    const char *slot = reinterpret_cast<const char *>(ring.put(longText));
    // The 200 characters are cut so that the text and its terminating zero fill the slot.
    EXPECT_EQ(std::strlen(slot), AddressRing::kSlotSize - 1);

    const char *named = reinterpret_cast<const char *>(ring.put(QStringLiteral("gerät")));
    EXPECT_EQ(QByteArray(named), platform::toAnsi(QStringLiteral("gerät")));
}
