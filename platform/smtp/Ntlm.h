#pragma once
// NTLM (MS-NLMP) as SMTP's AUTH NTLM uses it: a NEGOTIATE message, the
// server's CHALLENGE, and an AUTHENTICATE message with NTLMv2 responses.
// Connection-less, without signing or sealing, so no session key is sent.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

struct NtlmChallenge
{
    uint32_t flags = 0;
    QByteArray serverChallenge;  // 8 bytes
    QByteArray targetInfo;       // the AV pairs, as sent
    std::optional<uint64_t> timestamp;  // MsvAvTimestamp, when the server gave one
};

// The NEGOTIATE message: Unicode or OEM, NTLM, extended session security.
QByteArray NtlmNegotiateMessage();

// The CHALLENGE message, every length and offset checked against the input.
std::optional<NtlmChallenge> ParseNtlmChallenge(const QByteArray &message);

// NTOWFv2: HMAC-MD5 under MD4(UTF-16LE password) of UTF-16LE(upper(user) domain).
std::optional<QByteArray> NtOwfV2(const QString &user, const QString &domain, const QString &password);

struct NtlmV2Responses
{
    QByteArray lm;  // LMv2, or 24 zero bytes when the server sent a timestamp
    QByteArray nt;  // NTProofStr followed by the client's blob
};

// `timestamp` counts 100 ns since 1601 and is used when the challenge
// carries none; `clientChallenge` is 8 random bytes.
NtlmV2Responses NtlmV2Respond(const QByteArray &ntOwfV2, const NtlmChallenge &challenge,
                              const QByteArray &clientChallenge, uint64_t timestamp);

// The AUTHENTICATE message. `user` may be "DOMAIN\name"; without a domain
// the domain is empty (a "name@domain" user works that way).
std::optional<QByteArray> NtlmAuthenticateMessage(const NtlmChallenge &challenge, const QString &user,
                                                  const QString &password, const QByteArray &clientChallenge,
                                                  uint64_t timestamp);

// Now as an NTLM timestamp.
uint64_t NtlmTimestampNow();

} // namespace platform
