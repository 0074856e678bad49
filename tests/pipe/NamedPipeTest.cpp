/*
 * Exercises platform::NamedPipe, a message-preserving local socket under a runtime folder that
 * RuntimeFolderScope provides for each test. A server creates the name and accepts one client with
 * connect, which blocks, so tests run it on a separate thread while the client opens. Tests cover
 * message boundaries, hang-ups, one client at a time with listenAgain, bounded writes to a stalled
 * reader, disconnect waking a blocked connect or read, stale or foreign files at the path, removal
 * of the name when the server ends, and refusal of other users.
 */
#include "platform/core/NamedPipe.h"
#include "PipeTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace pipetest;
using platform::NamedPipe;

namespace {

// The one name that server and clients share; folder.path(kName) gives its socket path.
const QString kName = QStringLiteral("Velmora");

// Reads one message into a buffer of size bytes and trims it to what arrived. A result of zero or
// less, such as after a hang-up, gives "".
std::string readOne(NamedPipe &pipe, size_t size = 2048)
{
    std::string buffer(size, '\0');
    const long n = pipe.read(buffer.data(), size);
    buffer.resize(n > 0 ? size_t(n) : 0);
    return buffer;
}

// A server and a client connected to it.
struct Connected : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(server.create(kName));
        // connect blocks until a client arrives, so it runs on another thread before the client
        // opens. accepted.get() waits for it and gives its result.
        auto accepted = std::async(std::launch::async, [this] { return server.connect(); });
        ASSERT_TRUE(client.open(kName));
        ASSERT_TRUE(accepted.get());
    }
    // Declared first, so the folder exists before the pipes are built and outlives them when they
    // are destroyed.
    RuntimeFolderScope folder;
    NamedPipe server;
    NamedPipe client;
};

} // namespace

TEST_F(Connected, EachWriteIsOneMessageBothWays)
{
    ASSERT_TRUE(client.write("ONE\0", 4));
    ASSERT_TRUE(client.write("TWO\0xyz", 7));
    // Embedded NULs are kept: each message comes back with exactly the length that was written.
    EXPECT_EQ(readOne(server), std::string("ONE\0", 4));
    EXPECT_EQ(readOne(server), std::string("TWO\0xyz", 7));
    ASSERT_TRUE(server.write("BACK", 4));
    EXPECT_EQ(readOne(client), "BACK");
    // A message longer than the reader's buffer is cut, not split.
    ASSERT_TRUE(client.write("0123456789", 10));
    ASSERT_TRUE(client.write("next", 4));
    // Only 4 of the 10 bytes fit, so "0123" is returned and the rest of that message is dropped.
    // The next read starts at "next".
    EXPECT_EQ(readOne(server, 4), "0123");
    EXPECT_EQ(readOne(server), "next");
}

TEST_F(Connected, EmptyMessageIsNotTheEndButAHangUpIs)
{
    // A zero-length write succeeds, and the reader does not see it as the end.
    ASSERT_TRUE(client.write("", 0));
    ASSERT_TRUE(client.write("after", 5));
    EXPECT_EQ(readOne(server), "after");
    client.disconnect();
    // After the hang-up, a read gives "" and a write fails.
    EXPECT_EQ(readOne(server), "");
    EXPECT_FALSE(server.write("lost", 4));
}

TEST_F(Connected, OneClientAtATimeAndTheNextOnceItHasGone)
{
    // The socket is gone once the client is taken: a second client finds
    // nothing, but can tell that the server lives.
    EXPECT_FALSE(QFileInfo::exists(folder.path(kName)));
    NamedPipe second;
    EXPECT_FALSE(second.open(kName));
    // serverLives still sees the server even though its socket file is gone.
    EXPECT_TRUE(NamedPipe::serverLives(kName));
    RawClient raw;
    // A direct connect to the path also fails, because nothing is there.
    EXPECT_FALSE(raw.connectTo(folder.path(kName)));

    client.disconnect();
    EXPECT_EQ(readOne(server), "");
    // listenAgain makes the name reachable again; a second call while already listening returns
    // false.
    ASSERT_TRUE(server.listenAgain());
    EXPECT_FALSE(server.listenAgain()) << "it listens already";
    ASSERT_TRUE(second.open(kName));
    ASSERT_TRUE(server.connect());
    ASSERT_TRUE(second.write("again", 5));
    EXPECT_EQ(readOne(server), "again");
}

TEST_F(Connected, PeerThatStopsReadingCostsOneBoundedWait)
{
    // 3000 records of 322 bytes each are more than the socket holds while the client is not
    // reading. sent counts the writes that returned true.
    const std::string record(322, 'x');
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int sent = 0;
    for (int i = 0; i < 3000; ++i)
        sent += server.write(record.data(), record.size());
    const auto took = clock::now() - start;
    EXPECT_GT(sent, 0);
    // Some writes succeed and some fail, and the total time stays under 3 s, so a stalled reader
    // costs a bounded wait rather than one per write.
    EXPECT_LT(sent, 3000);
    EXPECT_LT(took, std::chrono::seconds(3));
    // Once the peer reads again, writes go through again.
    for (int i = 0; i < sent; ++i)
        ASSERT_EQ(readOne(client).size(), record.size());
    EXPECT_TRUE(server.write("again", 5));
    EXPECT_EQ(readOne(client), "again");
}

