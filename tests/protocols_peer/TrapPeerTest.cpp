// Traps sent by net-snmp's snmptrap over IPv6, as the trap receiver gets them.
#include "QStringPrint.h"
#include "engine/FamilyTrapText.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TempDir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class TrapPeerTest : public harness::NetNamespaceTest
{
};

TEST_F(TrapPeerTest, SnmptrapTrapsDecodeToTheTrapText)
{
    // The receiving socket is bound to port 162 on the host's IPv6 address before anything is
    // sent, so each trap is queued until it is read.
    const int fd = socket(AF_INET6, SOCK_DGRAM, 0);
    sockaddr_in6 at{};
    at.sin6_family = AF_INET6;
    at.sin6_port = htons(162);
    inet_pton(AF_INET6, harness::kHostIpv6, &at.sin6_addr);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    const std::string target = std::string("udp6:[") + harness::kHostIpv6 + "]:162";
    const QString ups = "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2";
    // snmptrap takes objects as OID, type, value triples: "i" is an integer and "o" an OID value.
    const std::vector<std::string> alarm{"1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7", "1.3.6.1.2.1.33.1.6.2.1.2.7", "o",
                                         "1.3.6.1.2.1.33.1.6.3.2"};
    auto with = [](std::vector<std::string> head, const std::vector<std::string> &tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const struct
    {
        std::vector<std::string> arguments;
        QString text;
    } cases[] = {
        {with({"-v1", "-c", "public", target, "1.3.6.1.2.1.33.2", "10.0.0.67", "6", "3", "0"}, alarm), ups},
        {with({"-v2c", "-c", "a-rather-long-community", target, "0", "1.3.6.1.2.1.33.2.0.3"}, alarm), ups},
        {{"-v2c", "-c", "public", target, "0", "1.3.6.1.4.1.37662.1.2.2.1.2.0.12", "1.3.6.1.4.1.37662.1.2.2.1.2.9",
          "s", "Input fail"},
         "1.3.6.1.4.1.37662.1.2.2.1.2.0.12^Input fail"},
    };
    // The persistent directory sends snmptrap's saved state to a temporary directory, and "-m ''
    // -M ''" loads no MIBs, so every OID is taken as written.
    const harness::TempDir persistent;
    harness::RunOptions run;
    run.env = {"SNMP_PERSISTENT_DIR=" + persistent.path()};
    for (const auto &c : cases) {
        const std::vector<std::string> argv = with({"snmptrap", "-m", "", "-M", ""}, c.arguments);
        std::string line;
        for (const auto &argument : argv)
            line += argument + " ";
        const harness::CommandResult sent = harness::runCommand(argv, run);
        ASSERT_EQ(sent.exitCode, 0) << line << sent.err;
        pollfd ready{fd, POLLIN, 0};
        // Each case must bring exactly one datagram within 3 s.
        ASSERT_EQ(poll(&ready, 1, 3000), 1);
        uint8_t datagram[1600];
        const ssize_t n = recv(fd, datagram, sizeof datagram, 0);
        ASSERT_GT(n, 0);
        EXPECT_EQ(DecodeTrapPdu(datagram, size_t(n)), c.text) << line;
    }
    close(fd);
}

} // namespace
