#pragma once
// Shared set-up of the peer tests: a private namespace per test, and the
// blocks and string objects that the console hands to the library.
#include "PeerWorld.h"

#include "platform/snmplib/MonitorGets.h"
#include "platform/snmplib/SnmpDll.h"
#include "tests/harness/NetNamespace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class SnmpDllPeer : public harness::NetNamespaceTest
{
protected:
    void TearDown() override
    {
        // The monitor's GET worker lives in the namespace of the test that
        // started it; the next test's GETs need a worker of their own.
        snmplib::MonitorGets::instance().stop();
        // The next test's devices are new, with engine boots of their own.
        RestartBootCounter();
    }
};

inline SnmpV3Block blockFor(const harness::UsmUser &user, const char *authPassword = nullptr)
{
    SnmpV3Block b{};
    std::strncpy(b.userName, user.name.c_str(), sizeof b.userName - 1);
    std::strncpy(b.authPassword, authPassword ? authPassword : user.authPassword.c_str(),
                 sizeof b.authPassword - 1);
    std::strncpy(b.privPassword, user.privPassword.c_str(), sizeof b.privPassword - 1);
    const bool priv = !user.privProtocol.empty();
    b.securityLevel = user.authProtocol.empty() ? 1 : priv ? 3 : 2;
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
