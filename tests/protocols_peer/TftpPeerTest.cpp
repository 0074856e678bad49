// The "sysinfo" read against tftpd-hpa's in.tftpd.
#include "QStringPrint.h"
#include "engine/AppGlobals.h"
#include "engine/Node.h"
#include "engine/TftpStatusRead.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TftpServer.h"
#include "tests/harness/WaitCheck.h"

#include <QElapsedTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each line is "+key : value" ending in CRLF; the reads below take the model code, firmware, MAC
// and address from it.
const std::string kSysinfo = "+ID : 21080117\r\n+FW : v2.13\r\n+MAC Address: 00:11:22:33:44:55\r\n"
                             "+IP Address: 127.0.0.2\r\n+IPv6 Address: fd00::2\r\n";

class TftpPeerTest : public harness::NetNamespaceTest
{
protected:
    // The IPv6 server needs fd00::2 to bind to.
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        if (!IsSkipped())
            netns().addAddress("fd00::2/128");
    }

    // The device on 127.0.0.2 and fd00::2, serving `sysinfo` unless there is none.
    void startServer(const std::optional<std::string> &sysinfo)
    {
        // One server per family, both serving the same text; with no text each answers the read
        // with a TFTP error.
        for (const char *address : {"127.0.0.2", "fd00::2"}) {
            servers_.push_back(std::make_unique<harness::TftpServer>(address));
            if (sysinfo)
                servers_.back()->putFile("sysinfo", *sysinfo);
        }
    }

private:
    std::vector<std::unique_ptr<harness::TftpServer>> servers_;
};

TEST_F(TftpPeerTest, SysinfoReadOverBothFamilies)
{
    startServer(kSysinfo);
    for (int mode : {1, 0}) {
        g_nIpMode = mode;
        SysinfoText text;
        ASSERT_EQ(TftpReadSysinfo(mode ? "127.0.0.2" : "fd00::2", &text, 2), 1) << mode;
        EXPECT_EQ(text.modelCode, "21080117");
        EXPECT_EQ(text.firmware, QString("v2.13"));
        EXPECT_EQ(text.mac, QString("00:11:22:33:44:55"));
        EXPECT_EQ(text.address, QString(mode ? "127.0.0.2" : "fd00::2"));
        EXPECT_EQ(TftpUniReadReq(mode ? "127.0.0.2" : "fd00::2", nullptr, 1), 1);
    }
    // Restores the mode the other tests start from.
    g_nIpMode = 1;
}

TEST_F(TftpPeerTest, NodeFilledFromTheText)
{
    startServer(kSysinfo);
    Node node;
    node.m_strIP = QStringLiteral("127.0.0.2");
    ASSERT_EQ(TftpUniReadReq(QStringLiteral("127.0.0.2"), &node, 1), 1);
    EXPECT_EQ(node.m_cKind, NodeKind::Device);
    EXPECT_EQ(node.m_product->m_strModel, "21080117");
    EXPECT_EQ(node.m_product->m_strFirmware, "v2.13");
    EXPECT_EQ(node.m_strMac, "00:11:22:33:44:55");
    // The node's name is taken from its address.
    EXPECT_EQ(node.m_strName, "127.0.0.2");
}

// The read keeps only the first 512-byte block, so the address line after the 600 filler bytes is
// never seen.
TEST_F(TftpPeerTest, OnlyTheFirstBlockOfALongTextIsRead)
{
    // The address line lies beyond the first 512 bytes.
    startServer("+ID : 21080117\r\n+FW : v2.13\r\n+MAC Address: 00:11\r\n" + std::string(600, '#') + "\r\n+IP A: 127.0.0.2\r\n");
    SysinfoText text;
    EXPECT_EQ(TftpReadSysinfo("127.0.0.2", &text, 1), 0);
    EXPECT_TRUE(text.hasFirmwareKey && text.hasMacKey);
    EXPECT_FALSE(text.hasAddressKey);
    // Firmware and MAC are kept in the node although the read fails.
    Node node;
    EXPECT_EQ(TftpUniReadReq(QStringLiteral("127.0.0.2"), &node, 1), 0);
    EXPECT_EQ(node.m_product->m_strFirmware, "v2.13");
    EXPECT_EQ(node.m_strMac, "00:11");
    EXPECT_EQ(node.m_cKind, 0);
}

TEST_F(TftpPeerTest, ErrorPacketAnswersThePresenceCheckOnly)
{
    // An error reply still shows that a device is there, so the presence check passes while the
    // sysinfo read fails.
    startServer(std::nullopt);   // no sysinfo: "File not found"
    EXPECT_EQ(TftpUniReadReq("127.0.0.2", nullptr, 1), 1);
    SysinfoText text;
    EXPECT_EQ(TftpReadSysinfo("127.0.0.2", &text, 1), 0);
}

TEST_F(TftpPeerTest, SilentDeviceCostsEachTry)
{
    QElapsedTimer timer;
    timer.start();
    // With no server, each of the two tries runs out its wait, about 1200 ms each, 2400 ms in all.
    EXPECT_EQ(TftpUniReadReq("127.0.0.9", nullptr, 2), 0);
    harness::expectWaited(timer.elapsed(), 2400);
}

} // namespace
