// Periodic collection against devices served by real HTTP servers: each
// collection fetches the pages of its own devices once a period has passed
// and merges them into the kept files; newer rows come with the next pass.
#include "../LogWorld.h"
#include "devlogs/DownloadLogFile.h"
#include "devlogs/LogCollector.h"
#include "engine/LangString.h"
#include "../PacedDevice.h"
#include "RawPeer.h"

#include "platform/core/CriticalSection.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/HttpServer.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/OtherUser.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using devlogstest::adapterPages;
using devlogstest::DevicePages;
using devlogstest::filesIn;

namespace {

class LogCollectorPeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        world = std::make_unique<devlogstest::LogWorld>();
    }
    void TearDown() override
    {
        setLogDownloadLimits({});
        world.reset();
    }

    static void serve(harness::HttpServer &server, const DevicePages &pages)
    {
        server.putFile("Page/Page/PageLogData.csv", pages.data);
        server.putFile("Page/Page/PageLogExtData.csv", pages.extended);
        server.putFile("Page/Page/PageLogEvent.csv", pages.events);
        server.putFile("Page/Page/PageLogAgent.csv", pages.agent);
    }
    void advanceMinutes(int minutes) { world->clock.now = world->clock.now.addSecs(minutes * 60); }

    // A pass of `collector` an hour on, held at the events' kept-file lock
    // (a viewer's download holds it meanwhile) once it has the events page:
    // then another user runs `theirCommand`, and the pass goes on.
    void passHeldAtTheEventsMerge(LogCollector &collector, const std::string &events,
                                  const std::vector<std::string> &theirCommand)
    {
        const std::string download =
            QFile::encodeName(world->programFolder() + QStringLiteral("_tempPageLogEvent.csv")).toStdString();
        collector.start();
        advanceMinutes(61);
        std::thread pass;
        {
            platform::CAutoCriticalSection viewer(&g_csCsvMerge[indexOf(LogPageKind::Event)]);
            pass = std::thread([&] { collector.check(); });
            const bool downloaded =
                harness::pumpUntil([&] { return harness::readFile(download) == events; }, std::chrono::seconds(20));
            EXPECT_TRUE(downloaded);
            if (downloaded)
                harness::runChecked(harness::asOtherUser(theirCommand));
        }
        pass.join();
    }

    std::unique_ptr<devlogstest::LogWorld> world;
};

// A device that takes no connection: its listener's queue is full and never
// taken from, so the kernel drops every further SYN and a connect can only
// time out.
class NoConnection
{
public:
    explicit NoConnection(const char *address)
    {
        sockaddr_in device{};
        device.sin_family = AF_INET;
        device.sin_port = htons(80);
        inet_pton(AF_INET, address, &device.sin_addr);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&device), sizeof device) != 0 || ::listen(m_listener, 0) != 0
            || ::connect(m_filler, reinterpret_cast<sockaddr *>(&device), sizeof device) != 0)
            ADD_FAILURE() << "cannot fill the queue of " << address << ":80";
    }
    ~NoConnection()
    {
        ::close(m_filler);
        ::close(m_listener);
    }

private:
    int m_listener = -1;
    int m_filler = -1;
};

const QByteArray kDataHead =
    "UPS Data Log\r\nDate,Time,Input Voltage R(volts),Input Voltage S(volts),Input Voltage T(volts),"
    "Output Voltage R(volts),Output Voltage S(volts),Output Voltage T(volts),Output Load (%),Battery Capacity (%),"
    "UPS Temperature (\xB0" "C),Input Frequency (Hz),Battery Runtime (Minutes),EMD Temperature (\xB0" "C),"
    "EMD Humidity (%)\r\n";

} // namespace

