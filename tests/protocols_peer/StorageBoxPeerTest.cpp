// The get-info exchange against a scripted box on TCP port 2000.
#include "engine/StorageBoxInfo.h"
#include "tests/harness/NetNamespace.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The box speaks its own binary exchange, which no shared peer offers: a
// box on `address`:2000 that answers one request with `reply` (or stays
// silent when it is empty) and keeps what it received.
class ScriptedBox
{
public:
    // The box listens on port 2000 of the given address and serves one connection from its own
    // thread; SO_REUSEADDR lets one test open several boxes on the same address one after another.
    ScriptedBox(const char *address, std::vector<uint8_t> reply) : m_reply(std::move(reply))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(2000);
        inet_pton(AF_INET, address, &at.sin_addr);
        EXPECT_EQ(bind(m_listener, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
        listen(m_listener, 4);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting the listener down wakes an accept that never got a client, so serve() returns and
    // the join does not hang.
    ~ScriptedBox()
    {
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        join();
    }

    // Waits until the box has served its one connection.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Written by the serve thread; read them only after join().
    std::vector<uint8_t> request, ack;

private:
    void serve()
    {
        const int fd = accept(m_listener, nullptr, nullptr);
        if (fd < 0)
            return;
        // The request is taken as exactly 68 bytes; with a reply the box then waits for a 32-byte
        // acknowledgement, and ack ends up as long as what really arrived, or empty on error.
        request.resize(68);
        if (recv(fd, request.data(), 68, MSG_WAITALL) == 68 && !m_reply.empty()) {
            send(fd, m_reply.data(), m_reply.size(), 0);
            ack.resize(32);
            ack.resize(size_t(std::max<ssize_t>(0, recv(fd, ack.data(), 32, MSG_WAITALL))));
        } else {
            // A silent box keeps reading until the client closes, so the client sees a connection
            // with no reply.
            char drain[16];
            while (recv(fd, drain, sizeof drain, 0) > 0) {}
        }
        close(fd);
    }

    std::vector<uint8_t> m_reply;
    int m_listener = -1;
    std::thread m_thread;
};

class StorageBoxPeerTest : public harness::NetNamespaceTest
{
};

std::vector<uint8_t> boxReply(int16_t result)
{
    std::vector<uint8_t> p(348, 0);
    std::memcpy(p.data(), "MORVANTA", 8);
    p[9] = 0x01;
    std::memcpy(&p[30], &result, 2);
    p[152] = 1;
    const uint32_t a = htonl(0x7F000003);
    std::memcpy(&p[200], &a, 4);
    std::memcpy(&p[236], "Box-One", 7);
    return p;
}

// The first candidate connects and answers, so its result 7 is returned and the second box's 0 is
// never used.
TEST_F(StorageBoxPeerTest, AnswersTheFirstConnectedCandidate)
{
    ScriptedBox first("127.0.0.2", boxReply(7));
    ScriptedBox second("127.0.0.3", boxReply(0));
    const uint32_t candidates[3] = {0x7F000002, 0x7F000003, 0};
    NAS_REC_IPV4_SVR_INFO record{};
    CRemoteNasInfo info;
    EXPECT_EQ(info.NasApiGetRemoteInfo(candidates, record), 7);
    // Joining first makes sure the box's request and ack are complete before they are read.
    first.join();
    EXPECT_STREQ(record.name, "Box-One");
    EXPECT_EQ(record.status, 1u);
    EXPECT_EQ(record.interfaceAddress[0], 0x7F000003u);
    EXPECT_EQ(std::memcmp(first.request.data(), "MORVANTA", 8), 0);
    EXPECT_EQ(first.request[20], 36);
    ASSERT_EQ(first.ack.size(), 32u);
    EXPECT_EQ(first.ack[24], 2);
}

// Each failing candidate costs about 2 s, whether the connection is refused or made with no reply.
TEST_F(StorageBoxPeerTest, SilentRefusingOrWrongGivesMinusOne)
{
    const uint32_t candidates[3] = {0x7F000002, 0, 0};
    NAS_REC_IPV4_SVR_INFO record{};
    record.status = 99;
    CRemoteNasInfo info;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(info.NasApiGetRemoteInfo(candidates, record), -1);   // refused
    EXPECT_NEAR(timer.restart(), 2000, 200);
    {
        ScriptedBox silent("127.0.0.2", {});
        EXPECT_EQ(info.NasApiGetRemoteInfo(candidates, record), -1);
        EXPECT_NEAR(timer.restart(), 2000, 300);   // connected at once, 2 s for the reply
    }
    std::vector<uint8_t> echoed = boxReply(0);
    echoed[20] = 36;
    // A reply with byte 20 set to 36, as in the request, is rejected, and the record keeps its
    // earlier status 99.
    ScriptedBox wrong("127.0.0.2", echoed);
    EXPECT_EQ(info.NasApiGetRemoteInfo(candidates, record), -1);
    EXPECT_EQ(record.status, 99u);
}

} // namespace
