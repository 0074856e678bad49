// Downloading log pages from a real HTTP server, and from devices that
// refuse, stall, break off or send too much.
#include "devlogs/DownloadLogFile.h"
#include "devlogs/LogCollection.h"
#include "engine/AppGlobals.h"
#include "platform/core/ProgramFolder.h"
#include "resources/Resources.h"
#include "tests/harness/HttpServer.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/TimeScale.h"
#include "../PacedDevice.h"
#include "RawPeer.h"

#include <QElapsedTimer>
#include <sys/stat.h>

using devlogstest::RawPeer;
using platform::inet::HttpOutcome;

namespace {

class DownloadLogFilePeer : public harness::NetNamespaceTest
{
protected:
    void TearDown() override { setLogDownloadLimits({}); }

    platform::inet::HttpGetResult download(const std::string &url)
    {
        DeviceTurn turn;
        return DownloadLogFile(QString::fromStdString(url), file(), turn);
    }
    QString file() const { return QString::fromStdString(dir.file("_tempPageLogData.csv")); }
    std::string fileBytes() const { return harness::readFile(dir.file("_tempPageLogData.csv")); }

    harness::TempDir dir;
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
    const auto empty = download(device.baseUrl() + "/Page/Page/PageLogEvent.csv");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(fileBytes(), "");
}

TEST_F(DownloadLogFilePeer, ReachesADeviceByItsIpv6Address)
{
    netns().addAddress("fd00::2/128");
    harness::HttpServer device("fd00::2");
    device.putFile("Page/Page/PageLogAgent.csv", "agent page");
    const auto result = download(pageUrl(QStringLiteral("fd00::2"), LogPageKind::Agent).toStdString());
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

// The download file lies beside the program, where every user may write:
// another user's link in its place, or a file of theirs, takes no byte of
// the page, and the system log says why, once.
TEST_F(DownloadLogFilePeer, RefusesADownloadFileAnotherUserPutInItsPlace)
{
    resources::initialize();
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    platform::overrideProgramFolder(QString::fromStdString(dir.path()));
    harness::HttpServer device("127.0.0.2");
    device.putFile("Page/Page/PageLogData.csv", "device page");
    const std::string victim = dir.write("victim", "export PATH=/usr/bin\n");
    const auto systemLog = [&] {
        const std::string bytes = harness::readFile(dir.file("system.log"));
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.data()), qsizetype(bytes.size() / 2));
    };

    harness::linkAsOtherUser(victim, dir.file("_tempPageLogData.csv"));
    for (int pass = 0; pass < 2; ++pass) {
        const auto linked = download(device.baseUrl() + "/Page/Page/PageLogData.csv");
        EXPECT_EQ(linked.outcome, HttpOutcome::FileFailed);
        ASSERT_TRUE(linked.refusal);
        EXPECT_EQ(linked.refusal->reason, platform::FileRefusal::Reason::Link);
    }
    EXPECT_EQ(harness::readFile(victim), "export PATH=/usr/bin\n");
    EXPECT_EQ(systemLog().count(file() + " is a link: the program does not use it"), 1) << qPrintable(systemLog());

    ASSERT_EQ(::unlink(dir.file("_tempPageLogData.csv").c_str()), 0);
    harness::makeFileAsOtherUser(dir.file("_tempPageLogData.csv"));
    harness::runChecked(harness::asOtherUser({"/bin/sh", "-c", "printf 'their page' > \"$0\"", dir.file("_tempPageLogData.csv")}));
    const auto theirs = download(device.baseUrl() + "/Page/Page/PageLogData.csv");
    EXPECT_EQ(theirs.outcome, HttpOutcome::FileFailed);
    EXPECT_EQ(fileBytes(), "their page");
    EXPECT_EQ(systemLog().count(file() + " belongs to user nobody"), 1) << qPrintable(systemLog());
    platform::overrideProgramFolder(QString());
}

// A transfer is cut when it stalls, or crawls below the guard's rate even
// though bytes keep coming; a page that is too large is refused.
TEST_F(DownloadLogFilePeer, BoundsAStalledCrawlingOrOversizedDevice)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 1;
    limits.maxBodyBytes = 1000;
    setLogDownloadLimits(limits);
    {
        RawPeer stalled("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\nUPS Data Log\r\n", true);
        QElapsedTimer timer;
        timer.start();
        const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
        EXPECT_EQ(result.outcome, HttpOutcome::TimedOut);
        EXPECT_EQ(result.status, 200);
        EXPECT_LT(timer.elapsed(), harness::stretched(std::chrono::seconds(5)).count());
    }
    {
        devlogstest::PacedDevice crawling("127.0.0.3");
        crawling.put("PageLogData.csv", std::string(900, 'x'));
        crawling.pace("PageLogData.csv", int(limits.stallBytesPerSecond / 4));
        EXPECT_EQ(download("http://127.0.0.3/Page/Page/PageLogData.csv").outcome, HttpOutcome::TimedOut);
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

// A page ends where the device hangs up: a length it tells short of what it
// sends cuts nothing off. Only a page that ended at the length told, or with
// its last chunk, is known whole: one ended by the device hanging up may
// have been cut anywhere.
TEST_F(DownloadLogFilePeer, StoresTheWholeBodyAndTellsWhetherItEndedWhereTheDeviceSaid)
{
    const struct
    {
        const char *reply;
        bool endTold;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\nUPS Data Log\r\n", true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\ne\r\nUPS Data Log\r\n\r\n0\r\n\r\n", true},
        {"HTTP/1.0 200 OK\r\n\r\nUPS Data Log\r\n", false},
        {"HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\nUPS Data Log\r\n", false},
    };
    for (const auto &c : cases) {
        RawPeer device(c.reply, false);
        const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
        ASSERT_TRUE(result.ok()) << c.reply << result.detail.toStdString();
        EXPECT_EQ(fileBytes(), "UPS Data Log\r\n") << c.reply;
        EXPECT_EQ(result.endTold, c.endTold) << c.reply;
    }
}