TEST_F(LogCollectorPeer, PassesOverTheAdaptersOncePerPeriodAndAppendsNewerRows)
{
    harness::HttpServer adapter("127.0.0.2");
    harness::HttpServer ats("127.0.0.3");
    harness::HttpServer ignored("127.0.0.4");
    serve(adapter, adapterPages({QStringLiteral("05/03/2026,07:00:00,230,231,40,100,25,50.0,90")},
                                {QStringLiteral("05/03/2026,06:59:00,Battery low, replace soon")}));
    serve(ats, adapterPages({}, {}));
    serve(ignored, adapterPages({}, {}));
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    world->addDevice(QStringLiteral("127.0.0.3"), QStringLiteral("21080117"));
    world->addDevice(QStringLiteral("127.0.0.4"), QStringLiteral("21010217"), NodeKind::Device, kStatusIgnore);
    world->addDevice(QStringLiteral("127.0.0.9"), QStringLiteral("20020001"));
    world->addDevice(QStringLiteral("../../etc"), QStringLiteral("20020001"));
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"), NodeKind::Group);

    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    EXPECT_EQ(collector.deviceAddresses(), QStringList({QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.9")}));
    EXPECT_EQ(collector.check(), LogCollector::Check::Waited);
    advanceMinutes(60);
    EXPECT_EQ(collector.check(), LogCollector::Check::Waited);
    advanceMinutes(1);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);

    const QString folder = world->adapterFolder();
    const QByteArray data = kDataHead + "05/03/2026,07:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n";
    EXPECT_EQ(world->kept(folder, QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv")), data);
    const QByteArray events = "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:59:00,Battery low, replace soon\r\n";
    EXPECT_EQ(world->kept(folder, QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv")), events);
    EXPECT_EQ(world->kept(folder, QStringLiteral("127.0.0.2"), QStringLiteral("PageLogAgent.csv")),
              "Agent Events\r\nDate,Time,Description\r\n01/03/2026,06:00:00,Administrator login\r\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.9")}));
    EXPECT_TRUE(QDir(world->atsFolder()).isEmpty());
    EXPECT_TRUE(QDir(world->programFolder()).entryList({QStringLiteral("_temp*")}).isEmpty());
    EXPECT_EQ(world->systemLogEvents(), QStringList({
        QStringLiteral("127.0.0.9:Download UPS History Log Failed"),
        QStringLiteral("127.0.0.9:Download UPS Extended Log Failed"),
        QStringLiteral("127.0.0.9:Download UPS Events Log Failed"),
        QStringLiteral("127.0.0.9:Download Orba Events Log Failed"),
    }));
    EXPECT_EQ(ignored.log().find("GET"), std::string::npos);
    EXPECT_EQ(ats.log().find("GET"), std::string::npos);

    // The device's pages keep their older rows and gain newer ones.
    serve(adapter, adapterPages({QStringLiteral("05/03/2026,07:00:00,230,231,40,100,25,50.0,90"),
                                 QStringLiteral("05/03/2026,08:00:00,229,230,41,99,26,50.1,88")},
                                {QStringLiteral("05/03/2026,06:59:00,Battery low, replace soon"),
                                 QStringLiteral("05/03/2026,08:01:00,Minimum runtime reached")}));
    advanceMinutes(30);
    EXPECT_EQ(collector.check(), LogCollector::Check::Waited);
    advanceMinutes(31);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(world->kept(folder, QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv")),
              data + "05/03/2026,08:00:00,229,,,230,,,41,99,26,50.1,88,,\r\n");
    EXPECT_EQ(world->kept(folder, QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv")),
              events + "05/03/2026,08:01:00,Minimum runtime reached\r\n");
    EXPECT_EQ(world->kept(folder, QStringLiteral("127.0.0.2"), QStringLiteral("PageLogAgent.csv")),
              "Agent Events\r\nDate,Time,Description\r\n01/03/2026,06:00:00,Administrator login\r\n");
    EXPECT_EQ(world->systemLogEvents().size(), 8);
}

TEST_F(LogCollectorPeer, TheTransferSwitchCollectionTakesOnlyTransferSwitches)
{
    harness::HttpServer ats("127.0.0.3");
    DevicePages pages = adapterPages({}, {QStringLiteral("05/03/2026,06:00:00,Source A lost")});
    pages.data = devlogstest::pageLines({QStringLiteral("ATS Data Log"), QStringLiteral("Date,Time,EMD Temperature (\u00B0F)"),
                                         QStringLiteral("units"),
                                         QStringLiteral("05/03/2026,07:00:00,230,50,229,50,230,50,5.5,40,77,45")});
    serve(ats, pages);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    world->addDevice(QStringLiteral("127.0.0.3"), QStringLiteral("21080117"));
    world->addDevice(QStringLiteral("127.0.0.8"), QStringLiteral("21080117"));
    devlogstest::LogWorld::setSettings(atsLogCollection(), QStringLiteral("Enable"), world->atsFolder() + u'/',
                                       QStringLiteral("1"));

    LogCollector collector(atsLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(2);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    const QByteArray data = world->kept(world->atsFolder(), QStringLiteral("127.0.0.3"), QStringLiteral("PageLogData.csv"));
    EXPECT_TRUE(data.endsWith("\r\n05/03/2026,07:00:00,230,50,229,50,230,50,5.5,40,25.0,45\r\n")) << data.toStdString();
    EXPECT_EQ(world->kept(world->atsFolder(), QStringLiteral("127.0.0.3"), QStringLiteral("PageLogEvent.csv")),
              "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:00:00,Source A lost\r\n");
    EXPECT_FALSE(QDir(world->atsFolder() + QStringLiteral("/127.0.0.2")).exists());
    EXPECT_TRUE(QDir(world->adapterFolder()).isEmpty());
    const QStringList events = world->systemLogEvents();
    ASSERT_EQ(events.size(), 4);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("127.0.0.8:Download"))) << events[0].toStdString();
    EXPECT_TRUE(events[0].contains(QStringLiteral("ATS History Log"))) << events[0].toStdString();
}

TEST_F(LogCollectorPeer, FollowsTheSettingsAtEveryCheck)
{
    world->addDevice(QStringLiteral("127.0.0.9"), QStringLiteral("20020001"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(61);
    const auto settings = [](const char *save, const QString &folder, const char *wait) {
        devlogstest::LogWorld::setSettings(adapterLogCollection(), QString::fromLatin1(save), folder, QString::fromLatin1(wait));
    };
    settings("Disable", world->adapterFolder(), "60");
    EXPECT_EQ(collector.check(), LogCollector::Check::Disabled);
    settings("enable", world->adapterFolder(), "0");
    EXPECT_EQ(collector.check(), LogCollector::Check::Waited);
    settings("enable", world->adapterFolder(), "ten");
    EXPECT_EQ(collector.check(), LogCollector::Check::Waited);
    g_nIpMode = 0;
    settings("enable", world->adapterFolder(), "60");
    EXPECT_EQ(collector.check(), LogCollector::Check::Waited);
    g_nIpMode = 1;
    // A pass that cannot run says why: the log folder is missing, or is no
    // full path.
    const QString gone = world->root.path() + QStringLiteral("/gone");
    settings("enable", gone, "60");
    EXPECT_EQ(collector.check(), LogCollector::Check::Passed);
    settings("enable", QStringLiteral("logs"), "60");
    advanceMinutes(61);
    EXPECT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(world->systemLogEvents(),
              QStringList({gone + QStringLiteral(" does not exist: no device logs were collected."),
                           QStringLiteral("logs is not a full path: no device logs were collected.")}));
    platform::HKEY key = 0;
    ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora"), &key), 0);
    platform::RegCloseKey(key);
}

// A device whose clock ran ahead logged a row years after its download:
// refused and counted, it holds back none of the genuine rows after it.
TEST_F(LogCollectorPeer, ARowDatedAfterItsDownloadIsRefusedAndCounted)
{
    harness::HttpServer adapter("127.0.0.2");
    serve(adapter, adapterPages({}, {QStringLiteral("31/12/2030,00:00:00,Clock far ahead"),
                                     QStringLiteral("05/03/2026,07:00:00,Genuine")}));
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    serve(adapter, adapterPages({}, {QStringLiteral("31/12/2030,00:00:00,Clock far ahead"),
                                     QStringLiteral("05/03/2026,07:00:00,Genuine"), QStringLiteral("05/03/2026,08:00:00,Later")}));
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);

    EXPECT_EQ(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv")),
              "UPS Events\r\nDate,Time,Description\r\n05/03/2026,07:00:00,Genuine\r\n05/03/2026,08:00:00,Later\r\n");
    EXPECT_EQ(world->systemLogEvents().count(
                  QStringLiteral("127.0.0.2:PageLogEvent: 1 rows with impossible or future dates passed over")),
              2);

    // The count is told in the words of the language library.
    QFile library(world->programFolder() + QStringLiteral("0404.Dll"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("61309\t%1 row(s) dated later than their download\n");
    library.close();
    ASSERT_TRUE(LoadLanguageLibrary(world->programFolder()));
    advanceMinutes(61);
    const LogCollector::Check check = collector.check();
    LoadLanguageLibrary(world->root.path() + QStringLiteral("/no-library/"));
    ASSERT_EQ(check, LogCollector::Check::Passed);
    EXPECT_TRUE(world->systemLogEvents().contains(
        QStringLiteral("127.0.0.2:PageLogEvent: 1 row(s) dated later than their download")));
}

// Devices that never answer cost a pass one wait each, and their four pages
// are still reported: one that takes the connection and says nothing is cut
// when the transfer stalls; one that takes no connection (the kernel drops
// its SYNs) costs the connect time-out and its one retry, 2 x 2000 ms, not
// that for each of its four pages.
TEST_F(LogCollectorPeer, ADeviceThatDoesNotAnswerCostsOneWaitPerPass)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 1;
    setLogDownloadLimits(limits);
    devlogstest::RawPeer stalled("", true, "127.0.0.5");
    NoConnection unanswering("127.0.0.6");
    harness::HttpServer adapter("127.0.0.2");
    serve(adapter, adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")}));
    world->addDevice(QStringLiteral("127.0.0.5"), QStringLiteral("21010217"));
    world->addDevice(QStringLiteral("127.0.0.6"), QStringLiteral("21010217"));
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));

    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(61);
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    // About 1 s for the stalled device and 4 s for the other; asking each
    // for four pages would take over 16 s.
    EXPECT_LT(timer.elapsed(), 12000);
    EXPECT_GE(timer.elapsed(), 4000);
    // One attempt on the stalled device: a second request would need a new
    // connection once the first one was cut.
    EXPECT_EQ(stalled.connections(), 1);
    EXPECT_EQ(world->systemLogEvents().size(), 8);
    EXPECT_TRUE(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv"))
                    .endsWith("On battery\r\n"));
}

// A device that sends a page whole but slowly, longer than any fixed cap on
// a transfer would allow: the page is read to its end and kept whole, and
// the device's other pages are asked for too.
TEST_F(LogCollectorPeer, KeepsAPageSentWholeButSlowly)
{
    devlogstest::PacedDevice adapter("127.0.0.2");
    const devlogstest::LongDataPage data = devlogstest::serveSlowDataPage(adapter);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));

    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    const QByteArray kept = world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv"));
    EXPECT_EQ(kept.count("\r\n"), 2 + data.rows);
    EXPECT_TRUE(kept.endsWith(data.lastKeptRow)) << kept.right(200).toStdString();
    for (const char *page : {"PageLogExtData.csv", "PageLogEvent.csv", "PageLogAgent.csv"})
        EXPECT_EQ(adapter.asks(page), 1) << page;
    EXPECT_TRUE(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv"))
                    .endsWith("On battery\r\n"));
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}

// A page that breaks off part-way, or stalls after its first rows, is a
// failed download: said in the system log, its kept file left as it was,
// the device's other pages still asked for, and the next pass brings it whole.
TEST_F(LogCollectorPeer, APageCutPartWayIsFailedAndComesWholeWithTheNextPass)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 1;
    setLogDownloadLimits(limits);
    devlogstest::PacedDevice adapter("127.0.0.2");
    DevicePages pages = adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90")},
                                     {QStringLiteral("05/03/2026,06:58:00,On battery")});
    adapter.serve(pages);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    const auto kept = [&](const char *page) {
        return world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QString::fromLatin1(page));
    };
    const QByteArray data = kept("PageLogData.csv");
    const QByteArray events = kept("PageLogEvent.csv");
    ASSERT_TRUE(data.endsWith("05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n")) << data.toStdString();

    pages = adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90"),
                          QStringLiteral("05/03/2026,07:00:00,229,230,41,99,26,50.1,88")},
                         {QStringLiteral("05/03/2026,06:58:00,On battery"), QStringLiteral("05/03/2026,07:01:00,On line")});
    adapter.serve(pages);
    const size_t lastDataRow = pages.data.size() - 20;
    adapter.stallOnce("PageLogData.csv", lastDataRow);
    adapter.cutOnce("PageLogEvent.csv", pages.events.size() - 10);
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept("PageLogData.csv"), data);
    EXPECT_EQ(kept("PageLogEvent.csv"), events);
    EXPECT_EQ(adapter.asks("PageLogExtData.csv"), 2);
    EXPECT_EQ(adapter.asks("PageLogAgent.csv"), 2);
    EXPECT_EQ(world->systemLogEvents(), QStringList({QStringLiteral("127.0.0.2:Download UPS History Log Failed"),
                                                     QStringLiteral("127.0.0.2:Download UPS Events Log Failed")}));

    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept("PageLogData.csv"), data + "05/03/2026,07:00:00,229,,,230,,,41,99,26,50.1,88,,\r\n");
    EXPECT_EQ(kept("PageLogEvent.csv"), events + "05/03/2026,07:01:00,On line\r\n");
    EXPECT_EQ(world->systemLogEvents().size(), 2);
}

