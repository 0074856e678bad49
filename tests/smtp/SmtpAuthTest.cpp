// The SASL responses and NTLM, against the published vectors.
#include "platform/smtp/Ntlm.h"
#include "platform/smtp/SmtpCrypto.h"
#include "platform/smtp/SmtpSasl.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Widens to UTF-16LE by following each byte with a zero byte. This is only right for 7-bit ASCII
// input.
QByteArray utf16(const char *text)
{
    QByteArray out;
    for (const char *c = text; *c; ++c)
        out += QByteArray(1, *c) + '\0';
    return out;
}

// Little-endian 32-bit read, the byte order of NTLM's integer fields.
uint32_t le32(const QByteArray &data, int at)
{
    return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 | uint32_t(uint8_t(data[at + 2])) << 16
           | uint32_t(uint8_t(data[at + 3])) << 24;
}

// An NTLM security buffer is a 16-bit length, a 16-bit maximum length and a 32-bit offset from the
// message start. The mask keeps only the length, and mid() extracts the bytes the offset points
// at.
QByteArray securityBuffer(const QByteArray &message, int at)
{
    const int length = int(le32(message, at) & 0xFFFF);
    return message.mid(int(le32(message, at + 4)), length);
}

// The expected base64 covers NUL, user, NUL, password in that order.
TEST(SmtpSasl, Plain)
{
    // RFC 4616's example shape: empty authzid.
    EXPECT_EQ(PlainResponse("tim", "tanstaaftanstaaf").toBase64(), QByteArray("AHRpbQB0YW5zdGFhZnRhbnN0YWFm"));
}

TEST(SmtpSasl, CramMd5FromRfc2195)
{
    // The response is the user, a space, and the lowercase hex HMAC-MD5 of the challenge keyed
    // with the password. It is sent base64-encoded.
    const QByteArray response = CramMd5Response("tim", "tanstaaftanstaaf", "<1896.697170952@postoffice.reston.mci.net>");
    EXPECT_EQ(response, QByteArray("tim b913a602c7eda7a495b4e6e7334d3890"));
    EXPECT_EQ(response.toBase64(), QByteArray("dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw"));
}

TEST(SmtpSasl, DigestMd5FromRfc2831)
{
    const QByteArray challenge = "realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\","
                                 "algorithm=md5-sess,charset=utf-8";
    // The fixed cnonce makes the output reproducible. charset is echoed because the challenge
    // carried it. expectedRspAuth is the value the server's later rspauth must match.
    const auto exchange = DigestMd5Respond(challenge, "chris", "secret", "imap/elwood.innosoft.com", "OA6MHXh6VqTrRk");
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->response,
              QByteArray("charset=utf-8,username=\"chris\",realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\","
                         "nc=00000001,cnonce=\"OA6MHXh6VqTrRk\",digest-uri=\"imap/elwood.innosoft.com\","
                         "response=d388dad90d4bbd760a152321f2143af7,qop=auth"));
    EXPECT_EQ(exchange->expectedRspAuth, QByteArray("ea40f60335c427b5527b84dbabcdfffd"));
}

TEST(SmtpSasl, DigestMd5RefusesChallengesItCannotAnswer)
{
    // Each challenge lacks something needed: exactly one nonce, "auth" among the qop options, the
    // md5-sess algorithm, or well-formed directives. Any such gap yields no exchange.
    for (const char *challenge : {
             "realm=\"r\",qop=\"auth\",algorithm=md5-sess",                 // no nonce
             "nonce=\"a\",nonce=\"b\",algorithm=md5-sess",                  // two nonces
             "nonce=\"n\",qop=\"auth-conf\",algorithm=md5-sess",            // no plain auth
             "nonce=\"n\",qop=\"auth\"",                                     // no algorithm
             "nonce=\"n\",algorithm=md5",                                    // another algorithm
             "nonce=\"unterminated,algorithm=md5-sess",                      // broken quoting
             "nonce",                                                        // not a directive
         })
        EXPECT_FALSE(DigestMd5Respond(challenge, "u", "p", "smtp/h", "c")) << challenge;

    // Accepted here: leading spaces, spaces around commas, an empty directive, an escaped quote in
    // the nonce, a qop list, and the algorithm in upper case. The quote in the user name is
    // escaped in the response. With no realm or charset in the challenge, neither appears.
    const auto exchange = DigestMd5Respond("  nonce=\"n\\\"x\" , qop=\"auth,auth-int\",,algorithm=MD5-SESS", "u\"q",
                                           "p", "smtp/h", "c");
    ASSERT_TRUE(exchange);
    EXPECT_TRUE(exchange->response.startsWith("username=\"u\\\"q\",nonce=\"n\\\"x\",nc=00000001"))
        << exchange->response.toStdString();
}

