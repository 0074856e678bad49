// The TFTP and HTTP servers hand out what the test wrote, to real clients,
// on the test's own addresses and on a second host across a link.
#include "tests/harness/HttpServer.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/TftpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace harness;

namespace {

// A sysinfo body in CRLF lines. Both TFTP tests and the discovery test compare fetched bytes to it
// exactly, so any edit to it must stay valid for all three.
const std::string kSysinfo = "+ID 0: 21010217\r\n+FW version: v1.04\r\n+MAC Address: 00:11:22:33:44:55\r\n"
                             "+IP Address: 127.0.0.2\r\n";

// Each test runs inside its own network namespace, which it gets from NetNamespaceTest; dir_ is a
// scratch folder where downloads land.
class FileServersTest : public NetNamespaceTest
{
protected:
    // Fetches one file with the tftp client in binary (octet) mode into a fixed local path and
    // returns its bytes; family is passed through as the client's -4 or -6 option.
    std::string tftpGet(const std::string &host, const std::string &file, const std::string &family = "-4")
    {
        const std::string local = dir_.file("fetched");
        // The previous download is removed first, so a failed get reads back as an empty string
        // and not as the file an earlier call fetched.
        unlink(local.c_str());
        // tftp exits 0 on "File not found"; the fetched file tells.
        runChecked({"tftp", family, "-m", "octet", host, "-c", "get", file, local});
        return readFile(local);
    }

    TempDir dir_;
};

TEST_F(FileServersTest, TftpServesTheFilesOfItsFolder)
{
    TftpServer server("127.0.0.2");
    server.putFile("sysinfo", kSysinfo);
    server.putFile("fennstate", "state 1\r\n");

    EXPECT_EQ(tftpGet("127.0.0.2", "sysinfo"), kSysinfo);
    EXPECT_EQ(tftpGet("127.0.0.2", "fennstate"), "state 1\r\n");
    // This expectation holds only because the local file was unlinked before the get, so nothing
    // is there to read.
    EXPECT_EQ(tftpGet("127.0.0.2", "missing"), "");
}

TEST_F(FileServersTest, TftpOverIpv6)
{
    // The address must exist in the namespace before the server can bind it; /128 makes it a
    // single host address with no subnet route.
    netns().addAddress("fd00::3/128");
    TftpServer server("fd00::3");
    server.putFile("sysinfo", kSysinfo);
    EXPECT_EQ(tftpGet("fd00::3", "sysinfo", "-6"), kSysinfo);
}

TEST_F(FileServersTest, HttpServesPagesAndRefusesMissingOnes)
{
    HttpServer server("127.0.0.2");
    server.putFile("Page/Page/PageLogData.csv", "Date,Time,Vin\r\n2024/01/02,10:00:00,230\r\n");

    EXPECT_EQ(runChecked({"curl", "-sS", "-f", server.baseUrl() + "/Page/Page/PageLogData.csv"}),
              "Date,Time,Vin\r\n2024/01/02,10:00:00,230\r\n");
    const auto missing = runCommand({"curl", "-sS", "-f", server.baseUrl() + "/Page/Page/PageLogEvent.csv"});
    EXPECT_EQ(missing.exitCode, 22) << missing.err;  // HTTP error status
    // The log line shows that the request reached the server and was answered 404, rather than
    // curl failing to connect at all.
    EXPECT_NE(server.log().find("GET /Page/Page/PageLogEvent.csv HTTP/1.1\" 404"), std::string::npos) << server.log();
}

TEST_F(FileServersTest, HttpOverIpv6OnAnotherPort)
{
    netns().addAddress("fd00::4/128");
    HttpServer::Options options;
    options.address = "fd00::4";
    options.port = 8080;
    HttpServer server(options);
    server.putFile("Page/Page/PageLogAgent.csv", "agent\r\n");
    // baseUrl puts an IPv6 address in brackets and appends a non-default port; curl needs -g so it
    // takes those brackets literally instead of as a glob range.
    EXPECT_EQ(server.baseUrl(), "http://[fd00::4]:8080");
    EXPECT_EQ(runChecked({"curl", "-sS", "-f", "-g", server.baseUrl() + "/Page/Page/PageLogAgent.csv"}), "agent\r\n");
}

// One TFTP read request for "sysinfo" from `local` to `destination`; gives the
// first datagram that comes back and its sender, as discovery reads them.
struct Answer
{
    // Payload of the first datagram with its 4-byte TFTP header stripped; empty on timeout or when
    // the datagram is 4 bytes or shorter.
    std::string data;
    // Sender address as text; empty when nothing arrived within the wait.
    std::string from;
};

// scope is the interface index needed for a link-local multicast destination such as ff02::1; it
// is zero otherwise and is ignored for IPv4.
Answer discover(int family, const std::string &local, const std::string &destination, unsigned scope = 0)
{
    const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(fd, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_storage self{}, target{};
    socklen_t length;
    if (family == AF_INET) {
        auto *a = reinterpret_cast<sockaddr_in *>(&self), *b = reinterpret_cast<sockaddr_in *>(&target);
        a->sin_family = b->sin_family = AF_INET;
        inet_pton(AF_INET, local.c_str(), &a->sin_addr);
        inet_pton(AF_INET, destination.c_str(), &b->sin_addr);
        // Port 69 is TFTP's well-known request port. The reply's port is not checked, because
        // recvfrom takes whatever arrives first.
        b->sin_port = htons(69);
        length = sizeof(sockaddr_in);
    } else {
        auto *a = reinterpret_cast<sockaddr_in6 *>(&self), *b = reinterpret_cast<sockaddr_in6 *>(&target);
        a->sin6_family = b->sin6_family = AF_INET6;
        inet_pton(AF_INET6, local.c_str(), &a->sin6_addr);
        inet_pton(AF_INET6, destination.c_str(), &b->sin6_addr);
        b->sin6_port = htons(69);
        // Without a scope id, a send to ff02::1 has no interface to leave by.
        b->sin6_scope_id = scope;
        length = sizeof(sockaddr_in6);
    }
    // Binding to local fixes the source address, so the request leaves on, and the answer returns
    // over, the link under test.
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&self), length), 0) << strerror(errno);
    // A TFTP read request: opcode 1 in two bytes, then the file name, a NUL, the mode, and the
    // closing NUL.
    static const char request[] = "\0\1sysinfo\0octet";  // 16 bytes with the final NUL
    EXPECT_EQ(sendto(fd, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&target), length),
              ssize_t(sizeof request)) << strerror(errno);
    Answer answer;
    pollfd wait = {fd, POLLIN, 0};
    // Waits at most 3000 ms. On timeout both fields stay empty, and the caller's comparison with
    // kSysinfo fails and shows "".
    if (poll(&wait, 1, 3000) == 1) {
        char buffer[1600];
        sockaddr_storage sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&sender), &senderLength);
        // Skips the DATA packet's 2-byte opcode and 2-byte block number. kSysinfo fits in one
        // block, so this single datagram carries all of it.
        if (n > 4)
            answer.data.assign(buffer + 4, size_t(n - 4));
        char text[INET6_ADDRSTRLEN] = {};
        if (sender.ss_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&sender)->sin_addr, text, sizeof text);
        else
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&sender)->sin6_addr, text, sizeof text);
        answer.from = text;
    }
    close(fd);
    return answer;
}

