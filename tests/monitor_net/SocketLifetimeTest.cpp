// Sockets give their handles back: on Close and with their object.
#include "monitor/net/SnmpSocket.h"
#include "monitor/net/TftpSocket.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

qsizetype openHandles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

TEST(SocketLifetime, HandlesAreClosed)
{
    const qsizetype before = openHandles();
    {
        CSocketIPv6 v4, v6;
        ASSERT_EQ(v4.Open(-1, QStringLiteral("127.0.0.2"), QStringLiteral("public"), 0, {}, {}, {}, 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(v6.Open(2, QStringLiteral("fd00::2"), QStringLiteral("public"), 0, {}, {}, {}, 0, 0, 0, 0, 0), 1);
        // Re-targeting, also to the other family, keeps one handle.
        ASSERT_EQ(v4.Open(-1, QStringLiteral("127.0.0.3"), QStringLiteral("public"), 0, {}, {}, {}, 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(v6.Open(-1, QStringLiteral("127.0.0.3"), QStringLiteral("public"), 0, {}, {}, {}, 0, 0, 0, 0, 0), 1);
        CTftpSocket tftp;
        ASSERT_EQ(tftp.Open(-1, QStringLiteral("127.0.0.2"), 0), 1);
        ASSERT_EQ(tftp.Open(2, QStringLiteral("fd00::2"), 0), 1);
        EXPECT_EQ(openHandles(), before + 3);
        v4.Close();
        EXPECT_EQ(openHandles(), before + 2);
        // A re-target to a text that is no address ends the SNMP socket.
        EXPECT_EQ(v6.Open(-1, QStringLiteral("no address"), QStringLiteral("public"), 0, {}, {}, {}, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(openHandles(), before + 1);
    }
    EXPECT_EQ(openHandles(), before);
}

} // namespace
