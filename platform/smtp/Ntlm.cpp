/*
 * Builds and reads the three NTLM messages with plain byte arithmetic. putLe and getLe write and
 * read little-endian integers, and securityBuffer and readTargetInfo check each server-given
 * length before any bytes are sliced. ParseNtlmChallenge yields the flags, server challenge,
 * target info and optional timestamp that NtlmAuthenticateMessage needs. That function splits the
 * user into domain and name, derives the NTOWFv2 key through Md4 and HmacMd5, builds the responses
 * with NtlmV2Respond and lays out six security buffers.
 */
#include "platform/smtp/Ntlm.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/smtp/SmtpCrypto.h"

#include <QDateTime>

namespace platform {
namespace {

constexpr char kSignature[] = "NTLMSSP";  // with its NUL: 8 bytes
constexpr uint32_t kNegotiateUnicode = 0x00000001;
constexpr uint32_t kNegotiateOem = 0x00000002;
constexpr uint32_t kRequestTarget = 0x00000004;
constexpr uint32_t kNegotiateNtlm = 0x00000200;
constexpr uint32_t kAlwaysSign = 0x00008000;
constexpr uint32_t kExtendedSessionSecurity = 0x00080000;
constexpr uint32_t kNegotiateTargetInfo = 0x00800000;
constexpr uint32_t kNegotiate128 = 0x20000000;
constexpr uint32_t kNegotiate56 = 0x80000000;
// kNegotiateTargetInfo is not asked for here; it is only read from the challenge's flags.
constexpr uint32_t kClientFlags = kNegotiateUnicode | kNegotiateOem | kRequestTarget | kNegotiateNtlm | kAlwaysSign
                                  | kExtendedSessionSecurity | kNegotiate128 | kNegotiate56;
constexpr uint16_t kAvEol = 0;
constexpr uint16_t kAvTimestamp = 7;
// The fixed part of AUTHENTICATE is 8 signature bytes, 4 type bytes, six 8-byte buffer descriptors
// and 4 flag bytes, 64 in all, so the payload starts at offset 64.
constexpr qsizetype kAuthenticateHeader = 64;

void putLe(QByteArray &out, uint64_t value, int bytes)
{
    // Lowest byte first: putLe(out, 0x0102, 2) appends 02 then 01.
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

uint64_t getLe(const QByteArray &in, qsizetype at, int bytes)
{
    uint64_t value = 0;
    // Reads `at` through `at + bytes - 1`, which callers must keep inside `in`.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(in[at + i]);
    return value;
}

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        putLe(out, c.unicode(), 2);
    return out;
}

// A security buffer's bytes, or empty when it points outside the message.
std::optional<QByteArray> securityBuffer(const QByteArray &message, qsizetype at)
{
    const uint64_t length = getLe(message, at, 2);
    const uint64_t offset = getLe(message, at + 4, 4);
    // Written as a subtraction so offset plus length cannot overflow; with size 56, offset 48 and
    // length 16, 16 > 8 rejects it.
    if (offset > uint64_t(message.size()) || length > uint64_t(message.size()) - offset)
        return std::nullopt;
    return message.mid(qsizetype(offset), qsizetype(length));
}

// The AV pairs must be well formed and end in MsvAvEOL.
bool readTargetInfo(const QByteArray &info, std::optional<uint64_t> &timestamp)
{
    qsizetype at = 0;
    // Each pair is a 2-byte id, a 2-byte length and the value; running out of room before MsvAvEOL
    // rejects the list.
    while (at + 4 <= info.size()) {
        const auto id = uint16_t(getLe(info, at, 2));
        const auto length = qsizetype(getLe(info, at + 2, 2));
        at += 4;
        if (id == kAvEol)
            return true;
        if (length > info.size() - at)
            return false;
        // A timestamp of any other length is skipped, not taken.
        if (id == kAvTimestamp && length == 8)
            timestamp = getLe(info, at, 8);
        at += length;
    }
    return false;
}

} // namespace

QByteArray NtlmNegotiateMessage()
{
    // Signature, type 1, flags, then two empty 8-byte buffers: 32 bytes.
    QByteArray out(kSignature, sizeof kSignature);
    putLe(out, 1, 4);
    putLe(out, kClientFlags, 4);
    putLe(out, 0, 8);  // no domain
    putLe(out, 0, 8);  // no workstation
    return out;
}

std::optional<NtlmChallenge> ParseNtlmChallenge(const QByteArray &message)
{
    // Flags sit at 20..23 and the server challenge at 24..31, hence the 32-byte minimum; the type
    // at offset 8 must be 2.
    if (message.size() < 32 || !message.startsWith(QByteArray(kSignature, sizeof kSignature))
        || getLe(message, 8, 4) != 2)
        return std::nullopt;
    NtlmChallenge challenge;
    challenge.flags = uint32_t(getLe(message, 20, 4));
    challenge.serverChallenge = message.mid(24, 8);
    // The target-info descriptor sits at 40..47; a shorter message with the flag set keeps empty
    // target info.
    if ((challenge.flags & kNegotiateTargetInfo) && message.size() >= 48) {
        auto info = securityBuffer(message, 40);
        if (!info || !readTargetInfo(*info, challenge.timestamp))
            return std::nullopt;
        challenge.targetInfo = *info;
    }
    return challenge;
}

std::optional<QByteArray> NtOwfV2(const QString &user, const QString &domain, const QString &password)
{
    // Md4 fails when the legacy provider is unavailable, which ends the login here.
    const auto ntHash = Md4(utf16le(password));
    if (!ntHash)
        return std::nullopt;
    // Only the user is upper-cased; the domain goes in as given.
    return HmacMd5(*ntHash, utf16le(user.toUpper() + domain));
}

NtlmV2Responses NtlmV2Respond(const QByteArray &ntOwfV2, const NtlmChallenge &challenge,
                              const QByteArray &clientChallenge, uint64_t timestamp)
{
    QByteArray blob("\x01\x01", 2);
    putLe(blob, 0, 6);
    // The server's timestamp wins, so the caller's clock matters only when the challenge has none.
    putLe(blob, challenge.timestamp.value_or(timestamp), 8);
    blob += clientChallenge;
    putLe(blob, 0, 4);
    blob += challenge.targetInfo;
    putLe(blob, 0, 4);

    NtlmV2Responses responses;
    // A 16-byte HMAC over server challenge and blob, followed by the blob.
    responses.nt = HmacMd5(ntOwfV2, challenge.serverChallenge + blob) + blob;
    // A server that sends a timestamp expects no LMv2 response (MS-NLMP 3.1.5.1.2).
    responses.lm = challenge.timestamp
                       ? QByteArray(24, '\0')
                       : HmacMd5(ntOwfV2, challenge.serverChallenge + clientChallenge) + clientChallenge;
    return responses;
}

std::optional<QByteArray> NtlmAuthenticateMessage(const NtlmChallenge &challenge, const QString &user,
                                                  const QString &password, const QByteArray &clientChallenge,
                                                  uint64_t timestamp)
{
    // Only the first backslash splits: "A\b\c" gives domain "A" and name "b\c".
    const qsizetype slash = user.indexOf(QLatin1Char('\\'));
    const QString domain = slash < 0 ? QString() : user.left(slash);
    const QString name = slash < 0 ? user : user.mid(slash + 1);
    const auto hash = NtOwfV2(name, domain, password);
    if (!hash)
        return std::nullopt;
    const NtlmV2Responses responses = NtlmV2Respond(*hash, challenge, clientChallenge, timestamp);

    // Only flags both sides set are kept, plus NTLM; when Unicode survives, OEM is dropped below.
    uint32_t flags = (challenge.flags & kClientFlags) | kNegotiateNtlm;
    const bool unicode = flags & kNegotiateUnicode;
    if (unicode)
        flags &= ~kNegotiateOem;
    // Domain and name are UTF-16LE under Unicode, else the ANSI code page.
    const auto text = [&](const QString &value) { return unicode ? utf16le(value) : toAnsi(value); };
    const QByteArray fields[] = {responses.lm, responses.nt, text(domain), text(name), QByteArray(), QByteArray()};

    QByteArray out(kSignature, sizeof kSignature);
    putLe(out, 3, 4);
    QByteArray payload;
    for (const QByteArray &field : fields) {
        // Length, the same again as maximum, and offset: a 24-byte LM field gets offset 64, the NT
        // field after it offset 88.
        putLe(out, uint64_t(field.size()), 2);
        putLe(out, uint64_t(field.size()), 2);
        putLe(out, uint64_t(kAuthenticateHeader + payload.size()), 4);
        payload += field;
    }
    putLe(out, flags, 4);
    return out + payload;
}

uint64_t NtlmTimestampNow()
{
    // 100 ns ticks between 1601-01-01 and 1970-01-01.
    constexpr uint64_t kEpochDifference = 116444736000000000ULL;
    // Milliseconds times 10000 gives 100 ns ticks.
    return kEpochDifference + uint64_t(QDateTime::currentMSecsSinceEpoch()) * 10000ULL;
}

} // namespace platform