// A device that trickles its data page at 300 B/s, enough for the stall
// guard, and one that sends its page in bursts (1,800 bytes, 10 s apart:
// each lifts any current rate, while no window of the guard holds its
// share), ahead of an ordinary device in the map. The burst device is cut by
// the guard and still asked for its other pages; the trickling one at its
// turn's bound (narrowed here from minutes to seconds), and asked for no
// other page. Each cut page is said in the system log, and the ordinary
// device's logs are kept in the same pass.
TEST_F(LogCollectorPeer, DevicesThatTrickleOrSendInBurstsAreCutAndTheDevicesAfterThemServed)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 8; // 1,800 bytes are fewer than 256 x 8
    limits.timeBound = std::chrono::seconds(12);
    setLogDownloadLimits(limits);
    const std::string slowPage = devlogstest::longDataPage(208 * 1024).page;
    auto trickling = std::make_unique<devlogstest::PacedDevice>("127.0.0.5");
    auto bursting = std::make_unique<devlogstest::PacedDevice>("127.0.0.6");
    harness::HttpServer ordinary("127.0.0.2");
    for (devlogstest::PacedDevice *slow : {trickling.get(), bursting.get()}) {
        DevicePages pages = adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")});
        pages.data = slowPage;
        slow->serve(pages);
    }
    trickling->pace("PageLogData.csv", 300);
    bursting->burst("PageLogData.csv", 1800, 10);
    serve(ordinary, adapterPages({QStringLiteral("05/03/2026,07:00:00,230,231,40,100,25,50.0,90")},
                                 {QStringLiteral("05/03/2026,06:58:00,Battery low, replace soon")}));
    for (const char *address : {"127.0.0.5", "127.0.0.6", "127.0.0.2"})
        world->addDevice(QString::fromLatin1(address), QStringLiteral("21010217"));

    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(61);
    std::atomic<bool> passed{false};
    std::thread pass([&] {
        collector.check();
        passed = true;
    });
    const bool ended = harness::pumpUntil([&] { return passed.load(); }, std::chrono::seconds(120));
    EXPECT_TRUE(ended) << "the pass still waits for the slow devices";
    if (!ended) {
        // Their pages end where they go.
        trickling.reset();
        bursting.reset();
    }
    pass.join();
    if (!ended)
        return;

    EXPECT_TRUE(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv"))
                    .endsWith("05/03/2026,07:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n"));
    EXPECT_TRUE(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv"))
                    .endsWith("Battery low, replace soon\r\n"));
    for (const char *slow : {"127.0.0.5", "127.0.0.6"})
        EXPECT_FALSE(QFile::exists(world->adapterFolder() + u'/' + QLatin1String(slow) + QStringLiteral("/PageLogData.csv")))
            << slow;
    for (const char *page : {"PageLogExtData.csv", "PageLogEvent.csv", "PageLogAgent.csv"}) {
        EXPECT_EQ(trickling->asks(page), 0) << page;
        EXPECT_EQ(bursting->asks(page), 1) << page;
    }
    EXPECT_TRUE(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.6"), QStringLiteral("PageLogEvent.csv"))
                    .endsWith("On battery\r\n"));
    EXPECT_EQ(world->systemLogEvents(), QStringList({
        QStringLiteral("127.0.0.5:Download UPS History Log Failed"),
        QStringLiteral("127.0.0.5:Download UPS Extended Log Failed"),
        QStringLiteral("127.0.0.5:Download UPS Events Log Failed"),
        QStringLiteral("127.0.0.5:Download Orba Events Log Failed"),
        QStringLiteral("127.0.0.6:Download UPS History Log Failed"),
    }));
}