TEST(SmtpCrypto, Md4FromRfc1320)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"message digest", "d9130a8164549fe818874806e1c7014b"},
    };
    for (const auto &[input, digest] : cases) {
        // Md4 returns an empty optional when the digest is unavailable, so the loop stops with
        // that message instead of comparing.
        const auto out = Md4(input);
        ASSERT_TRUE(out) << "OpenSSL's legacy provider is missing";
        EXPECT_EQ(out->toHex(), QByteArray(digest)) << input;
    }
}

// MS-NLMP 4.2.4: user "User", domain "Domain", password "Password", server
// challenge 0123456789abcdef, client challenge aa..aa, time 0, and the
// challenge's target info: NbDomainName "Domain", NbComputerName "Server".
QByteArray nlmpChallengeMessage()
{
    const QByteArray targetName = utf16("Server");
    const QByteArray targetInfo = hex("02000c00") + utf16("Domain") + hex("01000c00") + utf16("Server") + hex("00000000");
    // The fixed header is 56 bytes, so the target name starts at 56 (0x38) with 12 bytes. The
    // target info follows at 68 (0x44) with 36 bytes (0x24): two 16-byte AV pairs and a 4-byte end
    // marker.
    return QByteArray("NTLMSSP\0", 8) + hex("02000000") + hex("0c000c0038000000") + hex("33828ae2")
           + hex("0123456789abcdef") + hex("0000000000000000") + hex("2400240044000000") + hex("060070170000000f")
           + targetName + targetInfo;
}

TEST(SmtpNtlm, NtOwfV2FromMsNlmp)
{
    // NTOWFv2 keys HMAC-MD5 with the NTOWFv1 hash over the upper-cased user and the domain in
    // UTF-16. The second expectation checks that inner hash.
    const auto key = NtOwfV2("User", "Domain", "Password");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->toHex(), QByteArray("0c868a403bfd7a93a3001ef22ef02e3f"));
    // NTOWFv1 of the same password (MS-NLMP 4.2.2.1.2).
    EXPECT_EQ(Md4(utf16("Password"))->toHex(), QByteArray("a46ecfd7d3e5be03630ec990b6f5164d"));
}

TEST(SmtpNtlm, AuthenticateMessageFromMsNlmp)
{
    const auto challenge = ParseNtlmChallenge(nlmpChallengeMessage());
    ASSERT_TRUE(challenge);
    // Flags are read little-endian, so the bytes 33 82 8a e2 give 0xe28a8233. With no timestamp
    // pair in the target info, the timestamp is empty.
    EXPECT_EQ(challenge->flags, 0xe28a8233u);
    EXPECT_EQ(challenge->serverChallenge.toHex(), QByteArray("0123456789abcdef"));
    EXPECT_FALSE(challenge->timestamp);

    // "Domain\\User" is split at the backslash into the domain and user fields. The client
    // challenge and time are passed in, so the output can match the vector byte for byte.
    const auto message = NtlmAuthenticateMessage(*challenge, "Domain\\User", "Password", hex("aaaaaaaaaaaaaaaa"), 0);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(QByteArray("NTLMSSP\0\x03\0\0\0", 12)));
    // Offsets 12, 20, 28, 36, 44 and 52 hold the LM response, NT response, domain, user,
    // workstation and session-key buffers. The LMv2 response is a 16-byte proof followed by the
    // client challenge.
    EXPECT_EQ(securityBuffer(*message, 12).toHex(),
              QByteArray("86c35097ac9cec102554764a57cccc19aaaaaaaaaaaaaaaa"));
    const QByteArray nt = securityBuffer(*message, 20);
    EXPECT_EQ(nt.left(16).toHex(), QByteArray("68cd0ab851e51c96aabc927bebef6a1c"));
    // After the 16-byte NT proof comes the blob: its header, the 8-byte time, the client
    // challenge, four zero bytes, the server's target info unchanged, and four more zero bytes.
    EXPECT_EQ(nt.mid(16), hex("0101000000000000") + hex("0000000000000000") + hex("aaaaaaaaaaaaaaaa") + hex("00000000")
                              + challenge->targetInfo + hex("00000000"));
    EXPECT_EQ(securityBuffer(*message, 28), utf16("Domain"));
    EXPECT_EQ(securityBuffer(*message, 36), utf16("User"));
    EXPECT_TRUE(securityBuffer(*message, 44).isEmpty());
    EXPECT_TRUE(securityBuffer(*message, 52).isEmpty());
    // Unicode, NTLM, always-sign, extended session security, 128 and 56 bits:
    // what both sides share, without signing, sealing or a key exchange.
    EXPECT_EQ(le32(*message, 60), 0xa0088201u);
}

