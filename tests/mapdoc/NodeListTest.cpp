/*
 * GoogleTest cases for the map document's node list: placing nodes by parent and insert-after
 * position, lookups by id and address, group colours, subtree deletion with status re-rating,
 * clipboard paste, sibling checks, and a few free helpers. The fixture gives each test a fresh
 * OrbaMap whose root id is kRoot and an empty global clipboard. The helper add builds a
 * NodeDescription, and order reads the ids back in list sequence. Tests read and write public
 * members such as m_nodeList and m_ipStatusList directly to set up or inspect state.
 */
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/TrapSet.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kRoot = 1000;

class NodeListTest : public ::testing::Test
{
protected:
    // The root id is set before any add so that parent kRoot resolves. The clipboard is a global,
    // so clearing it keeps one test's pasted nodes out of the next.
    void SetUp() override
    {
        doc.m_nRootId = kRoot;
        g_nodeClipboard.clear();
    }

    // Leaves insertAfter at its default, so the node is placed by its parent alone.
    void add(uint8_t kind, uint32_t id, uint32_t parent, const QString &name, const QString &ip = {},
             uint8_t status = 0)
    {
        NodeDescription d;
        d.kind = kind;
        d.id = id;
        d.parentId = parent;
        d.name = name;
        d.ip = ip;
        d.status = status;
        doc.AddNode(d);
    }

    QList<uint32_t> order()
    {
        QList<uint32_t> ids;
        for (const Node &n : doc.m_nodeList)
            ids << n.m_nId;
        return ids;
    }

    OrbaMap doc;
};

// A default Node shows "?" in every text field, and a default TrapSet holds 1 and 127 in the
// checked fields.
TEST(NodeTest, NewRecordsCarryTheirInitialValues)
{
    const Node n;
    for (const QString &text : {n.m_strName, n.m_product->m_strModel, n.m_product->m_strFirmware, n.m_strMac,
                                n.m_strIP, n.m_extras->m_strMark})
        EXPECT_EQ(text, "?");
    EXPECT_EQ(n.m_cLevel, 1);
    EXPECT_EQ(n.m_dwColor, 0xFFFFFFu);
    EXPECT_EQ(n.m_access->m_nSnmpVersion, 1u);
    EXPECT_EQ(n.m_extras->m_nStorageState, 1u);
    const TrapSet t;
    EXPECT_EQ(t.m_nSource, 1);
    EXPECT_EQ(t.m_cTrapType, 127);
    EXPECT_EQ(t.m_cEventKind, 127);
}

// Node 4 goes right after node 1 and ahead of 1's child 2, giving 1, 4, 2. Node 3 has an unknown
// parent and node 5 an unknown insert-after target, so neither is added. A child of the root
// reports parent 0.
TEST_F(NodeListTest, AddNodePlacesByParentAndInsertAfter)
{
    add(NodeKind::Group, 1, kRoot, "G");
    add(NodeKind::Device, 2, 1, "D", "10.0.0.2");
    add(NodeKind::Device, 3, 99, "orphan");        // no such parent: nothing added
    NodeDescription d;
    d.kind = NodeKind::Group;
    d.id = 4;
    d.parentId = kRoot;
    d.insertAfter = 1;
    d.insertAfterId = 1;
    doc.AddNode(d);
    d.id = 5;
    d.insertAfterId = 77;                          // no such node: nothing added
    doc.AddNode(d);
    EXPECT_EQ(order(), (QList<uint32_t>{1, 4, 2}));
    EXPECT_EQ(doc.GetNodeLevel(2), 2);
    EXPECT_EQ(doc.GetParentId(2), 1u);
    EXPECT_EQ(doc.GetParentId(1), 0u);
    EXPECT_TRUE(doc.IsModified());
}