// A device that keeps its connection alive after a page sent whole with its
// length, whatever the request asks: the page ends at that length, whole.
TEST_F(DownloadLogFilePeer, APageWithItsLengthEndsThereThoughTheDeviceHoldsTheConnection)
{
    const struct
    {
        const char *reply;
        const char *page;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\nUPS Data Log\r\n", "UPS Data Log\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
    };
    for (const auto &c : cases) {
        RawPeer device(c.reply, true);
        const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
        ASSERT_TRUE(result.ok()) << c.reply << result.detail.toStdString();
        EXPECT_EQ(fileBytes(), c.page) << c.reply;
        EXPECT_TRUE(result.endTold) << c.reply;
    }
}

// A device that counts its page short and hangs up after sending it whole,
// without saying so in its head: the close ends the page, not the length,
// so nothing is cut off, and the page is not taken as ended where told.
TEST_F(DownloadLogFilePeer, ALengthShortOfThePageCutsNothingOffWhereTheDeviceHangsUp)
{
    const char *replies[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nUPS Data Log\r\n",
        "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 12\r\n\r\nUPS Data Log\r\n",
    };
    for (const char *reply : replies) {
        RawPeer device(reply, false);
        const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
        ASSERT_TRUE(result.ok()) << reply << result.detail.toStdString();
        EXPECT_EQ(fileBytes(), "UPS Data Log\r\n") << reply;
        EXPECT_FALSE(result.endTold) << reply;
    }
}

// A device that counts its page short, on HTTP/1.1 without "close", writes
// the rest of its page slowly and then hangs up: the close ends the page,
// so no row past the length is cut off.
TEST_F(DownloadLogFilePeer, ALengthShortOfASlowlyWrittenPageCutsNothingOffWhereTheDeviceHangsUp)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 5;
    setLogDownloadLimits(limits);
    const std::string head = "UPS Data Log\r\n";
    const std::vector<std::string> pieces = {
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(head.size()) + "\r\n\r\n" + head + "Date,Time,Vin\r\n",
        "05/03/2026,06:58:00,230\r\n",
        "05/03/2026,06:59:00,231\r\n",
    };
    RawPeer device(pieces, std::chrono::milliseconds(600), false);
    const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(fileBytes(), head + "Date,Time,Vin\r\n05/03/2026,06:58:00,230\r\n05/03/2026,06:59:00,231\r\n");
    EXPECT_FALSE(result.endTold);
}

// Bytes past the told length that the device sends unasked, on a connection
// it keeps, show the length was short: a page cut there is not whole.
TEST_F(DownloadLogFilePeer, APageCutAtAShortLengthIsNotTakenAsWhole)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 1;
    setLogDownloadLimits(limits);
    RawPeer device("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n"
                   "UPS Data Log\r\n05/03/2026,06:59:00,230,231,90\r\n",
                   true);
    const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
    if (result.ok() && result.endTold) {
        EXPECT_EQ(fileBytes(), "UPS Data Log\r\n05/03/2026,06:59:00,230,231,90\r\n");
    }
}

// Only the token "close" ends a connection: a device on HTTP/1.1 whose
// Connection header holds some other word keeps it, and its page ends at
// the length it told.
TEST_F(DownloadLogFilePeer, AConnectionHeaderWithoutTheCloseTokenKeepsTheConnection)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 1;
    setLogDownloadLimits(limits);
    RawPeer device("HTTP/1.1 200 OK\r\nConnection: closed\r\nContent-Length: 14\r\n\r\nUPS Data Log\r\n", true);
    const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(fileBytes(), "UPS Data Log\r\n");
    EXPECT_TRUE(result.endTold);
}

// A device that keeps its connection and sends a stray line end after a page
// it counted exactly: the page came whole, and the device then sends nothing
// more. It must be stored, not failed as a stalled transfer every pass.
TEST_F(DownloadLogFilePeer, AStrayLineEndPastAnExactLengthOnAKeptConnectionLosesNoPage)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 1;
    setLogDownloadLimits(limits);
    const std::string page = "UPS Data Log\r\n05/03/2026,06:59:00,230,231,90\r\n";
    RawPeer device("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page + "\r\n",
                   true);
    const auto result = download("http://127.0.0.5/Page/Page/PageLogData.csv");
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    const std::string stored = fileBytes();
    EXPECT_TRUE(stored == page || stored == page + "\r\n") << stored;
}
