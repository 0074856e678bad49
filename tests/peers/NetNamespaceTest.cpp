// The namespace gives each test its own addresses, and a test can wait for
// a program to take its port.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PortWait.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace harness;

namespace {

class NetNamespaceProof : public NetNamespaceTest
{
};

TEST_F(NetNamespaceProof, HasTheHostAddressesAndNothingElseOutside)
{
    const std::string addresses = netns().ip({"-o", "addr", "show"});
    EXPECT_NE(addresses.find("inet 198.18.0.1/32"), std::string::npos) << addresses;
    EXPECT_NE(addresses.find("inet6 fd00::1/128"), std::string::npos) << addresses;
    const std::string links = netns().ip({"-o", "link", "show"});
    EXPECT_EQ(links.find("2:"), std::string::npos) << "only lo: " << links;
}

TEST_F(NetNamespaceProof, WaitsForAPortToBeTaken)
{
    EXPECT_FALSE(waitForPort(Protocol::Udp, "127.0.0.5", 162, std::chrono::milliseconds(50)));

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(162);
    inet_pton(AF_INET, "0.0.0.0", &address.sin_addr);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // A socket on every address serves 127.0.0.5 too; TCP does not count.
    EXPECT_TRUE(waitForPort(Protocol::Udp, "127.0.0.5", 162, std::chrono::milliseconds(50)));
    EXPECT_FALSE(waitForPort(Protocol::Tcp, "127.0.0.5", 162, std::chrono::milliseconds(50)));
    close(fd);
}

} // namespace
