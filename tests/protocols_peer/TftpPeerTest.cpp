// The "sysinfo" read against tftpd-hpa's in.tftpd.
#include "PeerNetwork.h"
#include "engine/AppGlobals.h"
#include "engine/TftpStatusRead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace {

const QByteArray kSysinfo = "+ID : 21080117\r\n+FW : v2.13\r\n+MAC Address: 00:11:22:33:44:55\r\n"
                            "+IP Address: 127.0.0.2\r\n+IPv6 Address: fd00::2\r\n";

class TftpPeerTest : public PeerNetworkTest
{
protected:
    void startServer(const QByteArray &sysinfo)
    {
        const QString root = m_dir.filePath(QStringLiteral("tftp"));
        QDir().mkpath(root);
        QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ReadOther);
        if (!sysinfo.isNull()) {
            QFile file(root + QStringLiteral("/sysinfo"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(sysinfo);
            file.setPermissions(file.permissions() | QFile::ReadOther);
        }
        for (const char *address : {"127.0.0.2:69", "[fd00::2]:69"})
            start(QStringLiteral("in.tftpd"), {"-L", "-u", "root", "-a", address, "-s", root});
        QThread::msleep(300);
    }
};

TEST_F(TftpPeerTest, SysinfoReadOverBothFamilies)
{
    startServer(kSysinfo);
    for (int mode : {1, 0}) {
        g_nIpMode = mode;
        SysinfoText text;
        ASSERT_EQ(TftpUniReadReq(mode ? "127.0.0.2" : "fd00::2", &text, 2), 1) << mode;
        EXPECT_EQ(text.modelCode, "21080117");
        EXPECT_EQ(text.firmware, QString("v2.13"));
        EXPECT_EQ(text.mac, QString("00:11:22:33:44:55"));
        EXPECT_EQ(text.address, QString(mode ? "127.0.0.2" : "fd00::2"));
        EXPECT_EQ(TftpUniReadReq(mode ? "127.0.0.2" : "fd00::2", nullptr, 1), 1);
    }
    g_nIpMode = 1;
}

TEST_F(TftpPeerTest, OnlyTheFirstBlockOfALongTextIsRead)
{
    // The address line lies beyond the first 512 bytes.
    startServer("+ID : 21080117\r\n+FW : v2.13\r\n+MAC Address: 00:11\r\n" + QByteArray(600, '#') + "\r\n+IP A: 127.0.0.2\r\n");
    SysinfoText text;
    EXPECT_EQ(TftpUniReadReq("127.0.0.2", &text, 1), 0);
    EXPECT_TRUE(text.hasFirmwareKey && text.hasMacKey);
    EXPECT_FALSE(text.hasAddressKey);
}

TEST_F(TftpPeerTest, ErrorPacketAnswersThePresenceCheckOnly)
{
    startServer(QByteArray());   // no sysinfo: "File not found"
    EXPECT_EQ(TftpUniReadReq("127.0.0.2", nullptr, 1), 1);
    SysinfoText text;
    EXPECT_EQ(TftpUniReadReq("127.0.0.2", &text, 1), 0);
}

TEST_F(TftpPeerTest, SilentDeviceCostsEachTry)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(TftpUniReadReq("127.0.0.9", nullptr, 2), 0);
    EXPECT_NEAR(timer.elapsed(), 2400, 250);
}

} // namespace
