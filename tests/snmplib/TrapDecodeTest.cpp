/*
 * Decodes hand-built datagrams with decodeTrap and checks the text it returns. That text is the
 * trap OID followed by each value after a caret, or an empty string when the input is not a
 * readable trap. The tests cover SNMPv2c and SNMPv1 traps, every value type, NUL and caret
 * characters inside text, non-trap PDUs, cut datagrams and flipped bits.
 */
#include "TrapBytes.h"

#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/TrapDecoder.h"

#include <gtest/gtest.h>

using namespace trapbytes;

namespace {

std::string decode(Bytes datagram)
{
    // Every decode first makes sure net-snmp is set up, so no test relies on another having done
    // it.
    snmplib::ensureNetSnmp();
    return snmplib::decodeTrap(datagram.data(), datagram.size());
}

const std::string kUpsTrap = "1.3.6.1.2.1.33.2.0.3";
const std::string kAlarmId = "1.3.6.1.2.1.33.1.6.2.1.1.7";
const std::string kAlarmDescr = "1.3.6.1.2.1.33.1.6.2.1.2.7";

} // namespace

TEST(TrapDecode, SnmpV2cTrapGivesItsOidAndValues)
{
    const Bytes trap = v2cTrap("public", kUpsTrap,
                               {varbind(kAlarmId, integer(7)),
                                varbind(kAlarmDescr, oid("1.3.6.1.2.1.33.1.6.3.2"))});
    // Neither sysUpTime nor snmpTrapOID appears as a field: the trap OID leads the text and only
    // the later variables follow it.
    EXPECT_EQ(decode(trap), "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2");
}

TEST(TrapDecode, ValuesOfEveryTypeAsText)
{
    const Bytes trap = v2cTrap(
        "c", "1.3.6.1.4.1.37662.1.2.2.1.2.0.35",
        {varbind("1.3.6.1.4.1.1.1", integer(-5)), varbind("1.3.6.1.4.1.1.2", integer(0xFFFFFFFF, 0x41)),
         varbind("1.3.6.1.4.1.1.3", integer(3000000000, 0x42)),
         varbind("1.3.6.1.4.1.1.4", integer(123, 0x43)),
         varbind("1.3.6.1.4.1.1.5", octets("Input^fail")),
         varbind("1.3.6.1.4.1.1.6", tlv(0x40, {192, 168, 1, 20})),
         varbind("1.3.6.1.4.1.1.7", tlv(0x05, {})), varbind("1.3.6.1.4.1.1.8", octets(""))});
    // Signed integers, Counter32, Gauge32 and TimeTicks print as decimal and IpAddress as dotted
    // text. NULL and an empty string give empty fields, and a caret inside a text becomes a space.
    EXPECT_EQ(decode(trap),
              "1.3.6.1.4.1.37662.1.2.2.1.2.0.35^-5^4294967295^3000000000^123^Input fail^192.168.1.20^^")
        << "a device's \"^\" adds no field";
}

TEST(TrapDecode, TextStopsAtItsFirstNul)
{
    const Bytes trap = v2cTrap("public", kUpsTrap, {varbind(kAlarmId, octets(std::string("ab\0cd", 5)))});
    EXPECT_EQ(decode(trap), "1.3.6.1.2.1.33.2.0.3^ab");
}

TEST(TrapDecode, SnmpV1TrapsAreNamedAsSnmpV2Names)
{
    EXPECT_EQ(decode(v1Trap("public", "1.3.6.1.4.1.37662.1.2.2.1.2", 6, 12,
                            {varbind("1.3.6.1.4.1.37662.1.2.2.1.2.1", octets("Input fail"))})),
              "1.3.6.1.4.1.37662.1.2.2.1.2.0.12^Input fail");
    EXPECT_EQ(decode(v1Trap("public", "1.3.6.1.2.1.33.2", 6, 3,
                            {varbind(kAlarmId, integer(7)),
                             varbind(kAlarmDescr, oid("1.3.6.1.2.1.33.1.6.3.2"))})),
              "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2");
    // Generic number 6 gives the enterprise followed by .0 and the specific number. Generic 0
    // gives a fixed OID whatever the enterprise is, and generic 7 gives no text.
    EXPECT_EQ(decode(v1Trap("public", "1.3.6.1.4.1.8072", 0, 0, {})), "1.3.6.1.6.3.1.1.5.1");
    EXPECT_EQ(decode(v1Trap("public", "1.3.6.1.4.1.8072", 7, 0, {})), "");
}

TEST(TrapDecode, WhatIsNoTrapGivesNothing)
{
    // A GET, an SNMPv2c trap without snmpTrapOID, an unknown version.
    EXPECT_EQ(decode(v2cTrap("public", kUpsTrap, {}, 0xA0)), "");
    const Bytes noTrapOid = tlv(0x30, cat({integer(1), octets("public"),
                                           tlv(0xA7, cat({integer(1), integer(0), integer(0),
                                                          tlv(0x30, varbind(kAlarmId, integer(7)))}))}));
    EXPECT_EQ(decode(noTrapOid), "");
    Bytes version5 = v2cTrap("public", kUpsTrap, {});
    // The message is under 128 bytes, so its header takes two bytes and byte 4 is the version
    // integer's value byte, here set to 5.
    version5[4] = 5;
    EXPECT_EQ(decode(version5), "");
    EXPECT_EQ(decode({}), "");
    // A four-byte length of FFFFFFFF with no content behind it must give nothing.
    EXPECT_EQ(decode({0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}), "");
}

TEST(TrapDecode, EveryCutOrBitFlipOfATrapIsSafe)
{
    const Bytes trap = v2cTrap("public", kUpsTrap,
                               {varbind(kAlarmId, integer(7)), varbind(kAlarmDescr, octets("x"))});
    // Every strict prefix of a valid trap, the empty one included, must decode to nothing.
    for (size_t length = 0; length < trap.size(); ++length)
        EXPECT_EQ(decode(Bytes(trap.begin(), trap.begin() + length)), "") << length;
    for (size_t at = 0; at < trap.size(); ++at) {
        // Each byte in turn has its low bit, its high bit or all its bits flipped.
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes changed = trap;
            changed[at] ^= flip;
            decode(changed); // any text or none, but no crash
        }
    }
}
