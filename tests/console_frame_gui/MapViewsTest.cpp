// The group tree and the device list on a map opened from a file: linking
// the stored ids, the device monitor's records, live statuses, and editing
// through the two panes.
#include "MapViewsFixture.h"

namespace {

// Event kinds that deviceStatus sends, together with an address, in WM_DEVICE_STATUS to the frame.
// Only these four are used below.
constexpr int kEventDisconnect = 3;
constexpr int kEventNormal = 4;
constexpr int kEventWarning = 6;
constexpr int kEventCritical = 7;

// A map as a previous run saved it: groups nested 8 deep with a device at
// level 9, a room of devices, and a device at the root whose address the
// room also holds. Ids are that run's item handles.
QList<Node> storedMap()
{
    using K = uint8_t;
    // Order matters: the tree shows siblings in list order. Spare is stored last, so it still
    // comes after Level2 under Site, and the expectations below rely on that.
    QList<Node> nodes;
    nodes << MapViews::node(NodeKind::Group, 7001, 0, 1, "Site");
    // For each level from 2 to 8 the id is 7000 + level and the parent is 7000 + level - 1. Site
    // (7001) therefore heads a chain that ends in Level8 (7008).
    for (K level = 2; level <= 8; ++level)
        nodes << MapViews::node(NodeKind::Group, 7000 + level, 7000 + level - 1, level,
                                qPrintable(QStringLiteral("Level%1").arg(level)));
    // Parent 7008 puts this device at level 9, one below Level8, the deepest group, under which
    // the menus offer no new group.
    nodes << MapViews::node(NodeKind::Device, 7100, 7008, 9, "Deep UPS", "127.0.0.9");
    nodes << MapViews::node(NodeKind::Group, 7200, 0, 1, "Room");
    nodes << MapViews::node(NodeKind::Device, 7201, 7200, 2, "UPS-A", "127.0.0.2");
    nodes << MapViews::node(NodeKind::Device, 7202, 7200, 2, "UPS-B", "127.0.0.3");
    nodes << MapViews::node(NodeKind::Group, 7203, 7200, 2, "Cabinet");
    nodes << MapViews::node(NodeKind::Device, 7300, 0, 1, "UPS-A hall", "127.0.0.2");
    nodes << MapViews::node(NodeKind::Group, 7301, 7001, 2, "Spare");
    return nodes;
}

// Only group, name and ip are filled, by designated initializers. Every other field keeps its
// default, and the expected monitor records must match those defaults too.
pipetest::DeviceFields record(const char *group, const char *name, const char *ip)
{
    return pipetest::DeviceFields{.group = group, .name = name, .ip = ip};
}

} // namespace

TEST_F(MapViews, AMapFromAFileIsLinkedThroughTheTreeItems)
{
    openMapFile(storedMap());
    const HTREEITEM root = tree().GetRootItem();
    // The root's children appear in stored order, not sorted by name.
    EXPECT_EQ(treeChildren(root), (QStringList{"Site", "Room", "UPS-A hall"}));
    // Each node's id is its item, its parent id its parent's item, nine levels deep.
    HTREEITEM item = idOf("Site");
    EXPECT_EQ(treeChildren(item), (QStringList{"Level2", "Spare"}));
    // Walks down the chain: each group's parent id must equal the previous item, both in the node
    // list and in the tree. The walk then moves on to that group.
    for (int level = 2; level <= 8; ++level) {
        const Node group = nodeNamed(QStringLiteral("Level%1").arg(level));
        EXPECT_EQ(group.m_nParentId, item) << level;
        EXPECT_EQ(tree().GetParentItem(group.m_nId), item) << level;
        item = group.m_nId;
    }
    EXPECT_EQ(treeChildren(item), QStringList{"Deep UPS"});
    EXPECT_EQ(nodeNamed("Deep UPS").m_nParentId, item);
    EXPECT_EQ(treeChildren(idOf("Room")), (QStringList{"UPS-A", "UPS-B", "Cabinet"}));
    EXPECT_EQ(nodeNamed("UPS-A hall").m_nParentId, 0u);

    // The device monitor gets each device with its own group's name.
    ASSERT_TRUE(m_monitor.send(pipetest::message("GET_ALL_DEVICE_INFO")));
    EXPECT_EQ(monitorMessages(3),
              (std::vector<std::string>{
                  pipetest::message("REPLY_ONE_DEVICE_INFO", pipetest::deviceRecord(record("Level8", "Deep UPS", "127.0.0.9"))),
                  pipetest::message("REPLY_ONE_DEVICE_INFO", pipetest::deviceRecord(record("Room", "UPS-A", "127.0.0.2"))),
                  pipetest::message("REPLY_ONE_DEVICE_INFO", pipetest::deviceRecord(record("Room", "UPS-B", "127.0.0.3")))}));

    // Selecting the room in the tree shows its members; Append sends the two chosen.
    clickTree(idOf("Room"));
    EXPECT_EQ(m_document->m_nCurrentGroup, idOf("Room"));
    useReportView();
    // This is an ASSERT because the row indexes used next depend on this order: 1 is UPS-B and 2
    // is Cabinet.
    ASSERT_EQ(listColumn(0), (QStringList{"UPS-A", "UPS-B", "Cabinet"}));
    clickList(1);
    // Ctrl adds Cabinet to the selection without dropping UPS-B.
    clickList(2, Qt::ControlModifier);
    QStringList entries;
    // The answer is registered before the right click, because the menu runs while that click is
    // being handled. Only the polling timer can reach it then.
    chooseInNextMenu("Append to Quorlane", &entries);
    // UPS-B is already selected, so right-clicking it keeps both rows selected.
    clickList(1, {}, Qt::RightButton);
    EXPECT_EQ(entries.size(), 11) << qPrintable(entries.join(u'|'));
    EXPECT_TRUE(entries.contains("&Rename (greyed)")) << "two items are selected";
    EXPECT_TRUE(entries.contains("Orba Log")) << "an IPv4 map's adapters keep logs";
    // Only UPS-B reaches ADD_ONE_DEVICE: Cabinet is a group and sends nothing.
    EXPECT_EQ(monitorMessages(1),
              std::vector<std::string>{pipetest::message("ADD_ONE_DEVICE", pipetest::deviceRecord(record("Room", "UPS-B", "127.0.0.3")))});
}

