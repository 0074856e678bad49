// The device list as the device monitor's source of devices: the monitor's
// two requests and the operator's Append, checked on the wire bytes.
#include "ConsoleFrameFixture.h"
#include "engine/Node.h"
#include "engine/PelwickIds.h"
#include "tests/support/MapNodes.h"

namespace {

// A tree node with a status set on top, Normal (0) unless one is given.
Node device(uint8_t kind, uint32_t id, uint32_t parent, uint8_t level, const QString &name, const QString &address,
            uint8_t status = 0)
{
    Node node = mapnodes::treeNode(kind, id, parent, level, name, address);
    node.m_cStatus = status;
    return node;
}

class DeviceMonitorFeed : public ConsoleFrame
{
protected:
    void SetUp() override
    {
        ConsoleFrame::SetUp();
        if (IsSkipped())
            return;
        // Every test in this fixture runs against a started console that holds this map.
        startConsole();
        // UPS-4 sits under Room with status 4 and full SNMP v3 access, so its record fills every
        // field.
        Node ups = device(NodeKind::Device, 11, 10, 2, "UPS-4", "127.0.0.2", 4);
        ups.m_product.edit().m_strModel = QStringLiteral("21010217");
        SnmpAccess &access = ups.m_access.edit();
        access.m_strReadCommunity = QStringLiteral("public");
        access.m_strWriteCommunity = QStringLiteral("private");
        access.m_strV3User = QStringLiteral("admin");
        access.m_strV3AuthPassword = QStringLiteral("authpass1");
        access.m_strV3PrivPassword = QStringLiteral("privpass1");
        access.m_nV3SecurityLevel = 3;
        access.m_nV3AuthProtocol = 2;
        access.m_nSnmpVersion = 3;
        ups.m_extras.edit().m_nInterfaceIndex = 2;
        // The node list is swapped under g_csDocument, the lock that the console's threads take
        // for it.
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document->m_nodeList = {
            mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Room"),
            ups,
            device(NodeKind::Device, 12, 0, 1, "UPS-4 copy", "127.0.0.2"),
            device(NodeKind::Device, 13, 0, 1, "Ignored", "127.0.0.4", kStatusIgnore),
            device(NodeKind::StorageBox, 14, 0, 1, "Box", "127.0.0.5"),
        };
    }

    // The record expected for UPS-4: its group Room, name, address, the model text read as
    // 0x21010217, the communities and v3 secrets, and status 4 last.
    const pipetest::DeviceFields m_ups{"Room", "UPS-4", "127.0.0.2", 0x21010217, "public", "admin", "authpass1",
                                       "privpass1", 3, 2, 1, 3, 2, "private", 4};
    // Box lies at the root, so it has no group and keeps the default for every other field.
    const pipetest::DeviceFields m_box{.name = "Box", .ip = "127.0.0.5"};
};

TEST_F(DeviceMonitorFeed, AllDevicesLeaveOutIgnoredDevicesAndLaterCopiesOfAnAddress)
{
    ASSERT_TRUE(m_monitor.send(pipetest::message("GET_ALL_DEVICE_INFO")));
    EXPECT_EQ(monitorMessages(2), (std::vector<std::string>{pipetest::message("REPLY_ONE_DEVICE_INFO", pipetest::deviceRecord(m_ups)),
                                                    pipetest::message("REPLY_ONE_DEVICE_INFO", pipetest::deviceRecord(m_box))}));
}

TEST_F(DeviceMonitorFeed, OneDeviceIsEchoedByItsExactAddressTextOrMarkedAsNotThere)
{
    // The echo for an address that is not matched: an empty group, the address text as asked, zero
    // versions and status 9.
    auto notThere = [](const std::string &address) {
        return pipetest::DeviceFields{.group = "", .ip = address, .v3Option = 0, .snmpVersion = 0, .status = 9};
    };
    const struct
    {
        std::string asked;
        pipetest::DeviceFields echo;
    } cases[] = {
        {"127.0.0.2", m_ups},
        {"127.0.0.4", notThere("127.0.0.4")},   // ignored
        {"127.000.0.2", notThere("127.000.0.2")}, // same address, other text
        {"127.0.0.9", notThere("127.0.0.9")},
    };
    for (const auto &c : cases) {
        // Each request must get exactly one echo, checked before the next request is sent.
        ASSERT_TRUE(m_monitor.send(pipetest::message("GET_DEVICE_INFO", pipetest::addressRecord(c.asked))));
        EXPECT_EQ(monitorMessages(1), std::vector<std::string>{pipetest::message("ECHO_DEVICE_INFO", pipetest::deviceRecord(c.echo))})
            << c.asked;
    }
}

TEST_F(DeviceMonitorFeed, AppendSendsTheSelectedDevicesAndDeselectsGroups)
{
    // Fills the list from the map; the root view shows only the root's members.
    m_document->UpdateAllViews(nullptr);
    CListCtrl &list = m_list->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 4); // the root's members: Room, the copy, Ignored, Box
    // Selects Room, the copy and Box, leaving Ignored at row 2 unselected.
    for (const int item : {0, 1, 3})
        list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    m_list->SendMessage(WM_COMMAND, ID_APPEND_TO_MONITOR, 0);

    pipetest::DeviceFields copy{.name = "UPS-4 copy", .ip = "127.0.0.2"};
    // One ADD_ONE_DEVICE for each selected device in row order. The group sends nothing.
    EXPECT_EQ(monitorMessages(2), (std::vector<std::string>{pipetest::message("ADD_ONE_DEVICE", pipetest::deviceRecord(copy)),
                                                    pipetest::message("ADD_ONE_DEVICE", pipetest::deviceRecord(m_box))}));
    // Append deselects Room but leaves the copy selected.
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(DeviceMonitorFeed, DeviceTypeIsTheModelCodeReadAsEightHexadecimalDigits)
{
    const struct
    {
        const char *model;
        uint32_t type;
    } cases[] = {
        {"21010217", 0x21010217}, {"0000000A", 0xA},  {"FFFFFFFF", 0xFFFFFFFF},
        {"2101021", 0},           {"2101021a", 0},    {"?", 0},
    };
    for (const auto &c : cases) {
        Node node = device(NodeKind::Device, 12, 0, 1, "UPS", "127.0.0.2");
        node.m_product.edit().m_strModel = QString::fromLatin1(c.model);
        PipeDeviceRecord record;
        // Built directly from the node by the list view, with no pipe in between.
        m_list->BuildPipeDeviceRecord(node, record);
        EXPECT_EQ(record.ipc_dwType, c.type) << c.model;
    }
}

TEST(StatusNames, ConstantAndDisplayedNamesOfEveryStatus)
{
    const struct
    {
        uint8_t status;
        const char *name;
        const char *shown;
    } cases[] = {
        {0, "Normal", "Normal"},     {1, "CFail", "Cfail"},       {2, "Disconnect", "Disconnect"},
        {3, "Information", "Information"}, {4, "Warning", "Warning"}, {5, "Critical", "Critical"},
        {6, "Ignore", "Ignore"},     {7, "????", "????"},         {255, "????", "????"},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(StatusName(c.status), c.name);
        EXPECT_EQ(StatusDisplayName(c.status), QString::fromLatin1(c.shown));
    }
}

} // namespace