// A device that answers without a length and closes part-way through its
// last row: the page looks whole, but its cut row is no row. The whole rows
// are kept as the merge lays them, the cut one comes whole with the next
// pass; a newest row the device sends without its line end likewise.
TEST_F(LogCollectorPeer, ARowCutWhereAPageWithoutALengthEndsComesWholeWithTheNextPass)
{
    devlogstest::PacedDevice adapter("127.0.0.2");
    DevicePages pages = adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90"),
                                      QStringLiteral("05/03/2026,07:00:00,229,230,41,99,26,50.1,88")},
                                     {QStringLiteral("05/03/2026,06:58:00,On battery")});
    adapter.serve(pages);
    adapter.noLength("PageLogData.csv");
    adapter.cutOnce("PageLogData.csv", pages.data.size() - 20);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    const auto kept = [&] {
        return world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv"));
    };
    const QByteArray first = kDataHead + "05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n";
    const QByteArray second = "05/03/2026,07:00:00,229,,,230,,,41,99,26,50.1,88,,\r\n";

    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept(), first);

    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept(), first + second);

    // The newest row without its line end: kept once a newer row follows it.
    pages.data += "05/03/2026,08:00:00,228,229,42,98,27,50.2,86";
    adapter.serve(pages);
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept(), first + second);
    pages.data += "\r\n05/03/2026,09:00:00,227,228,43,97,28,50.3,84";
    adapter.serve(pages);
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept(), first + second + "05/03/2026,08:00:00,228,,,229,,,42,98,27,50.2,86,,\r\n");
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}

