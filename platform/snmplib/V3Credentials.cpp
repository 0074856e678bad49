/*
 * Validates an SNMPv3 block and, when asked, turns its passwords into USM master keys. fieldText
 * checks that each text ends inside its field, and credentialsFromBlock maps the block's numeric
 * level and protocol codes to net-snmp's. masterKey checks each password's length and hashes it.
 */
#include "platform/snmplib/V3Credentials.h"

#include <cstring>

namespace snmplib {

namespace {

constexpr size_t kMinPasswordLength = 8; // RFC 3414's smallest pass phrase

std::optional<std::vector<u_char>> masterKey(const oid *hash, size_t hashLength,
                                             const std::string &password, bool withKeys)
{
    // A password under 8 bytes is refused even when no key is made.
    if (password.size() < kMinPasswordLength)
        return std::nullopt;
    if (!withKeys)
        return std::vector<u_char>{};
    std::vector<u_char> key(USM_AUTH_KU_LEN);
    size_t keyLength = key.size();
    if (generate_Ku(hash, static_cast<u_int>(hashLength),
                    reinterpret_cast<const u_char *>(password.data()), password.size(),
                    key.data(), &keyLength) != SNMPERR_SUCCESS)
        return std::nullopt;
    // Shrinks the key to the digest's length, for example 16 bytes for MD5 or 20 for SHA-1.
    key.resize(keyLength);
    return key;
}

} // namespace

std::optional<std::string> fieldText(const char *field, size_t size)
{
    const size_t length = strnlen(field, size);
    // No NUL within size bytes: for example, a 32-byte field holding 32 non-NUL bytes is rejected.
    if (length == size)
        return std::nullopt;
    return std::string(field, length);
}

std::optional<V3Credentials> credentialsFromBlock(const SnmpV3Block &block, bool withKeys)
{
    auto name = fieldText(block.userName, sizeof block.userName);
    auto authPassword = fieldText(block.authPassword, sizeof block.authPassword);
    auto privPassword = fieldText(block.privPassword, sizeof block.privPassword);
    if (!name || name->empty() || !authPassword || !privPassword)
        return std::nullopt;

    V3Credentials user;
    user.userName = *name;
    switch (block.securityLevel) {
    // noAuth returns at once, so its passwords need only be terminated, not long enough.
    case 1: user.securityLevel = SNMP_SEC_LEVEL_NOAUTH; return user;
    case 2: user.securityLevel = SNMP_SEC_LEVEL_AUTHNOPRIV; break;
    case 3: user.securityLevel = SNMP_SEC_LEVEL_AUTHPRIV; break;
    default: return std::nullopt;
    }

    switch (block.authProtocol) {
    case 1: user.authProtocol = usmHMACMD5AuthProtocol; break;
    case 2: user.authProtocol = usmHMACSHA1AuthProtocol; break;
    default: return std::nullopt;
    }
    user.authProtocolLength = USM_AUTH_PROTO_MD5_LEN;
    auto authKu = masterKey(user.authProtocol, user.authProtocolLength, *authPassword, withKeys);
    if (!authKu)
        return std::nullopt;
    user.authKu = std::move(*authKu);
    // authNoPriv stops before the privacy protocol code is read, so any value there is accepted.
    if (user.securityLevel == SNMP_SEC_LEVEL_AUTHNOPRIV)
        return user;

    switch (block.privProtocol) {
    case 1: user.privProtocol = usmDESPrivProtocol; break;
    case 2: user.privProtocol = usmAESPrivProtocol; break;
    default: return std::nullopt;
    }
    user.privProtocolLength = USM_PRIV_PROTO_DES_LEN;
    // USM derives the privacy key with the authentication hash.
    auto privKu = masterKey(user.authProtocol, user.authProtocolLength, *privPassword, withKeys);
    if (!privKu)
        return std::nullopt;
    user.privKu = std::move(*privKu);
    return user;
}

} // namespace snmplib