TEST_F(MapViews, SelectingADeviceMakesItsGroupCurrent)
{
    openMapFile(storedMap());
    // Picking a device rather than a group makes its parent the current group, so the list shows
    // Level8's one member.
    clickTree(idOf("Deep UPS"));
    EXPECT_EQ(m_document->m_nCurrentGroup, idOf("Level8"));
    EXPECT_EQ(listColumn(0), QStringList{"Deep UPS"});
    clickTree(tree().GetRootItem());
    EXPECT_EQ(listColumn(0), (QStringList{"Site", "Room", "UPS-A hall"}));
}

TEST_F(MapViews, StatusIconsOfDevicesGroupsAndRootFollowEachMessage)
{
    openMapFile(storedMap());
    const HTREEITEM root = tree().GetRootItem();
    // The root's image before any event. The same value is expected again after a new map.
    EXPECT_EQ(treeImage(root), 20);
    // Puts Room's members in the list, which the Disconnect checks on list rows read later.
    clickTree(idOf("Room"));

    deviceStatus("127.0.0.9", kEventCritical);
    EXPECT_EQ(treeImage(idOf("Deep UPS")), 8);
    // One Critical event on Deep UPS changes the image of every group from Level2 up to Site, and
    // of the root as well.
    for (int level = 2; level <= 8; ++level)
        EXPECT_EQ(treeImage(idOf(QStringLiteral("Level%1").arg(level))), 1) << level;
    EXPECT_EQ(treeImage(idOf("Site")), 1);
    EXPECT_EQ(treeImage(root), 15);

    deviceStatus("127.0.0.2", kEventDisconnect);
    EXPECT_EQ(treeImage(idOf("UPS-A")), 11);
    EXPECT_EQ(treeImage(nodeNamed("UPS-A hall").m_nId), 11);
    EXPECT_EQ(treeImage(idOf("Room")), 4);
    EXPECT_EQ(list().GetItemImage(listRow("UPS-A")), 11);
    // Column 3 of a list row holds the status text.
    EXPECT_EQ(list().GetItemText(listRow("UPS-A"), 3), "Disconnect");

    // Recovery brings new images to Deep UPS and to its chain of groups; Site is checked as the
    // top of that chain.
    deviceStatus("127.0.0.9", kEventNormal);
    EXPECT_EQ(treeImage(idOf("Deep UPS")), 13);
    EXPECT_EQ(treeImage(idOf("Site")), 6);
    EXPECT_EQ(treeImage(root), 18) << "the disconnected device at the root is the worst now";
}

TEST_F(MapViews, StructuralChangesSendOnlyThePipeMessagesTheyOwe)
{
    openMapFile(storedMap());
    // A device whose address another node keeps: nothing.
    clickTree(nodeNamed("UPS-A hall").m_nId);
    // Sent straight to the tree view, this deletes the selected node without any menu.
    m_tree->SendMessage(WM_COMMAND, ID_NODE_DELETE, 0);
    // monitorMessages(0) expects no message at all, because UPS-A still holds 127.0.0.2.
    EXPECT_EQ(monitorMessages(0), std::vector<std::string>{});
    // Its last node: DEL_ONE_DEVICE; the Delete key of the navigation block does it.
    clickTree(idOf("UPS-B"));
    // The key goes to the inner QTreeView, the widget that receives the keyboard events.
    QTest::keyClick(tree().findChild<QTreeView *>(), Qt::Key_Delete);
    EXPECT_EQ(monitorMessages(1), std::vector<std::string>{pipetest::message("DEL_ONE_DEVICE", pipetest::addressRecord("127.0.0.3"))});
    EXPECT_EQ(treeChildren(idOf("Room")), (QStringList{"UPS-A", "Cabinet"}));
    // The keypad's Delete does nothing.
    clickTree(idOf("Cabinet"));
    QTest::keyClick(tree().findChild<QTreeView *>(), Qt::Key_Delete, Qt::KeypadModifier);
    // A nonzero id means Cabinet is still in the node list.
    EXPECT_NE(idOf("Cabinet"), 0u);
    // A group goes with its devices: the monitor forgets each one whose last node went.
    clickTree(idOf("Site"));
    m_tree->SendMessage(WM_COMMAND, ID_EDIT_DELETE, 0);
    EXPECT_EQ(monitorMessages(1), std::vector<std::string>{pipetest::message("DEL_ONE_DEVICE", pipetest::addressRecord("127.0.0.9"))});
    EXPECT_EQ(idOf("Deep UPS"), 0u);
    // UPS-A hall went earlier and Site goes now, which leaves Room alone under the root.
    EXPECT_EQ(treeChildren(tree().GetRootItem()), (QStringList{"Room"}));
    // The list's Delete runs in the tree and then tells the monitor to tidy up.
    clickTree(idOf("Room"));
    useReportView();
    clickList(listRow("UPS-A"));
    m_list->SendMessage(WM_COMMAND, ID_NODE_DELETE, 0);
    // From the list, DEL_ONE_DEVICE is followed by NOTIFY_DEL_MSG; the deletes made in the tree
    // above sent none.
    EXPECT_EQ(monitorMessages(2), (std::vector<std::string>{pipetest::message("DEL_ONE_DEVICE", pipetest::addressRecord("127.0.0.2")),
                                                          pipetest::message("NOTIFY_DEL_MSG")}));
    EXPECT_EQ(listColumn(0), QStringList{"Cabinet"});
}

TEST_F(MapViews, NewGroupsTakeTheSmallestFreeNumberUnderTheirParent)
{
    openMapFile(storedMap());
    QStringList entries;
    // The menu's answer adds the first new group, and the SendMessage below adds the second.
    chooseInNextMenu("Add &Group", &entries);
    clickTree(tree().GetRootItem(), Qt::RightButton);
    EXPECT_EQ(entries, (QStringList{"Add &Group", "Add &Device"}));
    m_tree->SendMessage(WM_COMMAND, ID_EDIT_ADD_GROUP, 0);
    // Both new groups are appended after the stored root children. The menu's group took Group1,
    // the smallest free number, and the command's took Group2.
    EXPECT_EQ(treeChildren(tree().GetRootItem()), (QStringList{"Site", "Room", "UPS-A hall", "Group1", "Group2"}));
    EXPECT_EQ(nodeNamed("Group2").m_cLevel, 1);
    // Under another parent the count starts again.
    clickTree(idOf("Room"));
    m_tree->SendMessage(WM_COMMAND, ID_EDIT_ADD_GROUP, 0);
    // Room had no GroupN child, so its new group is Group1 again, last among Room's children.
    EXPECT_EQ(treeChildren(idOf("Room")).last(), "Group1");
    EXPECT_EQ(nodeNamed("Group1").m_cLevel, 1) << "the root's Group1 comes first in the list";

    // A level-8 group offers no Add Group.
    entries.clear();
    // An empty text matches no entry, so the menu only records its items and closes.
    chooseInNextMenu("", &entries);
    clickTree(idOf("Level8"), Qt::RightButton);
    EXPECT_TRUE(entries.contains("Add &Group (greyed)")) << qPrintable(entries.join(u'|'));
}