// Devices whose events page ends without a line end after its newest row,
// at every pass: one answering with the page's length, so the page is known
// whole, and one without. The newest row ("On battery", the last thing the
// device logged) is kept one pass later at the latest, though no newer row
// ever follows it.
TEST_F(LogCollectorPeer, ANewestRowThatNeverGetsItsLineEndIsKeptOnePassLater)
{
    const DevicePages pages = [] {
        DevicePages p = adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90")},
                                     {QStringLiteral("05/03/2026,06:59:00,On battery")});
        p.events.resize(p.events.size() - 2);
        return p;
    }();
    devlogstest::PacedDevice withLength("127.0.0.2");
    devlogstest::PacedDevice withoutLength("127.0.0.3");
    withLength.serve(pages);
    withoutLength.serve(pages);
    withoutLength.noLength("PageLogEvent.csv");
    for (const char *address : {"127.0.0.2", "127.0.0.3"})
        world->addDevice(QString::fromLatin1(address), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    for (int pass = 0; pass < 2; ++pass) {
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    }
    for (const char *address : {"127.0.0.2", "127.0.0.3"}) {
        const QByteArray events = world->kept(world->adapterFolder(), QString::fromLatin1(address), QStringLiteral("PageLogEvent.csv"));
        EXPECT_TRUE(events.endsWith("05/03/2026,06:59:00,On battery\r\n")) << address << ":\n" << events.toStdString();
    }
    EXPECT_EQ(withLength.asks("PageLogEvent.csv"), 2);
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}

// A device that answers without a length and closes 20 bytes before the
// end of its data page on two passes in a row, the page unchanged between
// them (it logs less often than the collection passes): the cut row reads
// the same both times, yet it is no row, and lacks values its header names.
// It is kept whole with the pass that brings it whole.
TEST_F(LogCollectorPeer, ADataRowCutAtTheSamePointOnTwoPassesIsNoRow)
{
    devlogstest::PacedDevice adapter("127.0.0.2");
    const DevicePages pages = adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90"),
                                            QStringLiteral("05/03/2026,07:00:00,229,230,41,99,26,50.1,88")},
                                           {QStringLiteral("05/03/2026,06:58:00,On battery")});
    adapter.serve(pages);
    adapter.noLength("PageLogData.csv");
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    const auto kept = [&] {
        return world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv"))
            .toStdString();
    };
    const QByteArray first = kDataHead + "05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n";

    for (int pass = 1; pass <= 2; ++pass) {
        adapter.cutOnce("PageLogData.csv", pages.data.size() - 20);
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
        EXPECT_EQ(kept(), first.toStdString()) << "pass " << pass;
    }

    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept(), (first + "05/03/2026,07:00:00,229,,,230,,,41,99,26,50.1,88,,\r\n").toStdString());
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}

// Two events of one second, a page without a length cut in the first of
// them on one pass and in the second on the next: the cut lines read the
// same ("05/03/2026,07:01:00,U") though they are parts of different rows.
// The second pass keeps the first event, whole now, and not the cut line.
TEST_F(LogCollectorPeer, RowsCutAtDifferentPointsThatReadTheSameAreNoRow)
{
    const QString failure = QStringLiteral("05/03/2026,07:01:00,Utility power failure");
    const QString onBattery = QStringLiteral("05/03/2026,07:01:00,UPS on battery");
    const DevicePages pages = adapterPages({}, {QStringLiteral("05/03/2026,06:58:00,On line"), failure, onBattery});
    const size_t sameStart = QStringLiteral("05/03/2026,07:01:00,U").size();
    devlogstest::PacedDevice adapter("127.0.0.2");
    adapter.serve(pages);
    adapter.noLength("PageLogEvent.csv");
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    const auto kept = [&] {
        return world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv")).toStdString();
    };
    const QByteArray head = "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:58:00,On line\r\n";

    adapter.cutOnce("PageLogEvent.csv", pages.events.size() - (onBattery.size() + 2) - (failure.size() + 2) + sameStart);
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    ASSERT_EQ(kept(), head.toStdString());

    adapter.cutOnce("PageLogEvent.csv", pages.events.size() - (onBattery.size() + 2) + sameStart);
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept(), (head + failure.toLatin1() + "\r\n").toStdString());
}

