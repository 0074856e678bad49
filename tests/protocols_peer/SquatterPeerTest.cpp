// Another local user who holds every ephemeral port with SO_REUSEADDR before
// the console's requests open their sockets, on the address the devices
// answer to: none of the answers, with the communities they repeat, may
// reach that user.
#include "QStringPrint.h"
#include "engine/AppGlobals.h"
#include "engine/SnmpRequests.h"
#include "engine/TftpStatusRead.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortSquatter.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TftpServer.h"
#include "tests/support/StatusFile.h"

#include <functional>

namespace {

struct HeldPortCase
{
    const char *name;
    std::function<void()> request;
};

void PrintTo(const HeldPortCase &request, std::ostream *out) { *out << request.name; }

class HeldPortsPeerTest : public harness::NetNamespaceTest, public ::testing::WithParamInterface<HeldPortCase>
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        g_nIpMode = 1;
        g_strLocalAddress = QString::fromLatin1(harness::kHostIpv4);
    }
};

TEST_P(HeldPortsPeerTest, NoAnswerReachesTheUserHoldingThePorts)
{
    harness::TftpServer status("127.0.0.2");
    status.putFile("sysinfo", statusfile::sysinfo("127.0.0.2", "v2.13"));
    harness::SimulatedDevice device("127.0.0.2", {{".1.3.6.1.2.1.1.5.0", "string", "UPS-A"},
                                                  {".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2.1", "string", ""},
                                                  {".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.4.1", "integer", "1"},
                                                  {".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.5.1", "integer", "0"}});
    // A range small enough to hold whole; the namespace's own.
    harness::narrowEphemeralPorts(41000, 41007);
    harness::PortSquatter squatter(harness::PortSquatter::Mode::HoldEphemeralRange, "127.0.0.1");
    ASSERT_EQ(squatter.held(), 8) << squatter.output();

    GetParam().request();

    // An answer taken would have come while the request waited for it; an
    // SNMP answer repeats the community asked with, the write one for a SET.
    EXPECT_TRUE(squatter.received().empty()) << squatter.output();
}

INSTANTIATE_TEST_SUITE_P(
    DialogRequests, HeldPortsPeerTest,
    ::testing::Values(HeldPortCase{"StatusRead", [] { TftpUniReadReq("127.0.0.2", nullptr, 1); }},
                      HeldPortCase{"NameRead", [] { SnmpUniCmdGetName("127.0.0.2", "public", "21080117", 2); }},
                      HeldPortCase{"Registration",
                                   [] { SnmpSetTrapReceiver("v2.13", "127.0.0.2", "private", "21010217", 1, 2); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