TEST_F(MapViews, RenamingInTheTreeKeepsTheRulesAndRenamesADeviceEverywhere)
{
    openMapFile(storedMap());
    // Each rename selects the item, starts the edit by command, types the text and ends with the
    // given key. It then waits until the editor is gone and posted messages have run, so the
    // checks see the outcome.
    const auto rename = [&](HTREEITEM item, const QString &text, Qt::Key key = Qt::Key_Return) {
        clickTree(item);
        m_tree->SendMessage(WM_COMMAND, ID_EDIT_RENAME, 0);
        CEdit *editor = tree().GetEditControl();
        ASSERT_NE(editor, nullptr);
        // Raising the editor's limit lets texts longer than that limit reach the name check, as a
        // paste could.
        editor->lineEdit()->setMaxLength(100); // a paste may bring more than the limit
        editor->SetWindowText(text);
        QTest::keyClick(editor->lineEdit(), key);
        harness::pumpUntil([&] { return !tree().GetEditControl(); });
        harness::pumpPosted();
    };
    // The text as RecordedBoxes stores it: the caption, ": " and then the message.
    const QString refusal = "Error: Illegal Device/Group name !\n\nPlease follow these rule:\n"
                            "1.Name length must exceed zero,and less than 32.\n2.Cannot use '^','*','$'.\n"
                            "3.The final character cannot be space.\n";
    // Each bad name must bring exactly one box with the rules and leave the label as it was. The
    // cases are empty, containing $ or ^, ending in a space, and 64 characters long.
    for (const QString &bad : {QString(""), QString("Cash$"), QString("Trailing "), QString("a^b"), QString(64, 'x')}) {
        m_boxes.texts.clear();
        rename(idOf("Cabinet"), bad);
        EXPECT_EQ(m_boxes.texts, QStringList{refusal}) << qPrintable(bad);
        EXPECT_EQ(tree().GetItemText(idOf("Cabinet")), "Cabinet");
    }
    m_boxes.texts.clear();
    // A sibling's name is turned away without a box: Cabinet is still found by name below, and the
    // box list stays empty.
    rename(idOf("Cabinet"), "UPS-B"); // a device's name under the same parent
    rename(idOf("Cabinet"), "Other", Qt::Key_Escape);
    EXPECT_EQ(tree().GetItemText(idOf("Cabinet")), "Cabinet");
    EXPECT_TRUE(m_boxes.texts.isEmpty());
    // 63 characters is accepted in the tree, one fewer than the refused 64.
    rename(idOf("Cabinet"), QString(63, 'c'));
    EXPECT_EQ(tree().GetItemText(idOf(QString(63, 'c'))), QString(63, 'c'));

    const HTREEITEM hall = nodeNamed("UPS-A hall").m_nId;
    // UPS-A shares its address with UPS-A hall, so the hall's label, its node and GetNodeName
    // change as well. The renamed node's id still equals its tree item.
    rename(idOf("UPS-A"), "Main UPS");
    EXPECT_EQ(tree().GetItemText(hall), "Main UPS");
    EXPECT_EQ(nodeNamed("Main UPS").m_nId, idOf("Main UPS"));
    EXPECT_EQ(m_document->GetNodeName(hall), "Main UPS");
}

TEST_F(MapViews, TheListsEditCancelledWithEscapeLeavesTheName)
{
    openMapFile(storedMap());
    clickTree(idOf("Room"));
    useReportView();
    clickList(listRow("UPS-B"));
    m_list->SendMessage(WM_COMMAND, ID_EDIT_RENAME, 0);
    CEdit *editor = list().GetEditControl();
    ASSERT_NE(editor, nullptr);
    editor->SetWindowText("Nobody wants this");
    QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
    // Nothing may change: the edit's end is handled, then a while passes.
    ASSERT_TRUE(harness::pumpUntil([&] { return !list().GetEditControl(); }));
    harness::pumpPosted();
    // The extra 50 ms gives any late posted update time to show before the checks.
    harness::pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(list().GetItemText(listRow("UPS-B"), 0), "UPS-B");
    EXPECT_EQ(tree().GetItemText(idOf("UPS-B")), "UPS-B");

    // An accepted name of 64 characters keeps 63 and reaches every node of the address.
    clickList(listRow("UPS-A"));
    // ID_NODE_RENAME opens the same list editor that ID_EDIT_RENAME did above.
    m_list->SendMessage(WM_COMMAND, ID_NODE_RENAME, 0);
    editor = list().GetEditControl();
    ASSERT_NE(editor, nullptr);
    editor->lineEdit()->setMaxLength(100);
    editor->SetWindowText(QString(64, 'n'));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    // The tree refused 64 characters; the list's edit instead keeps the first 63.
    const QString kept(63, 'n');
    // The list's rename reaches the tree by a posted message.
    harness::pumpUntil([&] { return listRow(kept) >= 0 && tree().GetItemText(idOf(kept)) == kept; });
    EXPECT_EQ(list().GetItemText(listRow(kept), 0), kept);
    EXPECT_EQ(tree().GetItemText(idOf(kept)), kept);
    EXPECT_EQ(m_document->GetNodeName(nodeNamed(kept).m_nId), kept);
    int named = 0;
    for (const Node &n : std::as_const(m_document->m_nodeList))
        named += n.m_strName == kept;
    EXPECT_EQ(named, 2);
}