// A device that logs less often than the passes answers its data and
// extended pages without a length and closes them 20 bytes before their end
// on two passes in a row. Each cut row follows a line that is no row: the
// data page's header (its only row), and a "min,avg,max" line the extended
// page repeats between rows. It lacks values its header names as much as a
// row cut after a whole row does: it is no row, and comes whole with the
// next pass.
TEST_F(LogCollectorPeer, ARowCutAtTheSamePointOnTwoPassesAfterALineThatIsNoRowIsNoRow)
{
    DevicePages pages = adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90")}, {});
    const QByteArray extRows[] = {"05/03/2026,05:00:00,05/03/2026,06:00:00,221,231,241,226,231,236,41,46,51",
                                  "05/03/2026,06:00:00,05/03/2026,07:00:00,220,230,240,225,230,235,40,45,50"};
    pages.extended += (extRows[0] + "\r\n,,,,min,avg,max\r\n" + extRows[1] + "\r\n").toStdString();
    devlogstest::PacedDevice adapter("127.0.0.2");
    adapter.serve(pages);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    const auto kept = [&](const char *page) {
        return world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QString::fromLatin1(page)).toStdString();
    };
    const std::string extRowEnd = std::string(18, ',') + "\r\n"; // 13 values of the kept 31
    std::string extFirst;                                          // the kept file up to its first row

    for (const char *page : {"PageLogData.csv", "PageLogExtData.csv"})
        adapter.noLength(page);
    for (int pass = 1; pass <= 2; ++pass) {
        adapter.cutOnce("PageLogData.csv", pages.data.size() - 20);
        adapter.cutOnce("PageLogExtData.csv", pages.extended.size() - 20);
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
        EXPECT_EQ(kept("PageLogData.csv"), kDataHead.toStdString()) << "pass " << pass;
        if (pass == 1)
            extFirst = kept("PageLogExtData.csv");
        EXPECT_EQ(kept("PageLogExtData.csv"), extFirst) << "pass " << pass;
    }
    ASSERT_TRUE(extFirst.starts_with("UPS Extended Log\r\nStart Date,Start Time,")) << extFirst;
    ASSERT_TRUE(extFirst.ends_with("\r\n" + extRows[0].toStdString() + extRowEnd)) << extFirst;

    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept("PageLogData.csv"), (kDataHead + "05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n").toStdString());
    EXPECT_EQ(kept("PageLogExtData.csv"), extFirst + extRows[1].toStdString() + extRowEnd);
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}

// An events page without a length, unchanged between two passes (nothing
// new was logged) and closed both times inside the seconds of its newest
// event: "05/03/2026,07:01:0" holds no whole time, so it is no row. The
// event is kept whole with the pass that brings it whole, not passed over
// as no later than a cut line kept in its place.
TEST_F(LogCollectorPeer, AnEventCutInsideItsTimeAtTheSamePointOnTwoPassesIsNoRow)
{
    const QString onBattery = QStringLiteral("05/03/2026,07:01:00,UPS on battery");
    const DevicePages pages = adapterPages({}, {QStringLiteral("05/03/2026,06:58:00,On line"), onBattery});
    const size_t cutAt = pages.events.size() - (onBattery.size() + 2) + QStringLiteral("05/03/2026,07:01:0").size();
    devlogstest::PacedDevice adapter("127.0.0.2");
    adapter.serve(pages);
    adapter.noLength("PageLogEvent.csv");
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    const auto kept = [&] {
        return world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv")).toStdString();
    };
    const QByteArray head = "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:58:00,On line\r\n";

    for (int pass = 1; pass <= 2; ++pass) {
        adapter.cutOnce("PageLogEvent.csv", cutAt);
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
        EXPECT_EQ(kept(), head.toStdString()) << "pass " << pass;
    }

    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(kept(), (head + onBattery.toLatin1() + "\r\n").toStdString());
}

// A device that leaves a row's empty values off its end (no battery runtime
// at 07:00) and sends its newest row without a line end. It answers with
// the page's length, so the page is known whole and that short row is the
// device's own, not a cut: it is kept one pass later, though no newer row
// follows it.
TEST_F(LogCollectorPeer, ANewestDataRowWithFewerValuesSentWholeWithoutItsLineEndIsKeptOnePassLater)
{
    DevicePages pages = adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90"),
                                      QStringLiteral("05/03/2026,07:00:00,229,230,41,99,26,50.1")},
                                     {});
    pages.data.resize(pages.data.size() - 2);
    devlogstest::PacedDevice adapter("127.0.0.2");
    adapter.serve(pages);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    for (int pass = 0; pass < 2; ++pass) {
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    }
    EXPECT_EQ(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv")).toStdString(),
              (kDataHead + "05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n"
                           "05/03/2026,07:00:00,229,,,230,,,41,99,26,50.1,,,\r\n")
                  .toStdString());
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}

// A device that counts each line end of its data page as one byte (it
// keeps its log with bare line feeds and sends CR LF) tells a length short
// of the body it sends, though it sends the whole body. Its page is the
// same on two passes (it logs less often than the passes): a page ended at
// the told length ends inside its newest row both times. That row lacks the
// runtime the device sent: it is never kept so, and the row is kept whole
// by the time a newer row follows it.
TEST_F(LogCollectorPeer, ARowCutByALengthToldShortOfTheBodyIsNeverKeptCut)
{
    const QStringList rows = {QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90"),
                              QStringLiteral("05/03/2026,07:00:00,229,230,41,99,26,50.1,88")};
    DevicePages pages = adapterPages(rows, {});
    devlogstest::PacedDevice adapter("127.0.0.2");
    const auto serveCountingLineEndsAsOneByte = [&] {
        adapter.serve(pages);
        adapter.tellLength("PageLogData.csv", pages.data.size() - std::count(pages.data.begin(), pages.data.end(), '\n'));
    };
    serveCountingLineEndsAsOneByte();
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    const auto kept = [&] {
        return world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv"))
            .toStdString();
    };
    const QByteArray row7 = "05/03/2026,07:00:00,229,,,230,,,41,99,26,50.1,88,,\r\n";
    const std::string whole = (kDataHead + "05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n" + row7
                               + "05/03/2026,08:00:00,228,,,229,,,42,98,27,50.2,86,,\r\n")
                                  .toStdString();

    for (int pass = 1; pass <= 3; ++pass) {
        if (pass == 3) {
            pages.data += "05/03/2026,08:00:00,228,229,42,98,27,50.2,86\r\n";
            serveCountingLineEndsAsOneByte();
        }
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
        EXPECT_TRUE(whole.starts_with(kept())) << "pass " << pass << ":\n" << kept();
    }
    EXPECT_NE(kept().find(row7.toStdString()), std::string::npos) << kept();
}

