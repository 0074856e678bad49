// Downloading log pages from a real HTTP server, and from devices that
// refuse, stall, break off or send too much.
#include "devlogs/DownloadLogFile.h"
#include "devlogs/LogCollection.h"
#include "engine/AppGlobals.h"
#include "tests/harness/HttpServer.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TempDir.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::inet::HttpOutcome;

namespace {

class DownloadLogFilePeer : public harness::NetNamespaceTest
{
protected:
    void TearDown() override { setLogDownloadLimits({}); }

    platform::inet::HttpGetResult download(const std::string &url) { return DownloadLogFile(QString::fromStdString(url), file()); }
    QString file() const { return QString::fromStdString(dir.file("_tempPageLogData.csv")); }
    std::string fileBytes() const { return harness::readFile(dir.file("_tempPageLogData.csv")); }

    harness::TempDir dir;
};

// A TCP peer of the test's own on 127.0.0.5:80 that answers each connection
// with `reply` and then either closes or keeps it open without a word.
class RawPeer
{
public:
    RawPeer(std::string reply, bool keepOpen) : m_reply(std::move(reply)), m_keepOpen(keepOpen)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(80);
        inet_pton(AF_INET, "127.0.0.5", &address.sin_addr);
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_fd, 8) != 0)
            ADD_FAILURE() << "cannot listen on 127.0.0.5:80";
        m_thread = std::thread([this] { serve(); });
    }
    ~RawPeer()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        for (int client : m_clients)
            ::close(client);
        ::close(m_fd);
    }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            (void)::send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
            if (m_keepOpen)
                m_clients.push_back(client);
            else
                ::close(client);
        }
    }

    std::string m_reply;
    bool m_keepOpen;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::vector<int> m_clients;
    std::thread m_thread;
};

} // namespace

TEST_F(DownloadLogFilePeer, StoresAPageVerbatimOwnerOnly)
{
    harness::HttpServer device("127.0.0.2");
    const std::string page("UPS Data Log\r\nDate,Time\n\xB0" "F\r01/02/2010,10:20:30\r\n\0tail", 50);
    device.putFile("Page/Page/PageLogData.csv", page);
    const auto result = download(device.baseUrl() + "/Page/Page/PageLogData.csv");
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(fileBytes(), page);
    struct stat info{};
    ASSERT_EQ(::stat(dir.file("_tempPageLogData.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(device.log().find("GET /Page/Page/PageLogData.csv"), std::string::npos);

    device.putFile("Page/Page/PageLogEvent.csv", "");
    const auto empty = DownloadLogFile(QString::fromStdString(device.baseUrl() + "/Page/Page/PageLogEvent.csv"), file());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(fileBytes(), "");
}

TEST_F(DownloadLogFilePeer, ReachesADeviceByItsIpv6Address)
{
    netns().addAddress("fd00::2/128");
    harness::HttpServer device("fd00::2");
    device.putFile("Page/Page/PageLogAgent.csv", "agent page");
    const auto result = DownloadLogFile(pageUrl(QStringLiteral("fd00::2"), LogPageKind::Agent), file());
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(fileBytes(), "agent page");
}

TEST_F(DownloadLogFilePeer, LeavesTheFileAloneWhenThePageIsRefused)
{
    harness::HttpServer device("127.0.0.2");
    dir.write("_tempPageLogData.csv", "earlier page");
    const auto missing = download(device.baseUrl() + "/Page/Page/PageLogData.csv");
    EXPECT_EQ(missing.outcome, HttpOutcome::HttpStatus);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(fileBytes(), "earlier page");

    const auto silent = download("http://127.0.0.9/Page/Page/PageLogData.csv");
    EXPECT_EQ(silent.outcome, HttpOutcome::ConnectFailed);
    EXPECT_EQ(fileBytes(), "earlier page");
    // The page lock is free again.
    EXPECT_TRUE(g_csDownload[0].TryEnter());
    g_csDownload[0].Leave();
}

TEST_F(DownloadLogFilePeer, BoundsAStalledOrOversizedDevice)
{
    platform::inet::HttpGetLimits limits;
    limits.transferTimeoutMs = 1500;
    limits.maxBodyBytes = 1000;
    setLogDownloadLimits(limits);
    {
        RawPeer stalled("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\nUPS Data Log\r\n", true);
        QElapsedTimer timer;
        timer.start();
        const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
        EXPECT_EQ(result.outcome, HttpOutcome::TimedOut);
        EXPECT_LT(timer.elapsed(), 5000);
    }
    harness::HttpServer device("127.0.0.2");
    device.putFile("Page/Page/PageLogData.csv", std::string(5000, 'x'));
    EXPECT_EQ(download(device.baseUrl() + "/Page/Page/PageLogData.csv").outcome, HttpOutcome::TooLarge);
}

TEST_F(DownloadLogFilePeer, ABodyBrokenOffIsNoSuccess)
{
    RawPeer broken("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nUPS Data Log\r\nDate,Time\r\n", false);
    const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(fileBytes(), "UPS Data Log\r\nDate,Time\r\n");
}
