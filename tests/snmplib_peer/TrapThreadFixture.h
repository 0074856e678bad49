#pragma once
// A test with the library's trap listener running on 127.0.0.1:162 and a
// sink in the console's place that collects what it forwards.
#include "SnmpV3Fixture.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

class TrapThreadPeer : public SnmpDllPeer
{
protected:
    void SetUp() override
    {
        SnmpDllPeer::SetUp();
        if (IsSkipped())
            return;
        // snmptrap keeps its engine state there.
        setenv("SNMP_PERSISTENT_DIR", m_persist.path().c_str(), 1);
        m_sink = std::make_unique<peer::TrapSink>(); // made inside the namespace
        ASSERT_TRUE(m_sink->ok());
        ASSERT_EQ(DLL_StartTrapThread(), 1);
    }
    void TearDown() override
    {
        DLL_StopTrapThread();
        if (m_persistBefore)
            setenv("SNMP_PERSISTENT_DIR", m_persistBefore->c_str(), 1);
        else
            unsetenv("SNMP_PERSISTENT_DIR");
        SnmpDllPeer::TearDown();
    }

    harness::TempDir m_persist;
    const std::optional<std::string> m_persistBefore = [] {
        const char *before = getenv("SNMP_PERSISTENT_DIR");
        return before ? std::optional<std::string>(before) : std::nullopt;
    }();
    std::unique_ptr<peer::TrapSink> m_sink;
};