// d is reused, so each later node keeps the earlier fields. The group drops the address and
// community. Device 2 takes the community but not the v3 user, and only device 3, with snmpVersion
// 3, keeps that user.
TEST_F(NodeListTest, AddNodeTakesDeviceFieldsOnlyForDevicesAndV3OnlyForVersion3)
{
    NodeDescription d;
    d.kind = NodeKind::Group;
    d.id = 1;
    d.parentId = kRoot;
    d.ip = "10.0.0.1";
    d.readCommunity = "public";
    doc.AddNode(d);
    d.kind = NodeKind::Device;
    d.id = 2;
    d.v3User = "admin";
    doc.AddNode(d);
    d.id = 3;
    d.snmpVersion = 3;
    doc.AddNode(d);
    EXPECT_EQ(doc.GetNodeCopy(1).m_strIP, "?");
    EXPECT_EQ(doc.GetNodeCopy(1).m_access->m_strReadCommunity, "");
    EXPECT_EQ(doc.GetNodeCopy(2).m_access->m_strReadCommunity, "public");
    EXPECT_EQ(doc.GetNodeCopy(2).m_access->m_strV3User, "");
    EXPECT_EQ(doc.GetNodeCopy(3).m_access->m_strV3User, "admin");
}

// Nodes 1 and 2 share model and firmware. Node 3 differs in firmware and is appended last. Node 4
// matches 1 and is inserted after it, giving 1, 4, 2, 3. Nodes 1, 4 and 2 share one product block,
// while 3 keeps its own block holding the same model.
TEST_F(NodeListTest, ADeviceAddedBesideOneOfTheSameModelAndFirmwareSharesItsBlock)
{
    NodeDescription d;
    d.kind = NodeKind::Device;
    d.parentId = kRoot;
    d.model = "21010217";
    d.firmware = "v2.13";
    for (const uint32_t id : {1, 2}) {
        d.id = id;
        doc.AddNode(d);
    }
    d.id = 3;
    d.firmware = "v2.14";
    doc.AddNode(d);
    d.id = 4;
    d.firmware = "v2.13";
    d.insertAfter = 1;
    d.insertAfterId = 1;
    doc.AddNode(d);
    ASSERT_EQ(order(), (QList<uint32_t>{1, 4, 2, 3}));
    const QList<Node> &nodes = doc.m_nodeList;
    EXPECT_TRUE(nodes[0].m_product.sharesBlockWith(nodes[1].m_product));
    EXPECT_TRUE(nodes[0].m_product.sharesBlockWith(nodes[2].m_product));
    EXPECT_FALSE(nodes[2].m_product.sharesBlockWith(nodes[3].m_product));
    EXPECT_EQ(nodes[3].m_product->m_strFirmware, "v2.14");
    EXPECT_EQ(nodes[3].m_product->m_strModel, "21010217");
}

// Unknown id 55 yields kind 0, an empty name, white colour and a default copy with name "?". Id 0,
// like a parent lookup from a root child, names the root "Root Node".
TEST_F(NodeListTest, LookupsAnswerTheRootAndUnknownIds)
{
    add(NodeKind::Group, 1, kRoot, "G");
    EXPECT_FALSE(doc.HasDevices());
    add(NodeKind::Device, 2, 1, "D", "10.0.0.2", 4);
    EXPECT_TRUE(doc.HasDevices());
    EXPECT_EQ(doc.GetNodeKind(kRoot), NodeKind::Root);
    EXPECT_EQ(doc.GetNodeKind(2), NodeKind::Device);
    EXPECT_EQ(doc.GetNodeKind(55), 0);
    EXPECT_EQ(doc.GetNodeLevel(kRoot), 0);
    EXPECT_EQ(doc.GetNodeLevel(1), 1);
    EXPECT_EQ(doc.GetNodeName(0), "Root Node");
    EXPECT_EQ(doc.GetParentName(1), "Root Node");
    EXPECT_EQ(doc.GetParentName(2), "G");
    EXPECT_EQ(doc.GetNodeName(55), "");
    EXPECT_EQ(doc.GetNodeStatus(2), 4);
    EXPECT_EQ(doc.FindNameByAddress("10.0.0.2"), "D");
    EXPECT_EQ(doc.GetGroupColour(55), 0xFFFFFFu);
    EXPECT_EQ(doc.GetGroupColour(2), 0xFFFFFFu); // a device is no group
    EXPECT_EQ(doc.GetNodeCopy(55).m_strName, "?");
    EXPECT_EQ(doc.CountDevices(), 1);
    EXPECT_EQ(doc.IsDeviceAddressInMap("10.0.0.2"), 1);
}

