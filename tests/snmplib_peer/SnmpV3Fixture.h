#pragma once
// Shared set-up of the peer tests: a private namespace per test, and the
// blocks and string objects that the console hands to the library.
#include "PeerWorld.h"

#include "platform/snmplib/SnmpDll.h"
#include "tests/harness/NetNamespace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using SnmpDllPeer = harness::NetNamespaceTest;

inline SnmpV3Block blockFor(const harness::UsmUser &user, const char *authPassword = nullptr)
{
    SnmpV3Block b{};
    std::strncpy(b.userName, user.name.c_str(), sizeof b.userName - 1);
    std::strncpy(b.authPassword, authPassword ? authPassword : user.authPassword.c_str(),
                 sizeof b.authPassword - 1);
    std::strncpy(b.privPassword, user.privPassword.c_str(), sizeof b.privPassword - 1);
    const bool priv = !user.privProtocol.empty();
    b.securityLevel = priv ? 3 : 2;
    b.authProtocol = user.authProtocol == "MD5" ? 1 : 2;
    b.privProtocol = priv && user.privProtocol == "AES" ? 2 : 1;
    return b;
}

// A framework string object: one pointer to UTF-16 text.
struct StringObject
{
    explicit StringObject(const std::string &text) : wide(text.begin(), text.end()), data(wide.c_str()) {}
    std::u16string wide;
    SnmpStringObject data;
    const SnmpStringObject *get() const { return &data; }
};
