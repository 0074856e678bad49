/*
 * Checks how credentialsFromBlock turns a fixed SnmpV3Block into V3Credentials. The tests cover
 * the block's byte layout, the security levels and protocol numbers it accepts, and the blocks it
 * refuses. The key lengths show each password was turned into a key of the chosen hash.
 */
#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/V3Credentials.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace snmplib;

namespace {

SnmpV3Block block(const char *user, const char *auth, const char *priv, WORD level, WORD authProtocol,
                  WORD privProtocol = 1)
{
    SnmpV3Block b{};
    // Fields left unfilled stay zero from b{}.
    std::strncpy(b.userName, user, sizeof b.userName);
    std::strncpy(b.authPassword, auth, sizeof b.authPassword);
    std::strncpy(b.privPassword, priv, sizeof b.privPassword);
    b.securityLevel = level;
    b.authProtocol = authProtocol;
    b.privProtocol = privProtocol;
    return b;
}

} // namespace

TEST(V3Credentials, BlockLayoutIsFixed)
{
    // These offsets pin the block's layout, so any change to its fields or packing fails here.
    EXPECT_EQ(offsetof(SnmpV3Block, authPassword), 20u);
    EXPECT_EQ(offsetof(SnmpV3Block, privPassword), 52u);
    EXPECT_EQ(offsetof(SnmpV3Block, authProtocol), 86u);
    EXPECT_EQ(offsetof(SnmpV3Block, privProtocol), 88u);
    EXPECT_EQ(offsetof(SnmpV3Block, reserved), 90u);
}

TEST(V3Credentials, LevelsAndProtocolsTheBlockCanName)
{
    ensureNetSnmp();
    // Level 3 is authPriv, level 2 auth only and level 1 neither. Auth protocol 1 is HMAC-MD5 and
    // 2 is HMAC-SHA1; priv protocol 1 is DES and 2 is AES. The Ku key is 16 bytes for MD5 and 20
    // for SHA1.
    auto md5Des = credentialsFromBlock(block("u", "authpass1", "privpass1", 3, 1, 1));
    ASSERT_TRUE(md5Des);
    EXPECT_EQ(md5Des->securityLevel, SNMP_SEC_LEVEL_AUTHPRIV);
    EXPECT_EQ(md5Des->authProtocol, usmHMACMD5AuthProtocol);
    EXPECT_EQ(md5Des->privProtocol, usmDESPrivProtocol);
    EXPECT_EQ(md5Des->authKu.size(), 16u);

    auto shaAes = credentialsFromBlock(block("u", "authpass1", "privpass1", 3, 2, 2));
    ASSERT_TRUE(shaAes);
    EXPECT_EQ(shaAes->authProtocol, usmHMACSHA1AuthProtocol);
    EXPECT_EQ(shaAes->privProtocol, usmAESPrivProtocol);
    EXPECT_EQ(shaAes->privKu.size(), 20u);

    auto authOnly = credentialsFromBlock(block("u", "authpass1", "", 2, 2, 0));
    ASSERT_TRUE(authOnly);
    EXPECT_EQ(authOnly->privProtocol, nullptr);

    auto none = credentialsFromBlock(block("u", "", "", 1, 0, 0));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->securityLevel, SNMP_SEC_LEVEL_NOAUTH);
}

TEST(V3Credentials, UnusableBlocksAreRefused)
{
    ensureNetSnmp();
    struct Case
    {
        const char *why;
        SnmpV3Block b;
    } cases[] = {
        {"no user", block("", "authpass1", "privpass1", 3, 1)},
        {"level 0", block("u", "authpass1", "privpass1", 0, 1)},
        {"level 4", block("u", "authpass1", "privpass1", 4, 1)},
        {"auth protocol 0", block("u", "authpass1", "privpass1", 2, 0)},
        {"auth protocol 3", block("u", "authpass1", "privpass1", 3, 3)},
        {"priv protocol 3", block("u", "authpass1", "privpass1", 3, 1, 3)},
        {"short auth password", block("u", "seven77", "privpass1", 2, 1)},
        {"short priv password", block("u", "authpass1", "seven77", 3, 1)},
    };
    // Refused: an empty user name, a level outside 1 to 3, auth protocol 0 or 3 at a level that
    // needs one, priv protocol 3, and passwords of seven characters.
    for (const Case &c : cases)
        EXPECT_FALSE(credentialsFromBlock(c.b)) << c.why;

    SnmpV3Block unterminated = block("u", "authpass1", "privpass1", 3, 1);
    // A user name that fills its whole field with no terminator is refused. With its last byte
    // zeroed, the longest terminated name is accepted.
    std::memset(unterminated.userName, 'x', sizeof unterminated.userName);
    EXPECT_FALSE(credentialsFromBlock(unterminated));
    SnmpV3Block longest = unterminated;
    longest.userName[19] = 0;
    EXPECT_TRUE(credentialsFromBlock(longest));
}
