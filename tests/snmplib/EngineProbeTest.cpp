/*
 * Builds SNMPv3-shaped messages from TLV pieces and checks that engineOfMessage returns the engine
 * ID, boots and time only for a well-formed one. It must return nothing for an empty or 33-byte
 * engine ID, negative boots, a version other than 3, an empty sequence, no bytes, or any
 * truncation.
 */
#include "TrapBytes.h"

#include "platform/snmplib/EngineProbe.h"

#include <gtest/gtest.h>

using namespace trapbytes;
using snmplib::engineOfMessage;

namespace {

// The header, the security parameters (wrapped as an octet string) and the scoped PDU go into one
// sequence. Only engineId, boots, time and version vary between calls.
Bytes report(const std::string &engineId, int64_t boots, int64_t time, int64_t version = 3)
{
    const Bytes header = tlv(0x30, cat({integer(1), integer(65507), octets("\x00"), integer(3)}));
    const Bytes parameters = tlv(0x30, cat({octets(engineId), integer(boots), integer(time), octets(""),
                                            octets(""), octets("")}));
    const Bytes scoped = tlv(0x30, cat({octets(engineId), octets(""),
                                        tlv(0xA8, cat({integer(1), integer(0), integer(0), tlv(0x30, {})}))}));
    return tlv(0x30, cat({integer(version), header, tlv(0x04, parameters), scoped}));
}

} // namespace

TEST(EngineProbe, AReportNamesTheEngineItsBootsAndTime)
{
    const Bytes r = report("\x80\x00\x1f\x88\x04velmora", 7, 3000000000);
    const auto engine = engineOfMessage(r.data(), r.size());
    ASSERT_TRUE(engine);
    EXPECT_EQ(std::string(engine->engineId.begin(), engine->engineId.end()), "\x80\x00\x1f\x88\x04velmora");
    EXPECT_EQ(engine->boots, 7u);
    // 3000000000 exceeds the signed 32-bit maximum of 2147483647, so time must be read as
    // unsigned.
    EXPECT_EQ(engine->time, 3000000000u);
}

TEST(EngineProbe, WhatNamesNoEngineGivesNone)
{
    for (const Bytes &r : {report("", 1, 1), report(std::string(33, 'e'), 1, 1), report("e", -1, 1),
                           report("e", 1, 1, 1), Bytes{0x30, 0x00}, Bytes{}}) {
        EXPECT_FALSE(engineOfMessage(r.data(), r.size()));
    }
    const Bytes good = report("engine", 1, 2);
    // Every proper prefix of a valid report, from zero bytes up, must yield no engine.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(engineOfMessage(good.data(), length)) << length;
}
