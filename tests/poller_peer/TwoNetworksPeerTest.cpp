// A console on two networks, each with a device behind its own link: a
// device's trap receiver table gets, and the poller looks for, this
// computer's address on that device's network, the one its traps can reach.
#include "PollerPeerFixture.h"

#include "engine/AddDeviceProcedure.h"
#include "tests/support/ReceiverTable.h"

using receivertable::kColumns;

namespace {

struct Network
{
    std::string host;    // this computer's end of the link
    std::string device;
};

const Network kNetworks[] = {{"192.168.51.1", "192.168.51.2"}, {"192.168.52.1", "192.168.52.2"}};

class TwoNetworks : public PollerPeerTest
{
protected:
    void SetUp() override
    {
        PollerPeerTest::SetUp();
        if (IsSkipped())
            return;
        for (const Network &network : kNetworks)
            m_links.push_back(std::make_unique<harness::PeerNamespace>(netns(), std::vector<std::string>{network.host + "/24"},
                                                                       std::vector<std::string>{network.device + "/24"}));
        // The host's first address, which a single table entry used to name.
        g_strLocalAddress = QStringLiteral("192.168.51.1");
    }

    std::unique_ptr<harness::SimulatedDevice> device(size_t network, const harness::OidTable &table)
    {
        harness::SimulatedDevice::Options options;
        options.address = kNetworks[network].device;
        options.table = table;
        options.netnsPid = m_links[network]->pid();
        return std::make_unique<harness::SimulatedDevice>(options);
    }

    std::vector<std::unique_ptr<harness::PeerNamespace>> m_links;
};

std::string valueAt(const harness::SimulatedDevice &device, const std::string &oid)
{
    for (const harness::OidValue &value : device.table())
        if (value.oid == oid)
            return value.value;
    return "(none)";
}

} // namespace

TEST_F(TwoNetworks, AddingADeviceWritesTheAddressOfItsNetwork)
{
    for (size_t n = 0; n < std::size(kNetworks); ++n) {
        const auto snmp = device(n, receivertable::withRowOne(""));
        Node node = mapnodes::polledDevice(QString::fromStdString(kNetworks[n].device), QStringLiteral("ATS"));
        node.m_access.edit().m_strWriteCommunity = QStringLiteral("private");
        const AddOutcome outcome = AddSnmpV1V2Candidate(node);
        EXPECT_TRUE(outcome.accepted) << qPrintable(outcome.message);
        EXPECT_EQ(valueAt(*snmp, kColumns + "2.1"), kNetworks[n].host) << kNetworks[n].device;
    }
}

TEST_F(TwoNetworks, ThePollerLooksForTheAddressOfTheDevicesNetwork)
{
    for (size_t n = 0; n < std::size(kNetworks); ++n) {
        const Network &network = kNetworks[n];
        harness::TftpServer status(harness::TftpServer::Options{network.device, 69, m_links[n]->pid()});
        status.putFile("sysinfo", statusfile::sysinfo(network.device));
        const auto snmp = device(n, receivertable::withRowOne(network.host));
        m_document.m_nodeList = {mapnodes::polledDevice(QString::fromStdString(network.device), QStringLiteral("ATS"))};
        Poller poller(&m_document);
        poller.Start();
        runCycles(poller, 30);
        EXPECT_TRUE(events().empty()) << network.device << ": " << qPrintable(events().empty() ? QString() : events()[0].join(u'^'));
    }
}

// This computer's addresses are read again for every cycle that checks the
// tables: a new address on the device's network is the one looked for next.
TEST_F(TwoNetworks, ANewAddressOfThisComputerIsLookedForAtTheNextCheck)
{
    const Network &network = kNetworks[0];
    harness::TftpServer status(harness::TftpServer::Options{network.device, 69, m_links[0]->pid()});
    status.putFile("sysinfo", statusfile::sysinfo(network.device));
    const auto snmp = device(0, receivertable::withRowOne(network.host));
    m_document.m_nodeList = {mapnodes::polledDevice(QString::fromStdString(network.device), QStringLiteral("ATS"))};
    Poller poller(&m_document);
    poller.Start();
    runCycles(poller, 30);
    ASSERT_TRUE(events().empty());

    // Removed first: a second address of the subnet would go with it.
    netns().ip({"addr", "del", network.host + "/24", "dev", m_links[0]->localInterface()});
    netns().ip({"addr", "add", "192.168.51.3/24", "dev", m_links[0]->localInterface()});
    runCycles(poller, 60);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].value(4), QStringLiteral("Lose 192.168.51.3 on UPS Trap Receiver Table."));
}
