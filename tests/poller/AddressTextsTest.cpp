/*
 * Tests a text store whose put returns one lasting pointer per distinct text. Pointers from early
 * puts stay readable after thousands of later ones. Putting the same text again returns the same
 * pointer. The stored bytes match platform::toAnsi.
 */
#include "engine/AddressTexts.h"
#include "platform/core/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AddressTextsTest, AnEarlyPostStillNamesItsDeviceAfterManyLaterOnes)
{
    AddressTexts texts;
    const WPARAM first = texts.put(QStringLiteral("10.0.0.1"));
    std::vector<WPARAM> later;
    for (int i = 0; i < 5000; ++i)
        later.push_back(texts.put(QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 2)));
    EXPECT_STREQ(reinterpret_cast<const char *>(first), "10.0.0.1");
    EXPECT_STREQ(reinterpret_cast<const char *>(later[0]), "10.0.0.2");
    // A device posting again reuses its text: memory follows the devices, not the posts.
    EXPECT_EQ(texts.put(QStringLiteral("10.0.0.1")), first);
}

TEST(AddressTextsTest, TextIsEightBit)
{
    AddressTexts texts;
    const char *named = reinterpret_cast<const char *>(texts.put(QStringLiteral("gerät")));
    EXPECT_EQ(QByteArray(named), platform::toAnsi(QStringLiteral("gerät")));
}
