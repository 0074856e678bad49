/*
 * Tests how a device event spreads over the map. OnDeviceStatusChanged turns an event kind for an
 * address into a status and sets it on every device node with that address except Ignored ones. It
 * then re-rates the groups above them from their members. Each change is reported to a
 * StatusChangeListener, here a Recorder whose calls are compared as strings in the order made.
 * OnDeviceStatusesChanged does the same for a batch of addresses, telling the devices in order and
 * re-rating the groups once.
 */
#include "TrapLogWorld.h"

#include "engine/OrbaMap.h"
#include "engine/StatusDerivation.h"
#include "tests/support/MapNodes.h"

#include <QStringList>

namespace {

// Records what the frame would tell the views and the device monitor.
class Recorder : public StatusChangeListener
{
public:
    void DeviceStatusChanged(const QString &address, const Node &node, uint8_t status) override
    {
        calls << QStringLiteral("device %1 #%2 %3").arg(address).arg(node.m_nId).arg(status);
    }
    void GroupStatusChanged(const Node &group, uint8_t status) override
    {
        calls << QStringLiteral("group #%1 %2").arg(group.m_nId).arg(status);
    }
    // Returns the calls so far and empties the list, so each check sees only the calls of the step
    // before it.
    QStringList take() { return std::exchange(calls, {}); }
    QStringList calls;
};

using mapnodes::treeNode;

// Group 10 (level 1) holds group 20 (level 2), which holds the UPS (#21)
// and a second device (#22); the UPS also stands in group 30 (level 1) as #31.
class RollUpTest : public TrapLogWorld
{
protected:
    void SetUp() override
    {
        TrapLogWorld::SetUp();
        doc.m_nodeList = {
            treeNode(NodeKind::Group, 10, 0, 1),
            treeNode(NodeKind::Group, 20, 10, 2),
            treeNode(NodeKind::Device, 21, 20, 3, "?", ups),
            treeNode(NodeKind::Device, 22, 20, 3, "?", QStringLiteral("127.0.0.3")),
            treeNode(NodeKind::Group, 30, 0, 1),
            treeNode(NodeKind::Device, 31, 30, 2, "?", ups),
        };
    }
    uint8_t statusOf(uint32_t id) { return doc.GetNodeStatus(id); }

    const QString ups = QStringLiteral("127.0.0.2");
    OrbaMap doc;
    Recorder recorder;
};

TEST_F(RollUpTest, ChangeReachesEveryNodeOfTheAddressAndClimbsToTheTop)
{
    // Kind 7 gives status 5. Both nodes of the address come first in list order, then the groups:
    // #20 and its parent #10, then #30.
    OnDeviceStatusChanged(doc, ups, 7, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device 127.0.0.2 #21 5", "device 127.0.0.2 #31 5", "group #20 5",
                                            "group #10 5", "group #30 5"}));
    OnDeviceStatusChanged(doc, ups, 7, recorder);
    EXPECT_EQ(recorder.take(), QStringList()) << "same status again changes nothing";
    OnDeviceStatusChanged(doc, ups, 4, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device 127.0.0.2 #21 0", "device 127.0.0.2 #31 0", "group #20 0",
                                            "group #10 0", "group #30 0"}));
    // kEventKindRerate recomputes the status from the trap log, empty here. The devices are
    // reported again though they stay at 0, while the unchanged groups are not.
    OnDeviceStatusChanged(doc, ups, kEventKindRerate, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device 127.0.0.2 #21 0", "device 127.0.0.2 #31 0"}))
        << "a forced re-rate (status from the empty log) tells again";
    OnDeviceStatusChanged(doc, ups, 7, recorder);
    recorder.take();
    OnDeviceStatusChanged(doc, QStringLiteral("127.0.0.3"), 6, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device 127.0.0.3 #22 4"})) << "the worse member keeps the groups";
    // With the UPS back at 0, group 20 and its parent take 4 from #22, while group 30, holding
    // only #31, drops to 0.
    OnDeviceStatusChanged(doc, ups, 4, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device 127.0.0.2 #21 0", "device 127.0.0.2 #31 0", "group #20 4",
                                            "group #10 4", "group #30 0"}));
    OnDeviceStatusChanged(doc, QStringLiteral("127.0.0.77"), 7, recorder);
    EXPECT_EQ(recorder.take(), QStringList()) << "no node has the address";
}

TEST_F(RollUpTest, IgnoredNodesAreNeverChangedButGroupsAreReRated)
{
    OnDeviceStatusChanged(doc, ups, 7, recorder);
    recorder.take();
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        doc.m_nodeList[5].m_cStatus = kStatusIgnore; // #31, the only member of group 30
    }
    // Kind 5 gives 3. #31 keeps its Ignore status and is not reported, and group 30, whose only
    // member is ignored, is re-rated to 0.
    OnDeviceStatusChanged(doc, ups, 5, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device 127.0.0.2 #21 3", "group #20 3", "group #10 3", "group #30 0"}));
    EXPECT_EQ(statusOf(31), kStatusIgnore);
}

TEST_F(RollUpTest, KindZeroTakesTheStatusFromTheTrapLog)
{
    newPeriod();
    // Source 2, kind 3, code 3, severity 4: an alarm line that kEventKindFromTrapLog reads as
    // status 4.
    append(record(ups, 2, 3, 3, 4));
    OnDeviceStatusChanged(doc, ups, kEventKindFromTrapLog, recorder);
    EXPECT_EQ(statusOf(21), 4);
    EXPECT_EQ(statusOf(10), 4);
}

TEST_F(RollUpTest, ABatchTellsItsDevicesInEventOrderAndReRatesTheGroupsOnceAtTheEnd)
{
    newPeriod();
    const QString other = QStringLiteral("127.0.0.3");
    append(record(other, 2, 3, 3, 4));
    append(record(ups, 2, 3, 3, 5));
    const QString batch[] = {other, ups, other, QStringLiteral("127.0.0.77"), ups};
    // Repeated addresses are reported once because their status is unchanged, and the unknown
    // address is passed over. The groups come only after all the devices.
    OnDeviceStatusesChanged(doc, batch, kEventKindFromTrapLog, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device 127.0.0.3 #22 4", "device 127.0.0.2 #21 5", "device 127.0.0.2 #31 5",
                                            "group #20 5", "group #10 5", "group #30 5"}));

    // Another form of an IPv6 address finds its node; an Ignored node still
    // has the groups re-rated.
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        doc.m_nodeList << treeNode(NodeKind::Device, 23, 30, 2, "?", QStringLiteral("FD00::2"));
        doc.m_nodeList[5].m_cStatus = kStatusIgnore; // #31
    }
    const QString later[] = {QStringLiteral("fd00:0::2"), ups};
    // #23's FD00::2 matches "fd00:0::2" and is reported under the address as passed. Kind 6 gives
    // 4 to #23 and #21, and group 30 takes 4 from #23 because #31 is ignored.
    OnDeviceStatusesChanged(doc, later, 6, recorder);
    EXPECT_EQ(recorder.take(), QStringList({"device fd00:0::2 #23 4", "device 127.0.0.2 #21 4", "group #20 4",
                                            "group #10 4", "group #30 4"}));
}

} // namespace