TEST(SmtpNtlm, ServerTimestampIsUsedAndLmv2Omitted)
{
    // One AV pair with id 7 and 8 value bytes, then the end marker. Together they are 16 bytes at
    // offset 48 (0x30), directly after the fixed fields, since this message carries no version.
    const QByteArray info = hex("07000800") + hex("0102030405060708") + hex("00000000");
    QByteArray message = QByteArray("NTLMSSP\0", 8) + hex("02000000") + hex("0000000030000000") + hex("01028000")
                         + hex("1111111111111111") + hex("0000000000000000");
    message += hex("1000100030000000") + info;
    const auto challenge = ParseNtlmChallenge(message);
    ASSERT_TRUE(challenge);
    ASSERT_TRUE(challenge->timestamp);
    EXPECT_EQ(*challenge->timestamp, 0x0807060504030201ull);
    const auto responses = NtlmV2Respond(QByteArray(16, 'k'), *challenge, QByteArray(8, 'c'), 42);
    // With a server timestamp, the LM response is 24 zero bytes. The blob carries the server's
    // time at offset 24 (16-byte proof plus 8-byte header) instead of the 42 passed in.
    EXPECT_EQ(responses.lm, QByteArray(24, '\0'));
    EXPECT_EQ(responses.nt.mid(16 + 8, 8), hex("0102030405060708"));
}

TEST(SmtpNtlm, NegotiateMessage)
{
    // 32 bytes: signature, type 1, flags, then empty domain and workstation buffers.
    EXPECT_EQ(NtlmNegotiateMessage().toHex(),
              QByteArray("4e544c4d53535000") + "01000000" + "078208a0" + "0000000000000000" + "0000000000000000");
}

TEST(SmtpNtlm, ChallengesThatLie)
{
    const QByteArray good = nlmpChallengeMessage();
    ASSERT_TRUE(ParseNtlmChallenge(good));
    QByteArray bad = good;
    bad[8] = 3;  // not a CHALLENGE
    EXPECT_FALSE(ParseNtlmChallenge(bad));
    // 31 bytes end inside the 8-byte server challenge, which runs to byte 32.
    EXPECT_FALSE(ParseNtlmChallenge(good.left(31)));
    bad = good;
    bad[40] = char(0xFF);  // target info longer than the message
    EXPECT_FALSE(ParseNtlmChallenge(bad));
    bad = good;
    bad[44] = char(0xF0);  // target info beyond the message
    EXPECT_FALSE(ParseNtlmChallenge(bad));
    bad = good;
    // Byte 70 is the first AV pair's length, at 68 + 2. 0x30 claims 48 bytes where only 32 remain
    // after that pair's 4-byte header.
    bad[70] = 0x30;  // the first AV pair runs past the target info
    EXPECT_FALSE(ParseNtlmChallenge(bad));
    bad = good;
    bad[40] = 0x20;  // target info without its MsvAvEOL
    EXPECT_FALSE(ParseNtlmChallenge(bad));
}

} // namespace
