#pragma once
// A device's SNMPv3 user as the library works with it: the block's texts
// checked and its passwords turned into USM master keys.
#include "platform/snmplib/SnmpDll.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <optional>
#include <string>
#include <vector>

namespace snmplib {

struct V3Credentials
{
    std::string userName;
    int securityLevel = SNMP_SEC_LEVEL_NOAUTH; // net-snmp's numbering
    const oid *authProtocol = nullptr;          // null below authNoPriv
    size_t authProtocolLength = 0;
    const oid *privProtocol = nullptr;          // null below authPriv
    size_t privProtocolLength = 0;
    std::vector<u_char> authKu; // master keys (not yet localised)
    std::vector<u_char> privKu;
};

// Null when the block names no usable user: empty or unterminated texts,
// an unknown level or protocol, or a password shorter than USM's 8 bytes.
// Without keys only checks the block (turning a password into a key costs
// a million bytes of hashing).
std::optional<V3Credentials> credentialsFromBlock(const SnmpV3Block &block, bool withKeys = true);

// An 8-bit text field that ends inside its field; null otherwise.
std::optional<std::string> fieldText(const char *field, size_t size);

} // namespace snmplib
