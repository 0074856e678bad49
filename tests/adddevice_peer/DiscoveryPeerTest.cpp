// Discovery by TFTP broadcast against in.tftpd devices behind veth links,
// driven through the Add Device dialog, and its cap against a peer that
// never stops answering.
#include "PeerWorld.h"

#include "console/AddDeviceDlg.h"
#include "console/CListCtrlNotify.h"
#include "engine/PelwickIds.h"
#include "engine/TftpDiscovery.h"
#include "tests/harness/Process.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TftpServer.h"
#include "tests/harness/TimeScale.h"
#include "tests/support/DialogDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace adddevicepeer;
using namespace add_device_dialog;

namespace {

// Collects one column's text from every row in list order, so callers can sort it and compare it
// without depending on the order the search added rows.
QStringList column(CListCtrl *list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts << list->GetItemText(row, column);
    return texts;
}

// A device behind its own link: in.tftpd answering broadcasts with `text`.
struct LinkedDevice
{
    LinkedDevice(harness::NetNamespace &home, const std::vector<std::string> &local, const std::vector<std::string> &peer,
                 const std::string &listen, const std::string &text)
        : link(home, local, peer), tftp(harness::TftpServer::Options{listen, 69, link.pid()})
    {
        // The status file that discovery reads back from each device; its text supplies the model,
        // firmware and address the test checks.
        tftp.putFile("sysinfo", text);
    }
    harness::PeerNamespace link;
    harness::TftpServer tftp;
};

} // namespace

TEST_F(AddDevicePeer, Ipv4DiscoveryFindsEverySupportedDeviceOnce)
{
    // Link A: this computer has two addresses on it, so its device answers twice.
    LinkedDevice a(netns(), {"198.51.100.1/24", "198.51.100.11/24"}, {"198.51.100.2/24"}, "0.0.0.0",
                   sysinfo4("21010217", "198.51.100.2"));
    LinkedDevice b(netns(), {"198.51.101.1/24"}, {"198.51.101.2/24"}, "0.0.0.0", sysinfo4("21080117", "198.51.101.2"));
    // Only A's and B's addresses are expected in the list below, so C's model and D's address text
    // must both keep those devices out.
    LinkedDevice c(netns(), {"198.51.102.1/24"}, {"198.51.102.2/24"}, "0.0.0.0", sysinfo4("20020401", "198.51.102.2"));
    // A supported device whose text claims no address of the family.
    LinkedDevice d(netns(), {"198.51.103.1/24"}, {"198.51.103.2/24"}, "0.0.0.0",
                   sysinfo4("21010217", "198.51.103.2;reboot"));
    // Device B tells its name by SNMP.
    harness::SimulatedDevice::Options named;
    // The agent runs in B's namespace at B's address, so only B can give a name; A's row then
    // shows its address in the name column.
    named.address = "198.51.101.2";
    named.netnsPid = b.link.pid();
    named.table = {{".1.3.6.1.2.1.1.5.0", "string", "UPS-Room-B"}};
    harness::SimulatedDevice agent(named);
    // Every address this computer holds on the four links, including A's second one. The search
    // asks each link, so A answers twice and must still be listed once.
    setLocalAddresses({"198.51.100.1", "198.51.100.11", "198.51.101.1", "198.51.102.1", "198.51.103.1"});

    // Catches any message box the dialog would show; the end of the test expects none.
    dialogdriver::ScriptedMessageBoxes boxes;
    AddDeviceDlg dialog(nullptr);
    dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &drive) {
        // The window keeps running while the search waits on the network.
        bool progressShown = false;
        // Fires one second in, while the click below is still inside the search, so it only runs
        // if events are being processed during the wait. A screenshot is saved only when the
        // environment variable names a folder.
        QTimer::singleShot(1000, [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<QProgressDialog *>(window); progress && progress->isVisible())
                    progressShown = true;
            const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
            if (!folder.isEmpty() && QGuiApplication::primaryScreen())
                QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/w15-discovery-progress.png"));
        });
        QElapsedTimer timer;
        timer.start();
        // Returns when the search ends. The bounds below require it to wait at least 2 s for
        // answers but to stop well before 9 s.
        drive.click(IDC_DISCOVERY);
        EXPECT_TRUE(progressShown);
        EXPECT_GE(timer.elapsed(), 2000);
        EXPECT_LT(timer.elapsed(), 9000);
        CListCtrl *list = dialog.list();
        QStringList addresses = column(list, 0);
        addresses.sort();
        // Sorted because the order of answers across links is not fixed; A appears once although
        // it answered on two addresses.
        EXPECT_EQ(addresses, (QStringList{"198.51.100.2", "198.51.101.2"}));
        for (int row = 0; row < list->GetItemCount(); ++row) {
            // The name column shows B's SNMP name; A has no agent, so its address stands in the
            // name column.
            const QString expected = list->GetItemText(row, 0) == QLatin1String("198.51.101.2")
                                         ? QStringLiteral("UPS-Room-B") : QStringLiteral("198.51.100.2");
            EXPECT_EQ(list->GetItemText(row, 1), expected);
        }
        // The count label reflects the two listed devices, not the five answers received.
        EXPECT_EQ(drive.text(IDC_COUNT), QStringLiteral("Total found: 2Device"));
        drive.selectListItem(5000, 0);
        drive.screenshot(QStringLiteral("w15-add-device-discovered"));
        drive.click(IDC_CLOSE);
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Closing leaves the two found devices in the global list, each with the firmware from its
    // status text, SNMP version 1 and an empty read community.
    ASSERT_EQ(g_addDeviceList.size(), 2);
    for (const Node &node : std::as_const(g_addDeviceList)) {
        EXPECT_EQ(node.m_cKind, NodeKind::Device);
        EXPECT_EQ(node.m_product->m_strFirmware, QStringLiteral("v2.13"));
        EXPECT_EQ(node.m_access->m_nSnmpVersion, 1u);
        EXPECT_TRUE(node.m_access->m_strReadCommunity.isEmpty());
    }
}

