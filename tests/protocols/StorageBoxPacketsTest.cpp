// The storage boxes' fixed-layout packets.
#include "engine/StorageBoxInfo.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Copies in host byte order, which is how ReadReply's numeric fields are expected. Only the
// address at 200 is put in network order.
void put32(std::vector<uint8_t> &p, size_t at, uint32_t v) { std::memcpy(&p[at], &v, 4); }

// A reply as a box sends it: header, then the fields at their offsets.
std::vector<uint8_t> reply(size_t size, uint32_t productId, int16_t result = 0)
{
    std::vector<uint8_t> p(size, 0);
    std::memcpy(p.data(), "MORVANTA", 8);
    p[9] = 0x01;
    put32(p, 20, 37);
    std::memcpy(&p[30], &result, 2);
    put32(p, 40, productId);
    put32(p, 52, 1);
    p[56] = 2;
    p[58] = 13;
    // Bytes 112 to 129 hold 0xA0 to 0xB1 in turn, so each byte read back shows its offset.
    // mac[1][0] being 0xA6 means the second MAC starts at 118.
    for (int k = 0; k < 18; ++k)
        p[112 + k] = uint8_t(0xA0 + k);
    put32(p, 132, 4);
    put32(p, 152, 3);
    // Stored in network order. The record gets it back in host order as 0xC0A80114.
    const uint32_t a = htonl(0xC0A80114);
    std::memcpy(&p[200], &a, 4);
    std::memcpy(&p[236], "Box-One", 7);
    // The last 64 bytes, offsets 284 to 347, exist only in a full 348-byte reply.
    if (size > 284)
        std::memset(&p[284], 'F', 64);
    return p;
}

TEST(StorageBoxPackets, ReplyConvertsIntoTheRecord)
{
    NAS_REC_IPV4_SVR_INFO record{};
    int result = 0;
    // A full 348-byte reply with product id 5 and result 7.
    std::vector<uint8_t> r = reply(348, 5, 7);
    ASSERT_TRUE(CRemoteNasInfo::ReadReply(r.data(), r.size(), record, result));
    EXPECT_EQ(result, 7);
    EXPECT_STREQ(record.name, "Box-One");
    EXPECT_EQ(record.interfaceAddress[0], 0xC0A80114u);
    EXPECT_EQ(record.mac[1][0], 0xA6);
    EXPECT_EQ(record.firmwareMajor, 2);
    EXPECT_EQ(record.firmwareMinor, 13);
    EXPECT_EQ(record.status, 3u);
    EXPECT_EQ(record.flags, 5u);              // bit 0 from the flag source
    EXPECT_EQ(record.productId, 2u);          // 348 bytes and not 3
    // 'F' at index 62 shows that 63 of the 64 final bytes are copied.
    EXPECT_EQ(record.finalText[62], 'F');
    EXPECT_EQ(record.finalText[63], 0);       // never written

    // Product id rule, short replies, negative flag source.
    r = reply(348, 3);
    ASSERT_TRUE(CRemoteNasInfo::ReadReply(r.data(), r.size(), record, result));
    EXPECT_EQ(record.productId, 3u);
    r = reply(284, 5);
    // A flag source of all ones is negative as a signed value, so bit 0 is left out and flags drop
    // from 5 to 4.
    put32(r, 52, 0xFFFFFFFF);
    // Filled beforehand, so the check below shows that a 284-byte reply empties the final text
    // instead of leaving old bytes.
    std::memset(record.finalText, 'x', sizeof record.finalText);
    ASSERT_TRUE(CRemoteNasInfo::ReadReply(r.data(), r.size(), record, result));
    EXPECT_EQ(record.productId, 5u);
    EXPECT_EQ(record.flags, 4u);
    EXPECT_EQ(record.finalText[0], 0);
}

TEST(StorageBoxPackets, RefusedRepliesLeaveTheRecordAlone)
{
    std::vector<std::vector<uint8_t>> refused(3, reply(348, 1));
    put32(refused[0], 20, 36);     // a request echoed back
    refused[1][0] = 'X';           // signature
    refused[2][8] = 0x01;          // version 0x0101
    for (auto &r : refused) {
        NAS_REC_IPV4_SVR_INFO record{};
        // 99 is a marker that no refused reply may overwrite.
        record.status = 99;
        int result = 0;
        EXPECT_FALSE(CRemoteNasInfo::ReadReply(r.data(), r.size(), record, result));
        EXPECT_EQ(record.status, 99u);
    }
}

TEST(StorageBoxPackets, RequestAndAcknowledgementBytes)
{
    uint8_t request[kNasRequestSize];
    CRemoteNasInfo::PrepareFindPacket(request);
    EXPECT_EQ(std::memcmp(request, "MORVANTA\x00\x01\x00\x00", 12), 0);
    EXPECT_EQ(std::memcmp(request + 16, "\x00\x00\x01\x00\x24\x00\x00\x00\x01\x00\x01\x00\x00\x00\x00\x00", 16), 0);
    EXPECT_EQ(std::memcmp(request + 32, "\x00\x00\x00\x00\x1c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16), 0);
    // The request carries at most the first 16 bytes of the host name, zero-padded, at offset 48.
    char host[128] = {};
    gethostname(host, sizeof host - 1);
    char expected[16] = {};
    std::memcpy(expected, host, strnlen(host, 16));
    EXPECT_EQ(std::memcmp(request + 48, expected, 16), 0);
    const uint32_t address = htonl(CRemoteNasInfo::GetHostIP());
    EXPECT_EQ(std::memcmp(request + 64, &address, 4), 0);
    // Bytes 12 to 15 hold the send time in host order. The unsigned difference also fails if the
    // stamp were ahead of now.
    const uint32_t now = uint32_t(time(nullptr));
    uint32_t stamp;
    std::memcpy(&stamp, request + 12, 4);
    EXPECT_LE(now - stamp, 2u);

    uint8_t ack[kNasAckSize];
    CRemoteNasInfo::PrepareAckPacket(ack);
    EXPECT_EQ(std::memcmp(ack + 16, "\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x01\x00\x00\x00\x00\x00", 16), 0);
}

} // namespace