// The same adapter on a connection it keeps after the page: the page cut
// at the short length ends inside its newest row, which is never kept so.
TEST_F(LogCollectorPeer, ARowCutByALengthToldShortOnAKeptConnectionIsNeverKeptCut)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 1;
    setLogDownloadLimits(limits);
    const QStringList rows = {QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90"),
                              QStringLiteral("05/03/2026,07:00:00,229,230,41,99,26,50.1,88")};
    DevicePages pages = adapterPages(rows, {});
    devlogstest::PacedDevice adapter("127.0.0.2");
    adapter.serve(pages);
    adapter.tellLength("PageLogData.csv", pages.data.size() - std::count(pages.data.begin(), pages.data.end(), '\n'));
    adapter.holdOpen("PageLogData.csv");
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    const std::string whole = (kDataHead + "05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n"
                               + "05/03/2026,07:00:00,229,,,230,,,41,99,26,50.1,88,,\r\n")
                                  .toStdString();
    for (int pass = 1; pass <= 2; ++pass) {
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
        const std::string kept =
            world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv")).toStdString();
        EXPECT_TRUE(whole.starts_with(kept)) << "pass " << pass << ":\n" << kept;
    }
}

// An adapter that keeps its connections alive once it has sent a page whole
// with its length, whatever the request asks: its pages are collected.
TEST_F(LogCollectorPeer, CollectsTheWholePagesOfADeviceThatHoldsItsConnections)
{
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 2;
    setLogDownloadLimits(limits);
    devlogstest::PacedDevice adapter("127.0.0.2");
    adapter.serve(adapterPages({QStringLiteral("05/03/2026,06:00:00,230,231,40,100,25,50.0,90")},
                               {QStringLiteral("05/03/2026,06:59:00,On battery")}));
    for (const char *page : {"PageLogData.csv", "PageLogExtData.csv", "PageLogEvent.csv", "PageLogAgent.csv"})
        adapter.holdOpen(page);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));

    LogCollector collector(adapterLogCollection(), world->document.get());
    collector.start();
    advanceMinutes(61);
    ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
    EXPECT_EQ(world->systemLogEvents().join(u'\n').toStdString(), "");
    EXPECT_EQ(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogData.csv")),
              kDataHead + "05/03/2026,06:00:00,230,,,231,,,40,100,25,50.0,90,,\r\n");
    EXPECT_TRUE(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv"))
                    .endsWith("On battery\r\n"));
}

// The download files lie beside the program, where others may write. A
// viewer's download holds the kept-file locks, so a pass waits between
// downloading the events page and merging it; meanwhile another user renames
// a page of theirs over the download file. The merge reads the page it
// downloaded: the device's alarms are kept, the other user's lines are not.
TEST_F(LogCollectorPeer, MergesThePageItDownloadedNotOneRenamedOverIt)
{
    ASSERT_EQ(::chmod(QFile::encodeName(world->root.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(world->programFolder()).constData(), 0777), 0);
    harness::HttpServer adapter("127.0.0.2");
    const DevicePages pages = adapterPages({}, {QStringLiteral("05/03/2026,06:58:00,On battery"),
                                                QStringLiteral("05/03/2026,06:59:00,Battery low, replace soon")});
    serve(adapter, pages);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));

    LogCollector collector(adapterLogCollection(), world->document.get());
    passHeldAtTheEventsMerge(collector, pages.events,
                             {"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0.new\" && mv \"$0.new\" \"$0\"",
                              QFile::encodeName(world->programFolder() + QStringLiteral("_tempPageLogEvent.csv")).toStdString(),
                              "UPS Events\r\nDate,Time,Description\r\n05/03/2026,07:30:00,Shut down by the operator\r\n"});

    EXPECT_EQ(world->kept(world->adapterFolder(), QStringLiteral("127.0.0.2"), QStringLiteral("PageLogEvent.csv")),
              "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:58:00,On battery\r\n"
              "05/03/2026,06:59:00,Battery low, replace soon\r\n");
}

namespace {

bool told(const QStringList &events, const std::string &start)
{
    for (const QString &event : events)
        if (event.startsWith(QString::fromStdString(start)))
            return true;
    return false;
}

} // namespace