TEST_F(MapViews, CutAndCopyPasteBetweenGroups)
{
    openMapFile(storedMap());
    clickTree(idOf("Room"));
    useReportView();
    clickList(listRow("UPS-B"));
    // The cut only fills g_nodeClipboard; UPS-B stays in Room until the paste.
    m_list->SendMessage(WM_COMMAND, ID_LIST_CUT_DEVICE, 0);
    ASSERT_EQ(g_nodeClipboard.size(), 1);
    clickTree(idOf("Spare"));
    QStringList entries;
    chooseInNextMenu("&Paste", &entries);
    // A right click at (300, 300) in the viewport lands past Spare's rows, so the menu opens with
    // nothing selected, which is where Paste is offered.
    QTest::mouseClick(listViewport(), Qt::RightButton, {}, QPoint(300, 300));
    harness::pumpUntil([&] { return treeChildren(idOf("Spare")) == QStringList{"UPS-B"}; });
    EXPECT_EQ(entries, (QStringList{"Add &Group", "Add &Device", "&Paste"}));
    EXPECT_EQ(treeChildren(idOf("Spare")), QStringList{"UPS-B"});
    EXPECT_EQ(treeChildren(idOf("Room")), (QStringList{"UPS-A", "Cabinet"}));
    // Paste moves the node: UPS-B leaves Room and takes level 3 under Spare, which is at level 2.
    EXPECT_EQ(nodeNamed("UPS-B").m_cLevel, 3);
    EXPECT_EQ(nodeNamed("UPS-B").m_nParentId, idOf("Spare"));

    // A copy pasted back where its address already is: refused, by name of the address.
    clickTree(idOf("Room"));
    clickList(listRow("UPS-A"));
    m_list->SendMessage(WM_COMMAND, ID_EDIT_COPY_DEVICE, 0);
    // Index -1 clears the selection of every row. The toolbar test shows Paste disabled while an
    // item is selected.
    list().SetItemState(-1, 0, LVIS_SELECTED);
    m_boxes.texts.clear();
    m_list->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    harness::pumpUntil([&] { return !m_boxes.texts.isEmpty(); });
    // The refusal names the address, not the device.
    EXPECT_EQ(m_boxes.texts, QStringList{"Error: Not Allow to paste repeated device(127.0.0.2)."});
    // At the root it lands at level 1, and the original stays.
    clickTree(idOf("Spare"));
    clickList(listRow("UPS-B"));
    m_list->SendMessage(WM_COMMAND, ID_LIST_COPY_DEVICE, 0);
    clickTree(tree().GetRootItem());
    // ID_LIST_PASTE at the root turns the copy into a level-1 node. The UPS-B under Spare stays at
    // level 3.
    m_list->SendMessage(WM_COMMAND, ID_LIST_PASTE, 0);
    harness::pumpUntil([&] { return treeChildren(tree().GetRootItem()).contains("UPS-B"); });
    EXPECT_EQ(treeChildren(tree().GetRootItem()), (QStringList{"Site", "Room", "UPS-A hall", "UPS-B"}));
    EXPECT_EQ(treeChildren(idOf("Spare")), QStringList{"UPS-B"});
    QList<uint8_t> levels;
    for (const Node &n : std::as_const(m_document->m_nodeList))
        if (n.m_strName == "UPS-B")
            levels << n.m_cLevel;
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (QList<uint8_t>{1, 3}));
}

TEST_F(MapViews, SortingEachColumnStepsThroughItsThreeStates)
{
    // One group with four devices, each with the stored status given in the table.
    QList<Node> nodes{node(NodeKind::Group, 8000, 0, 1, "Hall")};
    const struct
    {
        const char *name, *ip, *firmware, *mac;
        uint8_t status;
    } devices[] = {{"b-ups", "10.0.0.10", "v2.1", "00:C0", 4}, {"A-ups", "fd00::7", "v1.0", "00:A0", 6},
                   {"c-ups", "10.0.0.2", "v3.0", "00:B0", 0},  {"d-ups", "9.255.0.1", "V0.9", "00:D0", 5}};
    // The ids run from 8001 to 8004 in table order, which is also the list's unsorted row order.
    uint32_t id = 8001;
    for (const auto &d : devices) {
        Node device = node(NodeKind::Device, id++, 8000, 2, d.name, d.ip, d.status);
        device.m_product.edit().m_strFirmware = d.firmware;
        device.m_strMac = d.mac;
        nodes << device;
    }
    openMapFile(nodes);
    // A loaded map starts Normal but for Ignore; the events bring the rest.
    deviceStatus("10.0.0.10", kEventWarning);
    deviceStatus("9.255.0.1", kEventCritical);
    clickTree(idOf("Hall"));
    useReportView();
    // The order after a third header click: the node list's own order.
    const QStringList listOrder{"b-ups", "A-ups", "c-ups", "d-ups"};
    const struct
    {
        int column;
        QStringList ascending, descending;
    } cases[] = {
        {0, {"A-ups", "b-ups", "c-ups", "d-ups"}, {"d-ups", "c-ups", "b-ups", "A-ups"}},
        {1, {"d-ups", "c-ups", "b-ups", "A-ups"}, {"A-ups", "b-ups", "c-ups", "d-ups"}},
        {2, {"d-ups", "A-ups", "b-ups", "c-ups"}, {"c-ups", "b-ups", "A-ups", "d-ups"}},
        {3, {"c-ups", "b-ups", "d-ups", "A-ups"}, {"d-ups", "b-ups", "c-ups", "A-ups"}},
        {4, {"A-ups", "c-ups", "b-ups", "d-ups"}, {"d-ups", "b-ups", "c-ups", "A-ups"}},
    };
    // Three clicks on each column: ascending, then descending, then back to node order.
    for (const auto &c : cases) {
        clickHeader(c.column);
        EXPECT_EQ(listColumn(0), c.ascending) << c.column;
        clickHeader(c.column);
        EXPECT_EQ(listColumn(0), c.descending) << c.column;
        clickHeader(c.column);
        EXPECT_EQ(listColumn(0), listOrder) << c.column;
    }
    // A sorted status column stays sorted when a status changes.
    clickHeader(3);
    deviceStatus("10.0.0.2", kEventCritical);
    // c-ups turns Critical and moves at once. It lands just before d-ups, also Critical, so equal
    // statuses keep node order.
    EXPECT_EQ(listColumn(0), (QStringList{"b-ups", "c-ups", "d-ups", "A-ups"}));
}

