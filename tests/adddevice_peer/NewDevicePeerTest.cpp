// The New Device entry identifies what answers at the typed address: a
// TFTP device, a storage box (a scripted peer of the box's TCP exchange) or
// a storage server (snmpd), in this order.
#include "PeerWorld.h"

#include "console/AddDeviceDlg.h"
#include "console/CListCtrlNotify.h"
#include "console/NewDeviceDlg.h"
#include "engine/PelwickIds.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TftpServer.h"
#include "tests/harness/TimeScale.h"
#include "tests/support/DialogDriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace adddevicepeer;
using namespace new_device_dialog;
using namespace std::chrono_literals;

namespace {

// A storage box on `address`:2000 answering one get-info request with a
// reply whose second interface is `address` and carries its own MAC.
class ScriptedBox
{
public:
    // Binds and listens before returning, so the port is open when the dialog connects. The whole
    // reply is built before the thread starts, and the thread only reads it afterwards.
    explicit ScriptedBox(const char *address)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        // Lets a later test bind the same address and port 2000 while an earlier connection is
        // still closing.
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(2000);
        inet_pton(AF_INET, address, &at.sin_addr);
        EXPECT_EQ(bind(m_listener, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
        listen(m_listener, 4);
        // A 348-byte reply that stays zero except for the fields set below: the marker at 0, the
        // byte at 9, the firmware words at 56 and 58, the MACs at 112 and the interface addresses
        // at 200 and 204.
        m_reply.assign(348, 0);
        std::memcpy(m_reply.data(), "MORVANTA", 8);
        m_reply[9] = 0x01;
        m_reply[56] = 3;   // firmware 3.07, little-endian words
        m_reply[58] = 7;
        const uint32_t other = htonl(0xC6336401), typed = at.sin_addr.s_addr;
        std::memcpy(&m_reply[200], &other, 4);
        std::memcpy(&m_reply[204], &typed, 4);
        // Six bytes per interface: the second group, aa..ff, is the MAC expected for interface 1
        // ("aa-bb-cc-dd-ee-ff"); the last six of the 18 bytes stay zero.
        const uint8_t macs[18] = {0, 1, 2, 3, 4, 5, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
        std::memcpy(&m_reply[112], macs, sizeof macs);
        // Serves a single connection: it reads exactly 68 bytes, replies, then holds the
        // connection until 32 more bytes arrive or the client closes.
        m_thread = std::thread([this] {
            const int fd = accept(m_listener, nullptr, nullptr);
            // When nobody connected, the destructor's shutdown makes accept fail, and the thread
            // ends here.
            if (fd < 0)
                return;
            std::vector<uint8_t> request(68);
            // A short or failed request gets no reply; the socket is just closed.
            if (recv(fd, request.data(), 68, MSG_WAITALL) == 68) {
                send(fd, m_reply.data(), m_reply.size(), 0);
                uint8_t ack[32];
                recv(fd, ack, sizeof ack, MSG_WAITALL);
            }
            close(fd);
        });
    }
    // Shuts the listener down before joining, so a thread still blocked in accept wakes up and the
    // join can return.
    ~ScriptedBox()
    {
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }

private:
    // Written only in the constructor and only read by the thread afterwards.
    std::vector<uint8_t> m_reply;
    int m_listener = -1;
    std::thread m_thread;
};

// Types an entry and presses OK once, then Cancel when a box kept the
// dialog open; the dialog's result.
INT_PTR enter(dialogdriver::ScriptedMessageBoxes &boxes, const char *address, const char *name,
              const char *read = "public", bool cancelAfterBox = true)
{
    // A fresh dialog for each entry. `before` counts earlier boxes, so only a box raised by this
    // entry leads to the Cancel click.
    NewDeviceDlg dialog(nullptr);
    const qsizetype before = boxes.boxes().size();
    return dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        d.setText(IDC_ADDRESS, QString::fromLatin1(address));
        d.setText(IDC_NAME, QString::fromLatin1(name));
        d.setText(IDC_READ, QString::fromLatin1(read));
        // OK starts identification off the window's thread. The wait below allows it 20 s,
        // stretched for slow machines.
        d.click(IDC_OK);
        // The device is identified off the window's thread, its controls
        // but Cancel disabled until the answer is there.
        QWidget *ok = d.control(IDC_OK);
        // OK becoming enabled again marks the end of identification, whether it succeeded or
        // failed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, int(harness::stretched(20s).count())));
        if (cancelAfterBox && boxes.boxes().size() > before && d.window()->isVisible())
            d.click(IDCANCEL);
    });
}

// The threads of this process, to see a worker's end.
int threadCount()
{
    // Reads the "Threads:" line of the Linux process status file; gives -1 when the file or the
    // line is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

} // namespace

TEST_F(AddDevicePeer, AnEntryBeingIdentifiedIsGivenUpByCancelEscapeOrTheCloseBox)
{
    // A device that would answer: only the entry given up keeps it out.
    harness::TftpServer device("127.0.0.2");
    // This device would be identified, so anything found in g_addDeviceList afterwards could only
    // come from a worker that outlived its given-up dialog.
    device.putFile("sysinfo", sysinfo4("21080117", "127.0.0.2"));
    struct Way
    {
        const char *name;
        std::function<void(dialogdriver::DialogDriver &)> giveUp;
    };
    // Three ways of ending the dialog. Each runs in its own loop pass with fresh boxes and a fresh
    // thread count.
    const Way ways[] = {
        {"Cancel", [](dialogdriver::DialogDriver &d) { d.click(IDCANCEL); }},
        {"Escape", [](dialogdriver::DialogDriver &d) { QTest::keyClick(d.window(), Qt::Key_Escape); }},
        {"close box", [](dialogdriver::DialogDriver &d) { d.window()->close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        dialogdriver::ScriptedMessageBoxes boxes;
        // Taken before the dialog starts, so the worker's thread is counted on top of it.
        const int threadsBefore = threadCount();
        INT_PTR result = 0;
        bool endedWhileAsking = false;
        {
            NewDeviceDlg dialog(nullptr);
            // The request lock held here keeps the worker in its first read
            // until the dialog has ended, or has failed to within 3 s.
            std::unique_lock requests(g_csSnmp);
            // Started only after the dialog is given up; 3 s later it frees the lock. If the
            // dialog waited for its worker, this release lets the worker go on, so the test fails
            // instead of hanging.
            QTimer release;
            release.setSingleShot(true);
            QObject::connect(&release, &QTimer::timeout, [&] { requests.unlock(); });
            result = dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
                d.setText(IDC_ADDRESS, QStringLiteral("127.0.0.2"));
                d.setText(IDC_NAME, QStringLiteral("UPS given up"));
                d.click(IDC_OK);
                // This progress text means the worker has begun its first read; with the lock held
                // it can go no further.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return d.text(IDC_PROGRESS) == "Asking 127.0.0.2 for its status file ..."; },
                    int(harness::stretched(5s).count())))
                    << d.text(IDC_PROGRESS).toStdString();
                EXPECT_FALSE(d.isEnabled(IDC_OK));
                if (way.name == std::string("Cancel"))
                    d.screenshot(QStringLiteral("new-device-asking"));
                way.giveUp(d);
                release.start(3000);
            });
            // The timer only fires inside runModal's event loop. A lock still owned here means the
            // dialog ended without waiting for the 3 s release.
            endedWhileAsking = requests.owns_lock();
            if (requests.owns_lock())
                requests.unlock();
        }
        EXPECT_TRUE(endedWhileAsking) << "the window waited for the device";
        EXPECT_EQ(result, IDCANCEL);
        // The worker reads the device's answer once the lock is free, then
        // ends without a word to the window that is gone.
        EXPECT_TRUE(harness::pumpUntil([&] { return threadCount() <= threadsBefore; }, std::chrono::seconds(20)));
        // A short pump lets any late message from the worker arrive before the checks that nothing
        // was added and no box was shown.
        harness::pumpFor(std::chrono::milliseconds(50));
        EXPECT_TRUE(g_addDeviceList.isEmpty());
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

TEST_F(AddDevicePeer, EntryIdentifiesTftpDevicesStorageBoxesAndServers)
{
    netns().addAddress("127.0.0.5/8");
    harness::TftpServer supported("127.0.0.2");
    supported.putFile("sysinfo", sysinfo4("21080117", "127.0.0.2"));
    harness::TftpServer unsupported("127.0.0.5");
    unsupported.putFile("sysinfo", sysinfo4("20020201", "127.0.0.5"));
    // The box at .3 runs no TFTP server, and the server at .4 runs neither TFTP nor the box
    // exchange. Each is only found if identification moves on past the earlier methods in the
    // TFTP, box, server order.
    ScriptedBox box("127.0.0.3");
    // Answers with the firmware "v3.1.4" and MAC "00:11:22:33:44:55" that the checks on the third
    // node expect.
    harness::SimulatedDevice server(
        "127.0.0.4", {{".1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.16.1.0", "string", "v3.1.4"},
                      {".1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.11.1.0", "string", "00:11:22:33:44:55"}});

    dialogdriver::ScriptedMessageBoxes boxes;
    // The address is typed with leading zeros, yet the stored node's address reads 127.0.0.2.
    EXPECT_EQ(enter(boxes, "127.000.000.002", "UPS entered"), IDOK);
    // Model 20020201 is refused with a box, and the Cancel in enter ends the dialog.
    EXPECT_EQ(enter(boxes, "127.0.0.5", "Old card"), IDCANCEL);
    EXPECT_EQ(enter(boxes, "127.0.0.3", "Box"), IDOK);
    EXPECT_EQ(enter(boxes, "127.0.0.4", "Server"), IDOK);
    // Nothing answers at .9, so every method fails and the no-response box appears.
    EXPECT_EQ(enter(boxes, "127.0.0.9", "Nobody"), IDCANCEL);
    // Exactly these two boxes, in entry order; the three successful entries show none.
    EXPECT_EQ(boxes.texts(), (QStringList{"127.0.0.5 is not supported device !", "127.0.0.9 has no respondence !"}));

    // Three nodes in the order they were entered: the TFTP device, the box, then the server.
    ASSERT_EQ(g_addDeviceList.size(), 3);
    const Node &ups = g_addDeviceList[0];
    EXPECT_EQ(ups.m_strIP, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(ups.m_strName, QStringLiteral("UPS entered"));
    EXPECT_EQ(ups.m_product->m_strModel, QStringLiteral("21080117"));
    EXPECT_EQ(ups.m_access->m_strReadCommunity, QStringLiteral("public"));
    const Node &storage = g_addDeviceList[1];
    EXPECT_EQ(storage.m_cKind, NodeKind::StorageBox);
    EXPECT_EQ(storage.m_product->m_strModel, QStringLiteral("56788888"));
    EXPECT_EQ(storage.m_product->m_strFirmware, QStringLiteral("3.07"));
    EXPECT_EQ(storage.m_extras->m_nInterfaceIndex, 1u);
    EXPECT_EQ(storage.m_strMac, QStringLiteral("aa-bb-cc-dd-ee-ff"));
    EXPECT_EQ(storage.m_extras->m_dwStorageAddress, 0x7F000003u);
    const Node &nas = g_addDeviceList[2];
    EXPECT_EQ(nas.m_cKind, NodeKind::StorageServer);
    EXPECT_EQ(nas.m_product->m_strModel, QStringLiteral("56788899"));
    EXPECT_EQ(nas.m_product->m_strFirmware, QStringLiteral("v3.1.4"));
    EXPECT_EQ(nas.m_strMac, QStringLiteral("00:11:22:33:44:55"));
}

TEST_F(AddDevicePeer, TheWindowAnswersWhileASilentAddressIsIdentified)
{
    // An address on the link that nobody answers, not even with a refusal.
    harness::PeerNamespace link(netns(), {"198.51.100.1/24"}, {"198.51.100.2/24"});
    dialogdriver::ScriptedMessageBoxes boxes;
    NewDeviceDlg dialog(nullptr);
    dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        d.setText(IDC_ADDRESS, QStringLiteral("198.51.100.9"));
        d.setText(IDC_NAME, QStringLiteral("Nobody"));
        QElapsedTimer click;
        click.start();
        // Times the click alone; it must return long before the ask does.
        d.click(IDC_OK);
        const qint64 clickTook = click.elapsed();
        // While the ask runs, OK and every entry field are disabled; only Cancel stays usable.
        for (const int control : {int(IDC_OK), int(IDC_ADDRESS), int(IDC_NAME), int(IDC_READ)})
            EXPECT_FALSE(d.isEnabled(control)) << control;
        EXPECT_TRUE(d.isEnabled(IDCANCEL)) << "it can be given up";
        // The title and the progress text announce the ask within one stretched second.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return d.window()->windowTitle() == "New Device - asking 198.51.100.9 for its status file ..."; },
            int(harness::stretched(1s).count())))
            << d.window()->windowTitle().toStdString();
        EXPECT_EQ(d.text(IDC_PROGRESS), QStringLiteral("Asking 198.51.100.9 for its status file ..."));
        d.screenshot(QStringLiteral("new-device-identifying"));
        // Allows up to 60 s for the no-response box, since a silent address gives no refusal that
        // would end the ask early.
        ASSERT_TRUE(harness::pumpUntil([&] { return !boxes.boxes().isEmpty(); }, std::chrono::seconds(60)));
        // A click held for the answer would take as long as the whole ask.
        EXPECT_LT(clickTook, click.elapsed() / 2) << "the window waits for no answer";
        // After the failure the dialog is idle again: OK is enabled, the typed name is kept, and
        // the title and progress text are reset.
        EXPECT_TRUE(d.isEnabled(IDC_OK));
        EXPECT_EQ(d.text(IDC_NAME), QStringLiteral("Nobody"));
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("New Device"));
        EXPECT_EQ(d.text(IDC_PROGRESS), QString());
        d.click(IDCANCEL);
    });
    EXPECT_EQ(boxes.texts(), QStringList{"198.51.100.9 has no respondence !"});
    EXPECT_TRUE(g_addDeviceList.isEmpty());
}

