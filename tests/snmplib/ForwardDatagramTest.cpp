/*
 * Checks the datagram buildForwardDatagram makes from a sender address and a trap text: where each
 * part of it lies, and which text lengths it accepts.
 */
#include "platform/snmplib/ForwardDatagram.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

using namespace snmplib;

TEST(ForwardDatagram, AddressAtTwelveAndTextFromTwentyEndedByNul)
{
    in_addr sender{};
    inet_pton(AF_INET, "192.168.1.20", &sender);
    ForwardDatagram d;
    ASSERT_TRUE(buildForwardDatagram(sender, "1.3.6.1.2.1.33.2.0.1", d));
    // 20 header bytes, then the 20 characters of the text and its NUL.
    ASSERT_EQ(d.size, 20u + 20u + 1u);
    for (size_t i : {0, 5, 11, 16, 19})
        EXPECT_EQ(d.bytes[i], 0) << i;
    EXPECT_EQ(d.bytes[12], 192);
    EXPECT_EQ(d.bytes[13], 168);
    EXPECT_EQ(d.bytes[14], 1);
    EXPECT_EQ(d.bytes[15], 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(d.bytes + 20)), "1.3.6.1.2.1.33.2.0.1");
}

TEST(ForwardDatagram, TheWholeDatagramFitsTheReceiversWindow)
{
    ForwardDatagram d;
    // 298 text bytes plus the 20-byte header and a NUL make 319, the largest size accepted. A text
    // of 299 bytes is refused, and so are an empty text and a text holding a NUL.
    EXPECT_TRUE(buildForwardDatagram({}, std::string(298, 'a'), d));
    EXPECT_EQ(d.size, 319u);
    EXPECT_EQ(d.bytes[318], 0);
    EXPECT_FALSE(buildForwardDatagram({}, std::string(299, 'a'), d));
    EXPECT_FALSE(buildForwardDatagram({}, "", d));
    EXPECT_FALSE(buildForwardDatagram({}, std::string("a\0b", 3), d));
}