// The root colour is set through kRoot and read back through id 0 without setting the modified
// flag. A group's colour does set it, and an image for an unknown id is refused.
TEST_F(NodeListTest, GroupColourOfTheRootDoesNotMarkTheMapModified)
{
    add(NodeKind::Group, 1, kRoot, "G");
    doc.SetModifiedFlag(FALSE);
    EXPECT_TRUE(doc.SetGroupColour(kRoot, 0x123456));
    EXPECT_EQ(doc.GetGroupColour(0), 0x123456u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.SetGroupColour(1, 0xABCDEF));
    EXPECT_EQ(doc.GetGroupColour(1), 0xABCDEFu);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.SetGroupImage(77, "x.png"));
}

// The tree is G1 > G2 > G3 > D4 (5), with D5 (4) and D6 (ignored) under G1. Deleting G2 removes
// G2, G3 and D4. G1 drops from 5 to 4, the worst status left with D6 skipped. The failed delete of
// 77 leaves the flag clear.
TEST_F(NodeListTest, DeleteSubtreeRemovesDescendantsAndRerates)
{
    add(NodeKind::Group, 1, kRoot, "G1");
    add(NodeKind::Group, 2, 1, "G2");
    add(NodeKind::Group, 3, 2, "G3");
    add(NodeKind::Device, 4, 3, "D4", "10.0.0.4", 5);
    add(NodeKind::Device, 5, 1, "D5", "10.0.0.5", 4);
    add(NodeKind::Device, 6, 1, "D6", "10.0.0.6", kStatusIgnore);
    doc.m_nodeList[0].m_cStatus = 5; // G1 still shows the critical device
    doc.SetModifiedFlag(FALSE);

    EXPECT_FALSE(doc.DeleteSubtree(77));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.DeleteSubtree(2));
    EXPECT_EQ(order(), (QList<uint32_t>{1, 5, 6}));
    EXPECT_EQ(doc.GetNodeStatus(1), 4); // worst remaining member, Ignore left out
    EXPECT_TRUE(doc.IsModified());
}

// An ignored member counts for nothing, so the group's highest status stays 0.
TEST_F(NodeListTest, GroupWithOnlyAnIgnoredMemberIsNormal)
{
    add(NodeKind::Group, 1, kRoot, "G");
    add(NodeKind::Device, 2, 1, "D", "10.0.0.2", kStatusIgnore);
    EXPECT_EQ(GetGroupHighestStatus(1, &doc), 0);
}

// Pasting under group 5 inserts right after it in reverse clipboard order, 13, 12, 11. Node 14 is
// skipped by its mark. Parent 0 appends the same three under the root in clipboard order, and
// unknown parent 99 adds nothing, so the size stays 11.
TEST_F(NodeListTest, PasteGoesAfterTheParentInReverseOrAppendsUnderTheRoot)
{
    for (uint32_t id = 1; id <= 5; ++id)
        add(NodeKind::Group, id, kRoot, "G");
    for (uint32_t id : {11u, 12u, 13u}) {
        Node n;
        n.m_nId = id;
        g_nodeClipboard << n;
    }
    Node skipped;
    skipped.m_nId = 14;
    skipped.m_extras.edit().m_strMark = kMarkNotPaste;
    g_nodeClipboard << skipped;

    doc.PasteNodes(5);
    EXPECT_EQ(order(), (QList<uint32_t>{1, 2, 3, 4, 5, 13, 12, 11}));
    doc.PasteNodes(0);
    EXPECT_EQ(order().mid(8), (QList<uint32_t>{11, 12, 13}));
    doc.PasteNodes(99);
    EXPECT_EQ(order().size(), 11);
}

