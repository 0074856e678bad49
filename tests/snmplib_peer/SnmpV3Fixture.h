#pragma once
// Shared set-up of the peer tests: a private namespace per test, and the
// blocks and string objects that the console hands to the library.
#include "PeerWorld.h"

#include "platform/snmplib/SnmpDll.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class SnmpPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        if (!peer::enterNetNamespace(why))
            GTEST_SKIP() << why;
    }
};

inline SnmpV3Block blockFor(const peer::DeviceUser &user, const char *authPassword = nullptr)
{
    SnmpV3Block b{};
    std::strncpy(b.userName, user.name, sizeof b.userName - 1);
    std::strncpy(b.authPassword, authPassword ? authPassword : user.authPassword,
                 sizeof b.authPassword - 1);
    std::strncpy(b.privPassword, user.privPassword, sizeof b.privPassword - 1);
    const bool priv = *user.priv != 0;
    b.securityLevel = priv ? 3 : 2;
    b.authProtocol = std::strcmp(user.auth, "MD5") == 0 ? 1 : 2;
    b.privProtocol = priv ? (std::strcmp(user.priv, "DES") == 0 ? 1 : 2) : 1;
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