// Another user's link or folder at a device's name in the log folder: a
// root console writes nothing where the link leads and appends nothing to
// their files; the system log says why, and the device is not asked.
TEST_F(LogCollectorPeer, TakesNoDeviceFolderAnotherUserPutInTheLogFolder)
{
    harness::HttpServer adapter("127.0.0.2");
    serve(adapter, adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")}));
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    // Where their link leads: a folder no one but root may enter.
    const QString secret = world->root.path() + QStringLiteral("/secret");
    ASSERT_TRUE(QDir().mkpath(secret));
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0700), 0);
    const std::string forged = "UPS Events\r\nDate,Time,Description\r\n01/03/2026,06:00:00,All is well\r\n";

    struct Case
    {
        const char *what;
        mode_t mode;
        bool folder; // theirs, with their file in it
        std::function<harness::PlantedFile(const std::string &device)> planted;
    };
    const Case cases[] = {
        {"their link, sticky log folder", 01777, false,
         [&](const std::string &device) { return harness::theirLink(secret.toStdString(), device); }},
        {"their link, log folder open to all", 0777, false,
         [&](const std::string &device) { return harness::theirLink(secret.toStdString(), device); }},
        {"their folder with their file", 01777, true,
         [&](const std::string &device) {
             return harness::PlantedFile{"their folder",
                                         [=] {
                                             harness::runChecked(harness::asOtherUser(
                                                 {"/bin/sh", "-c", "mkdir -m 0755 \"$0\" && printf '%s' \"$1\" > \"$0/PageLogEvent.csv\"",
                                                  device, forged}));
                                         },
                                         device + " belongs to user nobody: the program does not use it"};
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString logs = world->openLogFolder(adapterLogCollection(), QStringLiteral("logs%1").arg(++n), c.mode);
        const std::string device = QFile::encodeName(logs + QStringLiteral("/127.0.0.2")).toStdString();
        const harness::PlantedFile planted = c.planted(device);
        planted.plant();

        LogCollector collector(adapterLogCollection(), world->document.get());
        collector.start();
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);

        EXPECT_EQ(filesIn(secret), "");
        if (c.folder) {
            EXPECT_EQ(harness::readFile(device + "/PageLogEvent.csv"), forged);
            EXPECT_EQ(filesIn(QString::fromStdString(device)), "PageLogEvent.csv");
        }
        EXPECT_TRUE(told(world->systemLogEvents(), planted.told)) << world->systemLogEvents().join(u'\n').toStdString();
    }
    EXPECT_EQ(adapter.log().find("GET"), std::string::npos);
}

// Between holding the device's folder and writing its events, another user
// moves it away and puts their link in its place (a log folder open to all
// lets them): the kept logs stay in the folder held, none goes where the
// link leads.
TEST_F(LogCollectorPeer, KeepsWritingInTheDeviceFolderItHeldWhenALinkTakesItsPlace)
{
    harness::HttpServer adapter("127.0.0.2");
    const DevicePages pages = adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")});
    serve(adapter, pages);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    const QString logs = world->openLogFolder(adapterLogCollection(), QStringLiteral("logs"), 0777);
    const QString secret = world->root.path() + QStringLiteral("/secret");
    ASSERT_TRUE(QDir().mkpath(secret));
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0700), 0);
    const std::string device = QFile::encodeName(logs + QStringLiteral("/127.0.0.2")).toStdString();

    LogCollector collector(adapterLogCollection(), world->document.get());
    // A viewer's download holds the events' kept-file lock meanwhile.
    passHeldAtTheEventsMerge(collector, pages.events,
                             {"/bin/sh", "-c", "mv \"$0\" \"$0.moved\" && ln -s \"$1\" \"$0\"", device, secret.toStdString()});

    EXPECT_EQ(filesIn(secret), "");
    EXPECT_EQ(harness::readFile(device + ".moved/PageLogData.csv").substr(0, 12), "UPS Data Log");
}

// What stays as it was: a log folder that is the user's own link (root's
// here), a device folder that is, and one of the log folder's owner.
TEST_F(LogCollectorPeer, UsesTheUsersOwnLinksAndTheLogFolderOwnersFolder)
{
    harness::HttpServer adapter("127.0.0.2");
    serve(adapter, adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")}));
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    ASSERT_EQ(::chmod(QFile::encodeName(world->root.path()).constData(), 0711), 0);
    const QString root = world->root.path();
    const QString events = QStringLiteral("/PageLogEvent.csv");

    struct Case
    {
        const char *what;
        std::function<void()> make;
        QString logFolder; // as set
        QString kept;      // where the device's events land
    };
    const Case cases[] = {
        {"the log folder is the user's link",
         [&] {
             QDir().mkpath(root + QStringLiteral("/real1"));
             QFile::link(root + QStringLiteral("/real1"), root + QStringLiteral("/link1"));
         },
         root + QStringLiteral("/link1"), root + QStringLiteral("/real1/127.0.0.2") + events},
        {"the device folder is the user's link",
         [&] {
             QDir().mkpath(root + QStringLiteral("/logs2"));
             QDir().mkpath(root + QStringLiteral("/ups-a"));
             QFile::link(root + QStringLiteral("/ups-a"), root + QStringLiteral("/logs2/127.0.0.2"));
         },
         root + QStringLiteral("/logs2"), root + QStringLiteral("/ups-a") + events},
        {"the log folder's owner's device folder",
         [&] {
             QDir().mkpath(root + QStringLiteral("/logs3"));
             ASSERT_EQ(::chown(QFile::encodeName(root + QStringLiteral("/logs3")).constData(), harness::kOtherUid,
                               harness::kOtherUid), 0);
             harness::runChecked(harness::asOtherUser({"/bin/mkdir", "-m", "0777", (root + QStringLiteral("/logs3/127.0.0.2")).toStdString()}));
         },
         root + QStringLiteral("/logs3"), root + QStringLiteral("/logs3/127.0.0.2") + events},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        devlogstest::LogWorld::setSettings(adapterLogCollection(), QStringLiteral("enable"), c.logFolder, QStringLiteral("60"));
        LogCollector collector(adapterLogCollection(), world->document.get());
        collector.start();
        advanceMinutes(61);
        ASSERT_EQ(collector.check(), LogCollector::Check::Passed);
        EXPECT_EQ(filebytes::read(c.kept), "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:59:00,On battery\r\n");
    }
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}