// The storage box under group 1 shares the candidate device's address, yet that check is false.
// Under the root the device ups matches. Name checks are case-sensitive.
TEST_F(NodeListTest, SiblingChecksAndRenameByAddress)
{
    add(NodeKind::Group, 1, kRoot, "G");
    add(NodeKind::StorageBox, 2, 1, "box", "10.0.0.9");
    add(NodeKind::Device, 3, kRoot, "ups", "10.0.0.9");
    Node candidate;
    candidate.m_cKind = NodeKind::Device;
    candidate.m_strIP = "10.0.0.9";
    EXPECT_FALSE(doc.HasSiblingWithAddress(candidate, 1));
    EXPECT_TRUE(doc.HasSiblingWithAddress(candidate, kRoot));
    EXPECT_TRUE(doc.HasSiblingWithName("box", 1));
    EXPECT_FALSE(doc.HasSiblingWithName("Box", 1));
    EXPECT_TRUE(doc.HasSiblingWithName("ups", kRoot));

    candidate.m_strName = "renamed";
    QList<uint32_t> ids{42};
    doc.RenameByAddress(candidate, ids);
    EXPECT_EQ(ids, (QList<uint32_t>{2, 3}));
    EXPECT_EQ(doc.GetNodeName(2), "renamed");
    // The byte 0xE9 on its own is not valid UTF-8, yet it is read back as é.
    EXPECT_TRUE(doc.SetNodeName(1, QByteArray("Caf\xE9")));
    EXPECT_EQ(doc.GetNodeName(1), QString::fromUtf8("Café"));
}

// The level-1 node carries stored id 7 and runtime id 70. A lookup of stored id 7 at level 2 gives
// 70, and at level 3 it gives 0.
TEST_F(NodeListTest, StoredIdsLinkLoadedNodesToTheirParents)
{
    Node parent;
    parent.m_cLevel = 1;
    parent.m_nStoredId = 7;
    parent.m_nId = 70;
    doc.m_nodeList << parent;
    EXPECT_EQ(doc.GetChildIdAt(7, 2), 70u);
    EXPECT_EQ(doc.GetChildIdAt(7, 3), 0u);
}

// The title is cut in place from the last non-empty path segment up to its first dot. A trailing
// slash is ignored and a leading dot is skipped, so ".hidden.mapv6" gives "hidden".
TEST(FileTitleTest, LastPartCutBeforeItsFirstDot)
{
    const QList<std::pair<QString, QString>> cases = {
        {"/maps/x/site.a.mapv4", "site"}, {"/maps/site.mapv4/", "site"}, {"/maps/.hidden.mapv6", "hidden"}};
    // path is a copy, so the in-place change does not touch cases.
    for (auto [path, title] : cases) {
        GetFileTitleWithoutExtension(path);
        EXPECT_EQ(path, title);
    }
}

TEST(IpStatusListTest, ExactAddressOnly)
{
    OrbaMap doc;
    IpStatus s;
    s.m_strIP = "10.0.0.1";
    doc.m_ipStatusList << s;
    EXPECT_EQ(IsInIpStatusList("10.0.0.1", &doc), 1);
    EXPECT_EQ(IsInIpStatusList("10.0.0.01", &doc), 0);
}

TEST(IpStatusListTest, TheFirstRecordOfEachAddressStaysInListOrder)
{
    struct Case { QStringList addresses; QStringList kept; };
    const Case cases[] = {
        {{}, {}},
        {{"10.0.0.1"}, {"10.0.0.1#0"}},
        {{"10.0.0.2", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.1", "10.0.0.2"},
         {"10.0.0.2#0", "10.0.0.1#1", "10.0.0.3#3"}},
        {{"10.0.0.9", "10.0.0.09", "10.0.0.9", "fe80::1", "FE80::1"},
         {"10.0.0.9#0", "10.0.0.09#1", "fe80::1#3", "FE80::1#4"}},
    };
    for (const Case &c : cases) {
        QList<IpStatus> records;
        for (const QString &address : c.addresses) {
            IpStatus record;
            record.m_strIP = address;
            // The name records each record's input position, so the expected "#n" suffix shows
            // which duplicate survived.
            record.m_strName = QString::number(records.size());
            records << record;
        }
        KeepFirstRecordOfEachAddress(records);
        QStringList kept;
        for (const IpStatus &record : std::as_const(records))
            kept << record.m_strIP + u'#' + record.m_strName;
        // The joined input addresses are printed on failure to show which case broke.
        EXPECT_EQ(kept, c.kept) << c.addresses.join(u' ').toStdString();
    }
}

} // namespace
