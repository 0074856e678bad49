// Traps sent by net-snmp's snmptrap over IPv6, as the trap receiver gets them.
#include "PeerNetwork.h"
#include "engine/SnmpCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>

namespace {

TEST_F(PeerNetworkTest, SnmptrapTrapsDecodeToTheTrapText)
{
    const int fd = socket(AF_INET6, SOCK_DGRAM, 0);
    sockaddr_in6 at{};
    at.sin6_family = AF_INET6;
    at.sin6_port = htons(162);
    inet_pton(AF_INET6, "fd00::1", &at.sin6_addr);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    const QString ups = "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2";
    const QStringList alarm{"1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7", "1.3.6.1.2.1.33.1.6.2.1.2.7", "o", "1.3.6.1.2.1.33.1.6.3.2"};
    const struct
    {
        QStringList arguments;
        QString text;
    } cases[] = {
        {QStringList{"-v1", "-c", "public", "udp6:[fd00::1]:162", "1.3.6.1.2.1.33.2", "10.0.0.67", "6", "3", "0"} + alarm, ups},
        {QStringList{"-v2c", "-c", "a-rather-long-community", "udp6:[fd00::1]:162", "0", "1.3.6.1.2.1.33.2.0.3"} + alarm, ups},
        {{"-v2c", "-c", "public", "udp6:[fd00::1]:162", "0", "1.3.6.1.4.1.37662.1.2.2.1.2.0.12",
          "1.3.6.1.4.1.37662.1.2.2.1.2.9", "s", "Input fail"},
         "1.3.6.1.4.1.37662.1.2.2.1.2.0.12^Input fail"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(QProcess::execute("snmptrap", QStringList{"-m", "", "-M", ""} + c.arguments), 0);
        pollfd ready{fd, POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 3000), 1);
        uint8_t datagram[1600];
        const ssize_t n = recv(fd, datagram, sizeof datagram, 0);
        ASSERT_GT(n, 0);
        EXPECT_EQ(DecodeTrapPdu(datagram, size_t(n)), c.text) << c.arguments.join(' ').toStdString();
    }
    close(fd);
}

} // namespace