TEST_F(AddDevicePeer, TheWindowAnswersWhileTheReprobeAsksASilentCandidate)
{
    harness::PeerNamespace link(netns(), {"198.51.100.1/24"}, {"198.51.100.2/24"});
    // A TFTP server in the peer namespace at the peer address, held in a unique_ptr so it can be
    // stopped partway through the test.
    auto tftp = std::make_unique<harness::TftpServer>(harness::TftpServer::Options{"198.51.100.2", 69, link.pid()});
    tftp->putFile("sysinfo", sysinfo4("21010217", "198.51.100.2"));
    dialogdriver::ScriptedMessageBoxes boxes;
    AddDeviceDlg dialog(nullptr);
    dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        {
            // Scripts the New Device dialog that the IDC_NEW click opens, so it is set up before
            // the click.
            dialogdriver::NextModal entry([](dialogdriver::DialogDriver &e) {
                e.setText(IDC_ADDRESS, QStringLiteral("198.51.100.2"));
                e.setText(IDC_NAME, QStringLiteral("UPS far"));
                e.click(IDC_OK);
            });
            d.click(add_device_dialog::IDC_NEW);
        }
        CListCtrl *list = dialog.list();
        ASSERT_EQ(list->GetItemCount(), 1);
        // The device falls silent: its link goes down, so nothing answers.
        tftp.reset();
        // Taking the peer interface down leaves the address silent rather than refusing, like a
        // device gone off the network.
        link.run({"ip", "link", "set", "dev", link.peerInterface(), "down"});
        qint64 longestWait = 0;
        QElapsedTimer sinceTick, asking;
        sinceTick.start();
        asking.start();
        QTimer ticker;
        // Records the longest gap between 20 ms ticks; an event loop blocked during the ask would
        // show up as one long gap.
        QObject::connect(&ticker, &QTimer::timeout, [&] { longestWait = std::max(longestWait, sinceTick.restart()); });
        ticker.start(20);
        // Image 11 is the one the last test pairs with the "Disconnect" image name, set when the
        // re-probe finds the entry gone.
        EXPECT_TRUE(harness::pumpUntil([&] { return list->GetItemImage(0) == 11; }, std::chrono::seconds(60)));
        // A window held by the ask would miss its ticks for the whole ask;
        // a loaded machine may hold it a while for no fault of its own.
        EXPECT_LT(longestWait, asking.elapsed() / 2)
            << "the window went on answering while the candidate was asked, for " << asking.elapsed() << " ms";
        d.click(add_device_dialog::IDC_CLOSE);
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(AddDevicePeer, OnAnIpv6MapAStorageBoxIsNotAddedAndServersAreNotAsked)
{
    // The IPv6 setting of the mode for the whole test; TearDown restores 1.
    g_nIpMode = 0;
    ScriptedBox box("127.0.0.3");
    harness::SimulatedDevice server("127.0.0.4", {{".1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.16.1.0", "string", "v3"}});
    dialogdriver::ScriptedMessageBoxes boxes;
    // The dialog ends by itself, as not added.
    EXPECT_EQ(enter(boxes, "127.0.0.3", "Box", "public", false), IDCANCEL);
    EXPECT_EQ(enter(boxes, "fd00::9", "Nobody"), IDCANCEL);
    // The server is not asked in this mode, so .4 gets the same no-response box as a silent
    // address, and the agent's recorded sets stay empty.
    EXPECT_EQ(enter(boxes, "127.0.0.4", "Server"), IDCANCEL);
    EXPECT_EQ(boxes.texts(), (QStringList{"127.0.0.3isn't support IPv6!", "fd00::9 has no respondence !",
                                          "127.0.0.4 has no respondence !"}));
    EXPECT_TRUE(g_addDeviceList.isEmpty());
    EXPECT_TRUE(server.recordedSets().empty());
}

TEST_F(AddDevicePeer, NewModifyAndTheReprobeThroughTheAddDeviceDialog)
{
    // Held in a unique_ptr so the device can be removed later, before the re-probe.
    auto tftp = std::make_unique<harness::TftpServer>("127.0.0.2");
    tftp->putFile("sysinfo", sysinfo4("21010217", "127.0.0.2"));
    dialogdriver::ScriptedMessageBoxes boxes;
    AddDeviceDlg dialog(nullptr);
    dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        {
            dialogdriver::NextModal entry([](dialogdriver::DialogDriver &e) {
                e.setText(IDC_ADDRESS, QStringLiteral("127.0.0.2"));
                e.setText(IDC_NAME, QStringLiteral("UPS 1"));
                e.setText(IDC_READ, QStringLiteral("public"));
                e.setText(IDC_WRITE, QStringLiteral("private"));
                e.screenshot(QStringLiteral("w15-new-device"));
                e.click(IDC_OK);
            });
            d.click(add_device_dialog::IDC_NEW);
        }
        CListCtrl *list = dialog.list();
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 1), QStringLiteral("UPS 1"));
        // The write community "private" shows as four asterisks, not one per letter.
        EXPECT_EQ(list->GetItemText(0, 3), QStringLiteral("****"));
        d.selectListItem(5000, 0);
        {
            // In modify mode the address is locked, and the stored write community is shown back.
            dialogdriver::NextModal entry([](dialogdriver::DialogDriver &e) {
                EXPECT_FALSE(e.isEnabled(IDC_ADDRESS));
                EXPECT_EQ(e.text(IDC_WRITE), QStringLiteral("private"));
                e.setText(IDC_NAME, QStringLiteral("UPS renamed"));
                e.click(IDC_OK);
            });
            d.click(add_device_dialog::IDC_MODIFY);
        }
        // Modify replaces the entry in place: there is still one row and one node, now renamed.
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 1), QStringLiteral("UPS renamed"));
        ASSERT_EQ(g_addDeviceList.size(), 1);
        EXPECT_EQ(g_addDeviceList[0].m_strName, QStringLiteral("UPS renamed"));

        // The device goes away: a re-probe marks it.
        tftp.reset();
        // With the server gone, the background re-probe must mark the entry within a stretched 8
        // s, both in the list image and in the node's image name.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return list->GetItemImage(0) == 11; }, int(harness::stretched(8s).count())));
        EXPECT_EQ(g_addDeviceList[0].m_extras->m_strImage, QStringLiteral("Disconnect"));
        d.click(add_device_dialog::IDC_CLOSE);
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}