TEST_F(FileServersTest, ADeviceOnALinkAnswersBroadcastAndMulticastReads)
{
    // A second host joined to the test over a link: the first list holds the test side's
    // addresses, the second the device's. The expected senders below follow from that.
    PeerNamespace device(netns(), {"198.51.100.1/24", "fd01::1/64"}, {"198.51.100.2/24", "fd01::2/64"});
    TftpServer::Options v4;
    // Wildcard addresses let the servers take datagrams sent to the broadcast and all-nodes
    // multicast addresses, not only those sent to their own unicast address.
    v4.address = "0.0.0.0";
    // netnsPid starts the server inside the device's namespace rather than the test's.
    v4.netnsPid = device.pid();
    TftpServer server4(v4);
    server4.putFile("sysinfo", kSysinfo);
    // A copy, so netnsPid carries over and only the address changes. One server binds the IPv4
    // wildcard and the other the IPv6 one.
    TftpServer::Options v6 = v4;
    v6.address = "::";
    TftpServer server6(v6);
    server6.putFile("sysinfo", kSysinfo);

    const Answer broadcast = discover(AF_INET, "198.51.100.1", "255.255.255.255");
    EXPECT_EQ(broadcast.data, kSysinfo);
    EXPECT_EQ(broadcast.from, "198.51.100.2");

    // The multicast must leave through the test side's end of the link, so that interface's index
    // becomes the scope.
    const Answer multicast = discover(AF_INET6, "fd01::1", "ff02::1", if_nametoindex(device.localInterface().c_str()));
    EXPECT_EQ(multicast.data, kSysinfo);
    EXPECT_EQ(multicast.from, "fd01::2");
}

} // namespace