// Each tick swaps the alarm icon of exactly the rows that show one, however
// the rows came to show it: statuses changing, rows sorted, the list filled
// anew.
TEST_F(MapViews, EachTickSwapsTheAlarmIconsOfExactlyTheRowsThatShowOne)
{
    // Hall holds the group Rack and the devices A, B and C. D sits inside Rack, so its status
    // shows on Rack's row.
    openMapFile({node(NodeKind::Group, 8200, 0, 1, "Hall"), node(NodeKind::Group, 8201, 8200, 2, "Rack"),
                 node(NodeKind::Device, 8202, 8200, 2, "A", "127.0.0.2"),
                 node(NodeKind::Device, 8203, 8200, 2, "B", "127.0.0.3"),
                 node(NodeKind::Device, 8204, 8200, 2, "C", "127.0.0.4"),
                 node(NodeKind::Device, 8205, 8201, 3, "D", "127.0.0.5")});
    clickTree(idOf("Hall"));
    useReportView();
    const auto images = [&] {
        QList<int> out;
        for (int row = 0; row < list().GetItemCount(); ++row)
            out << list().GetItemImage(row);
        return out;
    };
    // Pairs of images that a tick swaps, listed in both directions. Any other image must stay as
    // it is.
    const QHash<int, int> partners{{1, 42}, {2, 43}, {8, 44}, {9, 45}, {42, 1}, {43, 2}, {44, 8}, {45, 9}};
    // Sends one WM_BLINK_TICK and checks that each row took its partner image or kept its own. It
    // returns how many rows had a partner before the tick.
    const auto tick = [&] {
        const QList<int> before = images();
        const QStringList names = listColumn(0);
        m_list->SendMessage(WM_BLINK_TICK, 0, 0);
        const QList<int> after = images();
        int blinking = 0;
        for (qsizetype row = 0; row < before.size(); ++row) {
            EXPECT_EQ(after.value(row), partners.value(before[row], before[row])) << names[row].toStdString();
            blinking += partners.contains(before[row]) ? 1 : 0;
        }
        return blinking;
    };
    // No alarm yet, so nothing blinks.
    EXPECT_EQ(tick(), 0);
    deviceStatus("127.0.0.2", kEventCritical);
    EXPECT_EQ(tick(), 1);
    deviceStatus("127.0.0.5", kEventWarning); // Rack's row
    // A and Rack now blink.
    EXPECT_EQ(tick(), 2);
    clickHeader(0);
    // Sorting moves the rows, yet the same two rows swap.
    EXPECT_EQ(tick(), 2);
    deviceStatus("127.0.0.4", kEventWarning);
    deviceStatus("127.0.0.2", kEventNormal);
    // A is normal again and C warns, so it is still two: Rack and C.
    EXPECT_EQ(tick(), 2);
    // A second tick swaps each image back; because the pairs map both ways, the same check holds.
    EXPECT_EQ(tick(), 2);
    clickTree(tree().GetRootItem());
    // Leaving Hall and selecting it again fills the list anew, and the two alarm rows still swap.
    clickTree(idOf("Hall"));
    EXPECT_EQ(tick(), 2);
    deviceStatus("127.0.0.3", kEventCritical);
    // B joins the two, making three.
    EXPECT_EQ(tick(), 3);
}

