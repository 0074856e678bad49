// The desktops' X server admits a client that connects just as the only
// other client leaves: the readiness checks of a desktop's start are such
// clients, and come and go while its window manager connects.
#include "tests/harness/Desktop.h"
#include "tests/harness/NetNamespace.h"

#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace harness;

namespace {

// A connection to the server's socket, its connection set-up not yet sent.
int connectTo(const std::string &display)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the connection set-up (little-endian, protocol 11.0, no
// authorisation) and tells whether the server accepted it.
bool admitted(int fd)
{
    const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (::send(fd, setup, sizeof setup, MSG_NOSIGNAL) != ssize_t(sizeof setup))
        return false;
    pollfd answer{fd, POLLIN, 0};
    char status = 0;
    return ::poll(&answer, 1, 10000) == 1 && ::recv(fd, &status, 1, 0) == 1 && status == 1;
}

class XServerProof : public NetNamespaceTest
{
};

TEST_F(XServerProof, AClientBeingAdmittedKeepsItsConnectionWhenTheOnlyOtherClientLeaves)
{
    XServer server;
    std::string whyNot;
    if (!server.start(whyNot))
        GTEST_SKIP() << whyNot;
    const int arriving = connectTo(server.display());
    ASSERT_GE(arriving, 0) << server.state();
    // Taken in after the arriving one, which the server has then accepted.
    const int leaving = connectTo(server.display());
    ASSERT_GE(leaving, 0);
    ASSERT_TRUE(admitted(leaving)) << server.state();
    ::close(leaving);
    // The moment the server takes to see it go; a server that resets ends
    // the arriving connection then.
    pollfd ended{arriving, POLLRDHUP, 0};
    ::poll(&ended, 1, 1000);

    EXPECT_TRUE(admitted(arriving)) << server.state();
    ::close(arriving);
}

} // namespace