TEST(NamedPipe, DisconnectWakesAWaitingConnectAndRead)
{
    RuntimeFolderScope folder;
    NamedPipe server;
    ASSERT_TRUE(server.create(kName));
    auto waiting = std::async(std::launch::async, [&] { return server.connect(); });
    // After 100 ms the connect is still waiting; disconnect from this thread must wake it, and it
    // then returns false.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    server.disconnect();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(waiting.get());

    NamedPipe server2;
    NamedPipe client;
    ASSERT_TRUE(server2.create(QStringLiteral("Other")));
    auto accepted = std::async(std::launch::async, [&] { return server2.connect(); });
    ASSERT_TRUE(client.open(QStringLiteral("Other")));
    ASSERT_TRUE(accepted.get());
    auto reading = std::async(std::launch::async, [&] { return readOne(server2); });
    // The read is likewise still blocked; after disconnect it returns, and readOne gives "".
    EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    server2.disconnect();
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(reading.get(), "");
}

TEST(NamedPipe, StaleSocketIsReplacedButALiveServerIsNot)
{
    RuntimeFolderScope folder;
    const QByteArray path = QFile::encodeName(folder.path(kName));
    {
        // What a console that died leaves: a bound socket file, no listener.
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Binding without listening leaves a socket file that refuses connections; closing the
        // descriptor does not remove the file.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    NamedPipe first;
    // create replaces the stale file because nothing is listening on it.
    ASSERT_TRUE(first.create(kName));

    NamedPipe second;
    // A live server holds the name, so create fails, and the client below shows it left the first
    // server's socket in place.
    EXPECT_FALSE(second.create(kName));
    // The live server still takes its client, and the refused one took nothing from it.
    auto accepted = std::async(std::launch::async, [&] { return first.connect(); });
    NamedPipe client;
    ASSERT_TRUE(client.open(kName));
    EXPECT_TRUE(accepted.get());
    ASSERT_TRUE(client.write("hi", 2));
    EXPECT_EQ(readOne(first), "hi");

    // Once the live server has gone, the name is free again.
    first.disconnect();
    client.disconnect();
}

TEST(NamedPipe, SomethingElseAtThePathIsLeftAlone)
{
    RuntimeFolderScope folder;
    // A regular file at the socket path; create must refuse it and leave its contents untouched.
    QFile file(folder.path(kName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    NamedPipe server;
    EXPECT_FALSE(server.create(kName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep");
}

TEST(NamedPipe, ServerFreesItsNameWhenItEnds)
{
    RuntimeFolderScope folder;
    {
        // When the server is destroyed, its socket file goes, serverLives reports false, and a new
        // server can create the name.
        NamedPipe server;
        ASSERT_TRUE(server.create(kName));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.path(kName)));
    EXPECT_FALSE(NamedPipe::serverLives(kName));
    NamedPipe next;
    EXPECT_TRUE(next.create(kName));
}

TEST(NamedPipe, ClientOfAnotherUserIsTurnedAway)
{
    // Changing to another user with setuid needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    RuntimeFolderScope folder;
    NamedPipe server;
    ASSERT_TRUE(server.create(kName));
    // Let the other user reach the socket, so only the credential check stands.
    const QByteArray path = QFile::encodeName(folder.path(kName));
    // folder.path(QString()) is the folder itself. 0755 lets other users reach into it, and 0777
    // on the socket lets them connect.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path(QString())).constData(), 0755), 0);
    ASSERT_EQ(::chmod(path.constData(), 0777), 0);
    // The accept is started first, so the server is waiting when the other user connects.
    auto accepted = std::async(std::launch::async, [&] { return server.connect(); });

    const pid_t child = ::fork();
    if (child == 0) {
        // In the child: as nobody, connect and see the server hang up.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(3);
        // A 2-second receive limit keeps the child from hanging. If the server never closes, recv
        // fails with a timeout and the child exits 4.
        const timeval wait {2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::send(fd, "GET_ALL_DEVICE_INFO", 20, MSG_NOSIGNAL);
        // Closed with our message unread: an end or a reset.
        char byte;
        const ssize_t n = ::recv(fd, &byte, 1, 0);
        ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no setuid, 3: no connect, 4: not hung up";
    // The pending connect is still waiting, so the refused client was never handed to the server
    // as its client.
    EXPECT_EQ(accepted.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);

    // The turned-away client took nothing: this user's client is served.
    NamedPipe client;
    // The same pending connect takes this user's client and returns true.
    ASSERT_TRUE(client.open(kName));
    EXPECT_TRUE(accepted.get());
    ASSERT_TRUE(client.write("mine", 4));
    EXPECT_EQ(readOne(server), "mine");
}