// The desktop's own handler on a machine with no web browser: xdg-open
// finds none (and ends with 3, as it does then), or is not there at all.
TEST_F(MapViews, BrowseWithoutABrowserSaysSo)
{
    openMapFile({node(NodeKind::Group, 8200, 0, 1, "Hall"), node(NodeKind::Device, 8201, 8200, 2, "Web", "127.0.0.2")});
    clickTree(idOf("Hall"));
    // Without a recorded shell, browsing goes to the desktop's own handler.
    platform::setShellService(nullptr);
    // Saved so PATH can be restored once the loop ends.
    const QByteArray path = qgetenv("PATH");
    m_folder.write("handler/xdg-open",
                   "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    // Owner read and execute permissions let the script run.
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(m_folder.file("handler/xdg-open")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QDir().mkpath(QString::fromStdString(m_folder.file("empty")));
    // PATH first holds only the failing script, then only an empty folder with no handler at all.
    // Both must end in the same box.
    for (const char *folder : {"handler", "empty"}) {
        qputenv("PATH", QByteArray::fromStdString(m_folder.file(folder)));
        m_boxes.texts.clear();
        clickList(listRow("Web"));
        m_list->SendMessage(WM_COMMAND, ID_NODE_BROWSE, 0);
        EXPECT_TRUE(harness::pumpUntil([&] { return !m_boxes.texts.isEmpty(); })) << folder;
        EXPECT_EQ(m_boxes.texts, QStringList{"Velmora: No web browser could be started for http://127.0.0.2."}) << folder;
    }
    qputenv("PATH", path);
}

TEST_F(MapViews, AlertsBlinkAndIgnoreResumeAcknowledgeAndBrowseActOnTheDevice)
{
    // Odd's address contains a ';' followed by a command; Six has an IPv6 address.
    QList<Node> nodes{node(NodeKind::Group, 8100, 0, 1, "Hall"),
                      node(NodeKind::Device, 8101, 8100, 2, "Critical", "127.0.0.2", 5),
                      node(NodeKind::Device, 8102, 8100, 2, "Calm", "127.0.0.3", 0),
                      node(NodeKind::Device, 8103, 8100, 2, "Odd", "127.0.0.4;xdg-open /etc", 0),
                      node(NodeKind::Device, 8104, 8100, 2, "Six", "fd00::6", 0)};
    openMapFile(nodes);
    deviceStatus("127.0.0.2", kEventCritical);
    clickTree(idOf("Hall"));
    const int critical = listRow("Critical");
    // The frame's own 360 ms tick may have come meanwhile: start from either phase.
    const int phase = list().GetItemImage(critical);
    // The two images between which a critical row alternates.
    ASSERT_TRUE(phase == 8 || phase == 44) << phase;
    m_list->SendMessage(WM_BLINK_TICK, 0, 0);
    // One tick moves the row to the other phase, while Calm, which has no alarm, keeps its image.
    EXPECT_EQ(list().GetItemImage(critical), phase == 8 ? 44 : 8);
    EXPECT_EQ(list().GetItemImage(listRow("Calm")), 13);
    m_list->SendMessage(WM_BLINK_TICK, 0, 0);
    EXPECT_EQ(list().GetItemImage(critical), phase);

    // Ignore, then Resume, from the device's menu.
    useReportView();
    chooseInNextMenu("Ignore");
    clickList(listRow("Calm"), {}, Qt::RightButton);
    // Ignore changes Calm's image and stores kStatusIgnore in its node.
    harness::pumpUntil([&] { return list().GetItemImage(listRow("Calm")) == 7; });
    EXPECT_EQ(nodeNamed("Calm").m_cStatus, kStatusIgnore);
    EXPECT_EQ(list().GetItemImage(listRow("Calm")), 7);
    chooseInNextMenu("Resume");
    clickList(listRow("Calm"), {}, Qt::RightButton);
    // Resume sets the node's status back to 0.
    harness::pumpUntil([&] { return nodeNamed("Calm").m_cStatus == 0; });
    EXPECT_EQ(nodeNamed("Calm").m_cStatus, 0);

    chooseInNextMenu("Acknowledge");
    clickList(listRow("Critical"), {}, Qt::RightButton);
    harness::pumpUntil([&] { return !m_trapHistories.isEmpty(); });
    // The acknowledge reaches the trapHistory hook, which the fixture records with " ack" after
    // the address.
    EXPECT_EQ(m_trapHistories, QStringList{"127.0.0.2 ack"});

    for (const char *name : {"Critical", "Odd", "Six"}) {
        clickList(listRow(name));
        m_list->SendMessage(WM_COMMAND, ID_NODE_BROWSE, 0);
    }
    // Three browses give two opens: Odd's address opens nothing, and the IPv6 address is put in
    // brackets.
    EXPECT_EQ(m_shell.opened, (QStringList{"http://127.0.0.2", "http://[fd00::6]"}));

    // A double click on a device in alarm acknowledges and shows its properties.
    m_boxes.texts.clear();
    QTest::mouseDClick(listViewport(), Qt::LeftButton, {}, listLabel(listRow("Critical")));
    // Waits for both results: a second trap history entry and the properties box.
    harness::pumpUntil([&] { return m_trapHistories.size() >= 2 && !m_boxes.texts.isEmpty(); });
    EXPECT_EQ(m_trapHistories.size(), 2);
    EXPECT_EQ(m_boxes.texts, QStringList{"Device Properties: Device Name: Critical\nIP Address: 127.0.0.2\nMAC Address: ?\n"
                                         "Firmware Version: ?\nStatus: Critical\nFinal Trap:None"});
}

TEST_F(MapViews, DraggingPlacesAnIconAndReordersATreeDevice)
{
    openMapFile(storedMap());
    // In the tree: UPS-A dropped on the icon of Cabinet goes after it, also in the map.
    QWidget *viewport = treeViewport();
    // The drag starts on UPS-A's label.
    const QPoint start = treeLabel(idOf("UPS-A"));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The first step, 20 px down, starts the drag; the second ends over Cabinet's icon, 10 px left
    // of its label. Each move carries the held left button.
    for (const QPoint to : {start + QPoint(0, 20), treeIcon(idOf("Cabinet"))}) {
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, treeIcon(idOf("Cabinet")));
    harness::pumpUntil([&] { return treeChildren(idOf("Room")) == QStringList{"UPS-B", "Cabinet", "UPS-A"}; });
    EXPECT_EQ(treeChildren(idOf("Room")), (QStringList{"UPS-B", "Cabinet", "UPS-A"}));
    // Collects Room's children in node-list order.
    QStringList order;
    for (const Node &n : std::as_const(m_document->m_nodeList))
        if (n.m_nParentId == idOf("Room"))
            order << n.m_strName;
    EXPECT_EQ(order, (QStringList{"UPS-B", "Cabinet", "UPS-A"}));
    // Moving the node keeps its id equal to its tree item.
    EXPECT_EQ(nodeNamed("UPS-A").m_nId, idOf("UPS-A"));

    // In the icon view a device is placed where it is dropped.
    clickTree(idOf("Room"));
    const int row = listRow("UPS-B");
    QPoint before;
    ASSERT_TRUE(list().GetItemPosition(row, &before));
    QWidget *icons = listViewport();
    const QPoint grab = listLabel(row);
    QTest::mousePress(icons, Qt::LeftButton, {}, grab);
    // The drop point is 150 px right of and 90 px below the grab point. Both the node's stored
    // position and the item's position must move by that offset.
    const QPoint drop = grab + QPoint(150, 90);
    for (const QPoint to : {grab + QPoint(20, 0), drop}) {
        QMouseEvent move(QEvent::MouseMove, to, icons->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(icons, &move);
    }
    QTest::mouseRelease(icons, Qt::LeftButton, {}, drop);
    harness::pumpUntil([&] {
        const Node moved = nodeNamed("UPS-B");
        return QPoint(moved.m_nPosX, moved.m_nPosY) == before + QPoint(150, 90);
    });
    const Node moved = nodeNamed("UPS-B");
    EXPECT_EQ(QPoint(moved.m_nPosX, moved.m_nPosY), before + QPoint(150, 90));
    QPoint after;
    ASSERT_TRUE(list().GetItemPosition(listRow("UPS-B"), &after));
    EXPECT_EQ(after, before + QPoint(150, 90));
}

TEST_F(MapViews, TheActivePanesTableEnablesTheFramesMenuAndToolbar)
{
    openMapFile(storedMap());
    // The tree is active: copy, cut and paste belong to the list.
    clickTree(idOf("Room"));
    // buttonBecomes waits for the idle update to run; after it, the other buttons are read
    // directly.
    EXPECT_TRUE(buttonBecomes(ID_JUMP_TO_PARENT_GROUP, true));
    EXPECT_EQ(toolBar()->GetToolTipText(ID_JUMP_TO_PARENT_GROUP), "Jump to parent group");
    EXPECT_FALSE(toolBar()->IsButtonEnabled(ID_EDIT_COPY_DEVICE));
    EXPECT_FALSE(toolBar()->IsButtonEnabled(ID_EDIT_PASTE));
    EXPECT_TRUE(toolBar()->IsButtonEnabled(ID_EDIT_DELETE));
    // Pop-up 1 holds the edit commands; entries that open sub-menus are left out.
    EXPECT_EQ(menuBarEntries(1), (QStringList{"&Copy Device (greyed)", "&Cut Device (greyed)", "&Paste (greyed)",
                                               "&Delete", "&Rename", "Add &Group", "Add &Device"}));
    // Browse in pop-up 2 is greyed while the tree is the active pane.
    EXPECT_TRUE(menuBarEntries(2).contains("&Browse (greyed)"));
    // At the root there is no parent to jump to, nor anything to delete.
    clickTree(tree().GetRootItem());
    EXPECT_TRUE(buttonBecomes(ID_JUMP_TO_PARENT_GROUP, false));
    EXPECT_FALSE(toolBar()->IsButtonEnabled(ID_EDIT_DELETE));

    // A click in the list makes it the active pane: a selected device can be copied.
    clickTree(idOf("Room"));
    useReportView();
    clickList(listRow("UPS-A"));
    EXPECT_TRUE(buttonBecomes(ID_EDIT_COPY_DEVICE, true));
    EXPECT_TRUE(toolBar()->IsButtonEnabled(ID_EDIT_CUT_DEVICE));
    EXPECT_FALSE(toolBar()->IsButtonEnabled(ID_EDIT_PASTE)) << "an item is selected";
    EXPECT_EQ(toolBar()->GetToolTipText(ID_EDIT_COPY_DEVICE), "Copy Device(s)");
    EXPECT_TRUE(menuBarEntries(2).contains("&Browse"));
    // The Edit menu's Copy reaches the list, the active view.
    m_frame->SendMessage(WM_COMMAND, ID_EDIT_COPY_DEVICE, 0);
    ASSERT_EQ(g_nodeClipboard.size(), 1);
    EXPECT_EQ(g_nodeClipboard.first().m_strName, "UPS-A");
    // With nothing selected the copied device can be pasted.
    QTest::mouseClick(listViewport(), Qt::LeftButton, {}, QPoint(listViewport()->width() - 5, listViewport()->height() - 5));
    EXPECT_TRUE(buttonBecomes(ID_EDIT_PASTE, true));
    EXPECT_FALSE(toolBar()->IsButtonEnabled(ID_EDIT_COPY_DEVICE));
    // Taken while Copy is greyed and Paste is enabled.
    screenshot("mapviews-disabled-toolbar-buttons");

    // No group can go below level 8, from either pane.
    clickTree(idOf("Level8"));
    // Level8 is selected in the tree, so Add Group turns off.
    EXPECT_TRUE(buttonBecomes(ID_EDIT_ADD_GROUP, false));
    EXPECT_TRUE(menuBarEntries(1).contains("Add &Group (greyed)"));
    // Selecting Deep UPS makes the list active, yet Add Group stays greyed because the device's
    // group is Level8.
    clickList(listRow("Deep UPS"));
    EXPECT_TRUE(buttonBecomes(ID_EDIT_COPY_DEVICE, true));
    EXPECT_FALSE(toolBar()->IsButtonEnabled(ID_EDIT_ADD_GROUP));
}

TEST_F(MapViews, TheDeviceMenuOffersTheAdapterLogOnIPv4MapsOnly)
{
    openMapFile(storedMap());
    clickTree(idOf("Room"));
    useReportView();
    // The entry hands the selected device's address to the adapterLog hook.
    chooseInNextMenu("Orba Log");
    clickList(listRow("UPS-B"), {}, Qt::RightButton);
    harness::pumpUntil([&] { return !m_adapterLogs.isEmpty(); });
    EXPECT_EQ(m_adapterLogs, QStringList{"127.0.0.3"});
    // A group first among the selected: the viewer comes without a device.
    clickTree(tree().GetRootItem());
    clickList(listRow("Site"));
    clickList(listRow("UPS-A hall"), Qt::ControlModifier);
    chooseInNextMenu("Orba Log");
    clickList(listRow("UPS-A hall"), {}, Qt::RightButton);
    harness::pumpUntil([&] { return m_adapterLogs.size() >= 2; });
    // With a group first among the selected rows, the hook gets an empty address.
    EXPECT_EQ(m_adapterLogs, (QStringList{"127.0.0.3", ""}));

    {
        // g_nIpMode is written under g_csSnmp. With it at 0, the entry is greyed.
        platform::CAutoCriticalSection lock(&g_csSnmp);
        g_nIpMode = 0;
    }
    QStringList entries;
    chooseInNextMenu("Orba Log", &entries);
    // A plain click leaves UPS-A hall as the only selected row before the right click.
    clickList(listRow("UPS-A hall"));
    clickList(listRow("UPS-A hall"), {}, Qt::RightButton);
    // A greyed entry opens nothing: the menu is handled, then a while passes.
    harness::pumpUntil([&] { return !entries.isEmpty(); });
    harness::pumpPosted();
    harness::pumpFor(std::chrono::milliseconds(50));
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        // g_nIpMode is set to 1 under the same lock before the checks.
        g_nIpMode = 1;
    }
    EXPECT_TRUE(entries.contains("Orba Log (greyed)")) << qPrintable(entries.join(u'|'));
    // Still two logs: the greyed entry opened nothing.
    EXPECT_EQ(m_adapterLogs.size(), 2);
}

TEST_F(MapViews, ANewMapWhileAGroupIsSelectedLeavesOnlyTheRoot)
{
    openMapFile(storedMap());
    clickTree(idOf("Level2"));
    // The new map is made through framework::ID_FILE_NEW while Level2 is selected.
    m_frame->SendMessage(WM_COMMAND, framework::ID_FILE_NEW, 0);
    harness::pumpUntil([&] { return tree().GetCount() == 1u && list().GetItemCount() == 0; });
    harness::pumpPosted();
    EXPECT_EQ(tree().GetCount(), 1u);
    EXPECT_EQ(treeImage(tree().GetRootItem()), 20);
    // The current group falls back to the root item.
    EXPECT_EQ(m_document->m_nCurrentGroup, tree().GetRootItem());
    EXPECT_EQ(list().GetItemCount(), 0);
}

// The rows keep no texts of their own: each row reads its node, found by
// the row's id also when the node list moved before the next rebuild (a
// node put in front, another taken out), and shows what the node holds now.
TEST_F(MapViews, TheListsRowsReadTheirNodes)
{
    openMapFile(storedMap());
    clickTree(idOf("Room"));
    const QStringList names{"UPS-A", "UPS-B", "Cabinet"};
    ASSERT_EQ(listColumn(0), names);
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        QList<Node> &nodes = m_document->m_nodeList;
        nodes.prepend(node(NodeKind::Device, 7900, 0, 1, "Newcomer", "127.0.0.50"));
        nodes.removeIf([](const Node &n) { return n.m_strName == "Spare"; });
        for (Node &n : nodes)
            if (n.m_strName == "UPS-B")
                n.m_product.edit().m_strFirmware = QStringLiteral("v3.0");
    }
    EXPECT_EQ(listColumn(0), names);
    // Cabinet is a group, so its address and firmware columns are empty.
    EXPECT_EQ(listColumn(1), (QStringList{"127.0.0.2", "127.0.0.3", ""}));
    // UPS-B's new firmware shows at once, without a rebuild.
    EXPECT_EQ(listColumn(2), (QStringList{"?", "v3.0", ""}));
}

TEST_F(MapViews, BothPanesShowANestedMapWithItsStatuses)
{
    QList<Node> nodes = storedMap();
    Node box = node(NodeKind::StorageBox, 7400, 7200, 2, "Backup NAS", "127.0.0.6");
    box.m_extras.edit().m_nStorageState = 2;
    // storedMap has 15 nodes, and index 12 is Cabinet, so the box goes just before it. Old UPS,
    // inserted at 12 afterwards, comes before the box: Room lists UPS-A, UPS-B, Old UPS, Backup
    // NAS, Cabinet.
    nodes.insert(12, box);
    Node ignored = node(NodeKind::Device, 7401, 7200, 2, "Old UPS", "127.0.0.7", kStatusIgnore);
    nodes.insert(12, ignored);
    // The firmware ends with the id's last digit and the MAC with its last two, zero-padded: 7201
    // gives "v2.11" and a MAC ending ":01". Groups keep their MAC.
    for (Node &n : nodes) {
        if (n.isDevice())
            n.m_product.edit().m_strFirmware = QStringLiteral("v2.1%1").arg(n.m_nId % 10);
        n.m_strMac = n.isDevice() ? QStringLiteral("00:22:C7:00:%1").arg(n.m_nId % 100, 2, 10, QLatin1Char('0')) : n.m_strMac;
    }
    openMapFile(nodes);
    deviceStatus("127.0.0.2", kEventCritical);
    deviceStatus("127.0.0.3", kEventWarning);
    deviceStatus("127.0.0.9", kEventDisconnect);
    // Level8 first, then Room, so the list shown is Room's.
    clickTree(idOf("Level8"));
    clickTree(idOf("Room"));
    EXPECT_EQ(treeImage(tree().GetRootItem()), 15);
    // Room's rows in node order.
    EXPECT_EQ(listColumn(3), (QStringList{"Critical", "Warning", "Ignore", "Reboot", "Normal"}));
    // Large icons in the icon view, small ones in the rows.
    const auto iconSize = [&](int row) {
        return list().currentView()->model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>().size();
    };
    EXPECT_EQ(iconSize(0), QSize(32, 32));
    EXPECT_EQ(iconSize(4), QSize(32, 32));
    // No settle, so the picture is taken before the frame's blink tick can swap icons.
    screenshot("mapviews-tree-and-icon-view", nullptr, false);
    m_list->SendMessage(WM_BLINK_TICK, 0, 0);
    EXPECT_EQ(iconSize(0), QSize(32, 32)) << "the blink partner is large too";
    screenshot("mapviews-icon-view-blinking", nullptr, false);
    // The empty choice only sends the open menu to the screenshots and closes it.
    chooseInNextMenu("", nullptr, "mapviews-device-menu");
    clickList(listRow("UPS-B"), {}, Qt::RightButton);
    useReportView();
    // The report view's rows use small icons.
    EXPECT_EQ(iconSize(0), QSize(16, 16));
    clickHeader(3);
    // A single click sorts the status column ascending.
    EXPECT_EQ(listColumn(0), (QStringList{"Backup NAS", "Cabinet", "UPS-B", "UPS-A", "Old UPS"}));
    screenshot("mapviews-tree-and-report-view-sorted-by-status");
}

TEST_F(MapViews, AddDeviceSkipsAnAddressTheGroupHasAndNamesItEverywhere)
{
    openMapFile(storedMap());
    // Replaces the dialog: it fills g_addDeviceList and returns IDOK. Of the three nodes, UPS-D
    // has no kMarkAddUp and never appears below.
    treeDialogs().addDevice = [](framework::CWnd *) {
        Node known = MapViews::node(NodeKind::Device, 0, 0, 0, "UPS-A again", "127.0.0.2");
        known.m_extras.edit().m_strMark = kMarkAddUp;
        Node fresh = MapViews::node(NodeKind::Device, 0, 0, 0, "UPS-C", "127.0.0.5");
        fresh.m_extras.edit().m_strMark = kMarkAddUp;
        fresh.m_product.edit().m_strModel = QStringLiteral("21010217");
        Node unchosen = MapViews::node(NodeKind::Device, 0, 0, 0, "UPS-D", "127.0.0.8");
        g_addDeviceList = {known, fresh, unchosen};
        return INT_PTR(IDOK);
    };
    clickTree(idOf("Room"));
    useReportView();
    chooseInNextMenu("Add &Device");
    QTest::mouseClick(listViewport(), Qt::RightButton, {}, QPoint(300, 300));
    harness::pumpUntil([&] { return listColumn(0).contains("UPS-C") && treeChildren(idOf("Room")).contains("UPS-C"); });
    harness::pumpPosted();
    EXPECT_EQ(m_boxes.texts, QStringList{"Error: 127.0.0.2 already exist in this Group !"});
    EXPECT_EQ(treeChildren(idOf("Room")), (QStringList{"UPS-A", "UPS-B", "Cabinet", "UPS-C"}));
    EXPECT_EQ(listColumn(0), (QStringList{"UPS-A", "UPS-B", "Cabinet", "UPS-C"}));
    const Node added = nodeNamed("UPS-C");
    EXPECT_EQ(added.m_nParentId, idOf("Room"));
    EXPECT_EQ(added.m_cLevel, 2);
    // The model given in the dialog's list stays on the new node.
    EXPECT_EQ(added.m_product->m_strModel, "21010217");
    // Adding the device sends no pipe message.
    EXPECT_EQ(monitorMessages(0), std::vector<std::string>{});
}