TEST_F(AddDevicePeer, Ipv6DiscoveryAsksTheLinkOfEachAddress)
{
    // Each status text carries both an IPv4 and an IPv6 line; the result must hold the fd0x::2
    // address of each link.
    LinkedDevice a(netns(), {"fd01::1/64"}, {"fd01::2/64"}, "::", sysinfo("21080117", "198.51.100.2", "fd01::2"));
    LinkedDevice b(netns(), {"fd02::1/64"}, {"fd02::2/64"}, "::", sysinfo("21010217", "198.51.100.3", "fd02::2"));
    // Switches the mode away from the fixture's 1 for this IPv6 run; TearDown sets it back.
    g_nIpMode = 0;
    setLocalAddresses({"fd01::1", "fd02::1"});
    TftpDiscoveryProgress progress;
    // Called directly, without the dialog: no parent window and empty extra inputs. The progress
    // struct is filled in as the search runs, and networkDone must be true at the end.
    const TftpDiscoveryResult result = RunTftpDiscovery(nullptr, {}, {}, &progress);
    EXPECT_TRUE(result.fault.isEmpty()) << result.fault.toStdString();
    QStringList addresses;
    for (const Node &node : result.candidates)
        addresses << node.m_strIP;
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{"fd01::2", "fd02::2"}));
    EXPECT_TRUE(progress.networkDone);
}

TEST_F(AddDevicePeer, NoAnswerEndsAfterTheQuietTimeAndAChattyPeerAtTheCap)
{
    // A peer address on the link with nothing listening, so the first broadcast gets no answer at
    // all.
    harness::PeerNamespace link(netns(), {"198.51.100.1/24"}, {"198.51.100.2/24"});
    setLocalAddresses({"198.51.100.1"});
    QElapsedTimer timer;
    timer.start();
    // With no answers, the call must end after its quiet time, between about 2.1 s and 4 s.
    TftpBroadcastResult quiet = BroadcastSysinfoRead({"198.51.100.1"}, true, {}, nullptr);
    EXPECT_TRUE(quiet.texts.isEmpty());
    EXPECT_GE(timer.elapsed(), 2100);
    EXPECT_LT(timer.elapsed(), 4000);

    // Answers every 300 ms for 30 s, acknowledged or not.
    const std::string text = sysinfo4("21010217", "198.51.100.2");
    // A Python peer in the link's namespace. It waits for one request, then resends the same reply
    // to the sender every 0.3 s for 30 s, whether or not its replies are acknowledged.
    harness::Process chatty({"chatty device", {"python3", "-c", R"(
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", 69))
_, sender = s.recvfrom(100)
end = time.time() + 30
while time.time() < end:
    s.sendto(b"\x00\x03\x00\x01" + sys.argv[1].encode() + b"\x00", sender)
    time.sleep(0.3)
)", text}, {}, link.pid()});
    // Until it listens.
    for (int i = 0; i < 300 && link.run({"ss", "-uln"}).out.find(":69 ") == std::string::npos; ++i)
        usleep(100000);
    timer.restart();
    TftpDiscoveryLimits limits;
    // A 3 s cap, far below the 30 s the peer keeps talking, so only the cap can end the call.
    limits.capMs = 3000;
    TftpBroadcastResult capped = BroadcastSysinfoRead({"198.51.100.1"}, true, limits, nullptr);
    EXPECT_GE(timer.elapsed(), 2900);
    // Stretched, but under the default cap of 10 s, which an ignored limit
    // would leave.
    EXPECT_LT(timer.elapsed(), std::min<qint64>(harness::stretched(std::chrono::milliseconds(4500)).count(), 9000));
    // At 0.3 s between replies, 3 s gives about ten texts; five leaves room for a slow machine.
    EXPECT_GE(capped.texts.size(), 5);
    // All the texts describe the same device, so candidate building must merge them into one
    // candidate.
    EXPECT_EQ(DiscoveryCandidates(capped.texts, true, {}, [](auto &, auto &) { return QStringLiteral("x"); },
                                  [](auto &, auto &) { return QString(); }).size(), 1);
}
