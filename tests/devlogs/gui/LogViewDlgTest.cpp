// The log viewers, driven as a person would: the devices they offer, the
// kept rows under the kind's columns, Search, and Download from a device
// served over HTTP while the window stays live.
#include "../LogWorld.h"
#include "../PacedDevice.h"
#include "devlogs/dialogs/LogViewDlg.h"
#include "engine/PelwickIds.h"
#include "platform/core/CriticalSection.h"
#include "platform/framework/ListCtrl.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/HttpServer.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/TempDir.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/HangGuard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>
#include <sys/stat.h>

using namespace dialogdriver;

namespace {

// An adapter's kept data file: a title, a 15-column header (date, time and 13 values) and four
// rows ten minutes apart. The literal is split so the hex escape ends before "C".
const QByteArray kKeptData =
    "UPS Data Log\r\nDate,Time,Input Voltage R(volts),Input Voltage S(volts),Input Voltage T(volts),"
    "Output Voltage R(volts),Output Voltage S(volts),Output Voltage T(volts),Output Load (%),Battery Capacity (%),"
    "UPS Temperature (\xB0" "C),Input Frequency (Hz),Battery Runtime (Minutes),EMD Temperature (\xB0" "C),"
    "EMD Humidity (%)\r\n"
    "05/03/2026,06:00:00,229,230,231,230,230,230,41,100,24.5,50.0,95,21.0,40\r\n"
    "05/03/2026,06:10:00,231,229,230,230,230,230,43,100,24.8,50.0,94,21.2,41\r\n"
    "05/03/2026,06:20:00,228,230,229,230,231,230,57,98,25.1,49.9,80,21.5,41\r\n"
    "05/03/2026,06:30:00,226,229,230,230,230,229,62,97,25.6,50.1,72,21.9,42\r\n";

// Three event rows: one whose description holds a comma, one with no description, and one for a
// login.
const QByteArray kKeptEvents = "UPS Events\r\nDate,Time,Description\r\n"
                               "01/02/2010,10:20:30,Battery low, replace soon\r\n"
                               "12/03/2010,08:00:00\r\n"
                               "13/03/2010,09:00:00,Administrator login\r\n";

class LogViewers : public testing::Test
{
protected:
    // The viewers find devices through g_pMapDocument; TearDown clears it before the world and its
    // document are destroyed.
    void SetUp() override { g_pMapDocument = world.document.get(); }
    void TearDown() override { g_pMapDocument = nullptr; }

    void keep(const QString &folder, const QString &device, const QString &file, const QByteArray &bytes)
    {
        QDir().mkpath(folder + u'/' + device);
        filebytes::write(folder + u'/' + device + u'/' + file, bytes);
    }

    static QStringList row(DialogDriver &d, int id, int item)
    {
        // Reads the text of every column of one item, so a missing cell shows as an empty string.
        auto *list = static_cast<CListCtrl *>(d.control(id));
        QStringList cells;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            cells << list->GetItemText(item, c);
        return cells;
    }
    static int rowCount(DialogDriver &d, int id) { return static_cast<CListCtrl *>(d.control(id))->GetItemCount(); }

    devlogstest::LogWorld world;
    ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(LogViewers, ListTheMapsAdaptersAndTheKeptFoldersAndShowKeptRows)
{
    using namespace log_view;
    world.addDevice(QStringLiteral("10.0.0.12"), QStringLiteral("20020001"));
    world.addDevice(QStringLiteral("10.0.0.7"), QStringLiteral("20020001"));
    world.addDevice(QStringLiteral("10.0.0.8"), QStringLiteral("21080117"));
    const QString folder = world.adapterFolder();
    keep(folder, QStringLiteral("UPS_10.0.0.5"), QStringLiteral("PageLogData.csv"), kKeptData);
    keep(folder, QStringLiteral("UPS_10.0.0.5"), QStringLiteral("PageLogEvent.csv"), kKeptEvents);
    for (const char *name : {"UPS_10.0.0.7", "UPS_abc", "UPS_1234", "UPS_255.255.255.255", "UPS_..", "ATS_10.0.0.6"})
        QDir().mkpath(folder + u'/' + QLatin1String(name));
    filebytes::write(folder + QStringLiteral("/UPS_10.0.0.9"), "a file");

    CLogViewDlg dialog(QStringLiteral("10.0.0.1"));
    runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Log View"));
        EXPECT_EQ(d.comboItems(IDC_LOG_DEVICE),
                  QStringList({QStringLiteral("10.0.0.12"), QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.7")}));
        EXPECT_EQ(d.text(IDC_LOG_DEVICE), QStringLiteral("10.0.0.12")) << "the first entry holding the preset address";
        EXPECT_EQ(d.comboItems(IDC_LOG_KIND), QStringList({QStringLiteral("UPS History Log"), QStringLiteral("UPS Extended Log"),
                                                           QStringLiteral("UPS Events Log"), QStringLiteral("Orba Events Log")}));
        d.selectCombo(IDC_LOG_DEVICE, QStringLiteral("10.0.0.5"));
        // Index 2 is "UPS Events Log".
        d.selectCombo(IDC_LOG_KIND, 2);
        d.click(IDC_LOG_SET);
        ASSERT_EQ(rowCount(d, IDC_LOG_LIST), 3);
        // The description "Battery low, replace soon" is cut at its comma; only the first piece
        // fills the third cell.
        EXPECT_EQ(row(d, IDC_LOG_LIST, 0), QStringList({QStringLiteral("01/02/2010"), QStringLiteral("10:20:30"), QStringLiteral("Battery low")}));
        // A row with no description still fills three cells, the last one empty.
        EXPECT_EQ(row(d, IDC_LOG_LIST, 1), QStringList({QStringLiteral("12/03/2010"), QStringLiteral("08:00:00"), QString()}));
        d.setText(IDC_LOG_KEYWORD, QStringLiteral("Admin"));
        d.click(IDC_LOG_SEARCH);
        ASSERT_EQ(rowCount(d, IDC_LOG_LIST), 1);
        EXPECT_EQ(row(d, IDC_LOG_LIST, 0)[2], QStringLiteral("Administrator login"));
        d.setText(IDC_LOG_KEYWORD, QStringLiteral("low, replace"));
        d.click(IDC_LOG_SEARCH_ALL);
        EXPECT_EQ(rowCount(d, IDC_LOG_LIST), 1) << "Search all looks at whole lines";
        d.click(IDC_LOG_SEARCH);
        EXPECT_EQ(rowCount(d, IDC_LOG_LIST), 0) << "Search looks at cells, which hold no comma";

        d.selectCombo(IDC_LOG_KIND, 0);
        d.setText(IDC_LOG_KEYWORD, QString());
        d.click(IDC_LOG_SET);
        auto *list = static_cast<CListCtrl *>(d.control(IDC_LOG_LIST));
        // Columns come from the kept header, all 15 of them. Row 3 is the 06:30 row, whose runtime
        // is 72.
        ASSERT_EQ(list->GetColumnCount(), 15);
        EXPECT_EQ(list->GetColumnText(12), QStringLiteral("Battery Runtime (Minutes)"));
        ASSERT_EQ(rowCount(d, IDC_LOG_LIST), 4);
        EXPECT_EQ(row(d, IDC_LOG_LIST, 3)[12], QStringLiteral("72"));
        d.screenshot(QStringLiteral("w19-log-view"));
        d.click(IDC_LOG_QUIT);
    });
    // Viewing and searching kept rows raise no message box.
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(LogViewers, TheTransferSwitchViewerWithoutItsFolderOffersOnlyTheMap)
{
    using namespace ats_log_view;
    world.addDevice(QStringLiteral("10.0.0.8"), QStringLiteral("21080117"));
    // The transfer-switch folder points at a path that does not exist, so only map devices can be
    // offered.
    devlogstest::LogWorld::setSettings(atsLogCollection(), QStringLiteral("enable"), world.root.path() + QStringLiteral("/gone"),
                                       QStringLiteral("60"));
    CATSLogDlg dialog;
    runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("ATS Log View"));
        EXPECT_EQ(d.comboItems(IDC_LOG_DEVICE), QStringList{QStringLiteral("10.0.0.8")});
        // With the folder gone, nothing is preselected.
        EXPECT_EQ(d.comboSelection(IDC_LOG_DEVICE), -1);
        d.click(IDC_LOG_QUIT);
    });
}

TEST_F(LogViewers, NoDeviceAndNoPathAreReported)
{
    using namespace log_view;
    CLogViewDlg dialog;
    runModal(dialog, [&](DialogDriver &d) {
        // An empty map gives a single "No Device" entry, and Download then shows that text in a
        // box.
        EXPECT_EQ(d.comboItems(IDC_LOG_DEVICE), QStringList{QStringLiteral("No Device")});
        d.click(IDC_LOG_DOWNLOAD);
        d.click(IDC_LOG_QUIT);
    });
    // An empty folder setting makes Set report that the download path is not set.
    devlogstest::LogWorld::setSettings(adapterLogCollection(), QStringLiteral("enable"), QString(), QStringLiteral("60"));
    CLogViewDlg unset;
    runModal(unset, [&](DialogDriver &d) {
        d.click(IDC_LOG_SET);
        d.click(IDC_LOG_QUIT);
    });
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("No Device"),
                                          QStringLiteral("Download path is not setting.Please set in \"Setting->Orba log view\"!")}));
}

TEST_F(LogViewers, ADeviceTextThatIsNoAddressIsSaidToBeNoAddress)
{
    using namespace log_view;
    world.addDevice(QStringLiteral("ups-rack-3"), QStringLiteral("20020001"));
    CLogViewDlg dialog;
    runModal(dialog, [&](DialogDriver &d) {
        ASSERT_EQ(d.text(IDC_LOG_DEVICE), QStringLiteral("ups-rack-3"));
        d.click(IDC_LOG_DOWNLOAD);
        QElapsedTimer timer;
        timer.start();
        // The answer comes while events are processed, so the test pumps them for at most 10 s
        // until a box shows.
        while (boxes.texts().isEmpty() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        d.click(IDC_LOG_QUIT);
    });
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The device address is not valid.")});
    // A rejected address creates no device folder.
    EXPECT_FALSE(QFileInfo::exists(world.adapterFolder() + QStringLiteral("/UPS_ups-rack-3")));
}

class LogViewerDownload : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        // A skipped namespace test builds no world; TearDown then resets an empty pointer.
        if (IsSkipped())
            return;
        world = std::make_unique<devlogstest::LogWorld>();
        g_pMapDocument = world->document.get();
    }
    void TearDown() override
    {
        g_pMapDocument = nullptr;
        world.reset();
    }

    // Opens the adapter viewer, downloads the first device's pages and quits
    // once the download is done.
    static void downloadAndQuit(std::chrono::seconds within)
    {
        using namespace log_view;
        CLogViewDlg dialog;
        runModal(dialog, [&](DialogDriver &d) {
            d.click(IDC_LOG_DOWNLOAD);
            // The Download button is enabled again once the download is over. pumpUntil processes
            // events until then or until `within` runs out.
            EXPECT_TRUE(harness::pumpUntil([&] { return d.isEnabled(IDC_LOG_DOWNLOAD); }, within));
            d.click(IDC_LOG_QUIT);
        });
    }

    std::unique_ptr<devlogstest::LogWorld> world;
    ScriptedMessageBoxes boxes;
};

TEST_F(LogViewerDownload, MergesTheDevicesPagesWhileTheWindowStaysLive)
{
    using namespace log_view;
    // Serves only the data and events pages, so the extended and agent pages fail.
    harness::HttpServer device("127.0.0.2");
    const devlogstest::DevicePages pages = devlogstest::adapterPages(
        {QStringLiteral("05/03/2026,07:00:00,230,231,40,100,25,50.0,90")}, {QStringLiteral("05/03/2026,06:59:00,On battery")});
    device.putFile("Page/Page/PageLogData.csv", pages.data);
    device.putFile("Page/Page/PageLogEvent.csv", pages.events);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));

    CLogViewDlg dialog;
    runModal(dialog, [&](DialogDriver &d) {
        d.click(IDC_LOG_DOWNLOAD);
        // Download greys out its own button while it runs.
        EXPECT_FALSE(d.isEnabled(IDC_LOG_DOWNLOAD)) << "one download at a time";
        QElapsedTimer timer;
        timer.start();
        // Waits up to 20 s for the three boxes that report the outcome.
        while (boxes.texts().size() < 3 && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(d.isEnabled(IDC_LOG_DOWNLOAD));
        d.click(IDC_LOG_SET);
        // After the merge, the kept data file holds the one row the device served.
        EXPECT_EQ(static_cast<CListCtrl *>(d.control(IDC_LOG_LIST))->GetItemCount(), 1);
        d.screenshot(QStringLiteral("w19-log-view-downloaded"));
        d.click(IDC_LOG_QUIT);
    });
    // Successes and failures are reported in separate boxes, first for downloading and then for
    // writing.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Download UPS History Log, UPS Events Log Success."),
                                          QStringLiteral("Download, UPS Extended Log, UPS Agent LogFailed"),
                                          QStringLiteral("Write, UPS Extended Log, UPS Agent LogFailed")}));
    const QString folder = world->adapterFolder() + QStringLiteral("/UPS_127.0.0.2/");
    EXPECT_TRUE(filebytes::read(folder + QStringLiteral("PageLogEvent.csv")).endsWith("05/03/2026,06:59:00,On battery\r\n"));
    // A page that failed to download leaves no kept file.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PageLogAgent.csv")));
}

// A device that sends its data page whole but slowly, longer than any fixed
// cap on a transfer would allow: the download reads it to its end and keeps
// it whole with the other three pages.
TEST_F(LogViewerDownload, KeepsAPageSentWholeButSlowly)
{
    devlogstest::PacedDevice device("127.0.0.2");
    // 296 kB at 8 kB/s takes about 37 s.
    const devlogstest::LongDataPage data = devlogstest::serveSlowDataPage(device);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));

    downloadAndQuit(std::chrono::seconds(120));
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Download UPS History Log, UPS Extended Log, UPS Events Log, UPS Agent Log Success.")});
    const QByteArray kept = filebytes::read(world->adapterFolder() + QStringLiteral("/UPS_127.0.0.2/PageLogData.csv"));
    // The kept file has a title line and a header line, with the device's units line dropped, then
    // one line per row: 2 + rows line ends.
    EXPECT_EQ(kept.count("\r\n"), 2 + data.rows);
    // The last row in the kept layout, with empty cells for the columns the device does not send.
    EXPECT_TRUE(kept.endsWith(data.lastKeptRow)) << kept.right(200).toStdString();
}

// A person stops the Download from a device that trickles its data page:
// Quit, Escape and the close box each end it with the window, also while
// the download waits for the page that a collection is fetching. The kept
// file stays as it was, no download file is left behind, and the window's
// end is not held up by the download.
TEST_F(LogViewerDownload, APersonStopsADownloadFromATricklingDevice)
{
    using namespace log_view;
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    const QString keptData = world->adapterFolder() + QStringLiteral("/UPS_127.0.0.2/PageLogData.csv");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keptData).path()));
    // A kept file that exists beforehand, so the test can show that a stopped download leaves it
    // byte for byte.
    filebytes::write(keptData, kKeptData);
    // Whether a thread other than this one holds `lock`.
    const auto heldElsewhere = [](platform::CriticalSection &lock) {
        // A failed TryEnter means the lock is held; a successful one is undone at once by Leave.
        if (!lock.TryEnter())
            return true;
        lock.Leave();
        return false;
    };

    const struct
    {
        const char *how;
        std::function<void(DialogDriver &)> stop;
        bool collectionHoldsThePage;
    } cases[] = {
        {"Quit", [](DialogDriver &d) { d.click(IDC_LOG_QUIT); }, false},
        {"Escape", [](DialogDriver &d) { QTest::keyClick(d.window(), Qt::Key_Escape); }, false},
        {"the close box", [](DialogDriver &d) { d.window()->close(); }, false},
        {"Quit while a collection fetches the page", [](DialogDriver &d) { d.click(IDC_LOG_QUIT); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // A fresh device server for each case, ended when the iteration ends.
        const auto device = std::make_unique<devlogstest::PacedDevice>("127.0.0.2");
        devlogstest::DevicePages pages = devlogstest::adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")});
        pages.data = devlogstest::longDataPage(208 * 1024).page;
        device->serve(pages);
        // 208 kB at 300 bytes/s takes about 710 s, far beyond the 20 s wait and the 45 s guard, so
        // the download is always still running when it is stopped.
        device->pace("PageLogData.csv", 300);
        // The collection's download of the data page, held until this test lets it go.
        std::atomic<bool> collectionHolds{false}, collectionDone{false};
        std::thread collection;
        if (c.collectionHoldsThePage) {
            // Holds g_csDownload[0] for at most 600 × 100 ms = 60 s, or until collectionDone is
            // set. The flag is set only once the lock is held.
            collection = std::thread([&] {
                platform::CAutoCriticalSection page(&g_csDownload[0]);
                collectionHolds = true;
                for (int i = 0; i < 600 && !collectionDone; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            });
            // The viewer must not start before the thread holds the page.
            ASSERT_TRUE(harness::pumpUntil([&] { return collectionHolds.load(); }));
        }

        {
            // A window that outstays its steps is cancelled; one whose end
            // waits for the download ends the test program.
            const hangguard::HangGuard guard("the viewer's end while it downloads", std::chrono::seconds(45));
            CLogViewDlg dialog;
            runModal(dialog, [&](DialogDriver &d) {
                d.click(IDC_LOG_DOWNLOAD);
                EXPECT_TRUE(harness::pumpUntil(
                    [&] {
                        // In the held case, the test waits until a thread other than this one
                        // holds g_csCsvMerge[3]; in the others, until the device has logged
                        // exactly one request for the data page.
                        return c.collectionHoldsThePage ? heldElsewhere(g_csCsvMerge[3])
                                                        : device->asks("PageLogData.csv") == 1;
                    },
                    std::chrono::seconds(20)));
                c.stop(d);
            });
        }
        // The collection still holds its page: the window's end waited for it no more.
        EXPECT_FALSE(collectionDone.load());
        // Lets the holding thread go before it is joined, so the join takes at most one sleep of
        // 100 ms.
        collectionDone = true;
        if (collection.joinable())
            collection.join();

        // The kept file is unchanged, its folder holds nothing else, and the program folder has no
        // _temp file left.
        EXPECT_EQ(filebytes::read(keptData), kKeptData);
        EXPECT_EQ(devlogstest::filesIn(QFileInfo(keptData).path()), "PageLogData.csv");
        EXPECT_TRUE(QDir(world->programFolder()).entryList({QStringLiteral("_temp*")}).isEmpty());
        // In the held case the data page is never requested, because the holding thread keeps
        // g_csDownload[0] the whole time.
        EXPECT_EQ(device->asks("PageLogData.csv"), c.collectionHoldsThePage ? 0 : 1);
        EXPECT_EQ(device->asks("PageLogEvent.csv"), 0);
    }
    // Stopping a download raises no message box in any of the cases.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

// A device whose clock ran ahead: its page holds rows up to four days after
// now. What lies more than a day after the download is left out, and the
// operator is told how many rows and why beside the success; the system log
// says it as the periodic collection does.
TEST_F(LogViewerDownload, TellsHowManyRowsItLeftOutForTheirDates)
{
    using namespace log_view;
    harness::HttpServer device("127.0.0.2");
    const QDateTime now = QDateTime::currentDateTime();
    QStringList rows;
    QByteArray kept = "UPS Events\r\nDate,Time,Description\r\n";
    // Hours run from −336 to 96, with each row dated (hour − 0.5) hours from now. Hour 24 falls at
    // now + 23.5 h and is kept; hours 25 to 96 fall beyond a day, which makes 72 rows left out.
    for (int hour = -14 * 24; hour <= 4 * 24; ++hour) {
        // Half past the hour: no row lies near the day's bound.
        const QString row = now.addSecs(hour * 3600 - 1800).toString(QStringLiteral("dd/MM/yyyy,HH:mm:ss,"))
                            + QStringLiteral("Event %1").arg(hour);
        rows << row;
        if (hour <= 24)
            kept += row.toLatin1() + "\r\n";
    }
    device.putFile("Page/Page/PageLogEvent.csv",
                   devlogstest::pageLines(QStringList{QStringLiteral("UPS Events"), QStringLiteral("Date,Time,Description")} + rows));
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));

    downloadAndQuit(std::chrono::seconds(20));
    EXPECT_EQ(boxes.texts(), QStringList({
        QStringLiteral("Download, UPS Events Log Success."),
        QStringLiteral("UPS Events Log: 72 rows were left out, as their dates are impossible or more than a day after the download."),
        QStringLiteral("Download UPS History Log, UPS Extended Log, UPS Agent LogFailed"),
        QStringLiteral("Write UPS History Log, UPS Extended Log, UPS Agent LogFailed")}));
    // The kept file holds exactly the rows up to hour 24, in page order.
    EXPECT_EQ(filebytes::read(world->adapterFolder() + QStringLiteral("/UPS_127.0.0.2/PageLogEvent.csv")), kept);
    EXPECT_TRUE(world->systemLogEvents().contains(
        QStringLiteral("127.0.0.2:PageLogEvent: 72 rows with impossible or future dates passed over")))
        << world->systemLogEvents().join(u'\n').toStdString();
}

// Another user's link or folder at a device's viewer folder in a log folder
// others may write in: a root console downloads nothing, writes nothing
// where the link leads and appends nothing to their file; the box says why,
// and so does the system log.
TEST_F(LogViewerDownload, TakesNoDeviceFolderAnotherUserPutInTheLogFolder)
{
    harness::HttpServer device("127.0.0.2");
    const devlogstest::DevicePages pages = devlogstest::adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")});
    device.putFile("Page/Page/PageLogData.csv", pages.data);
    device.putFile("Page/Page/PageLogEvent.csv", pages.events);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    // Where their link leads: a folder no one but root may enter.
    const QString secret = world->root.path() + QStringLiteral("/secret");
    ASSERT_TRUE(QDir().mkpath(secret));
    // 0700 keeps every other user out of the folder the link leads to; the test then checks that
    // nothing was written there.
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0700), 0);
    const std::string forged = "UPS Events\r\nDate,Time,Description\r\n01/03/2026,06:00:00,All is well\r\n";
    const QString linkReason = QStringLiteral(" is a link: the program does not use it, as it may lead to a file of anyone's. ");
    const QString ownerReason =
        QStringLiteral(" belongs to user nobody: the program does not use it, as that user may read and change it. ");
    const QString removeIt = QStringLiteral("Remove it, and the program makes a folder of its own there.");

    const struct
    {
        const char *what;
        mode_t mode;
        bool theirFolder; // else their link to the secret folder
        const QString &reason;
    } cases[] = {
        {"their link, sticky log folder", 01777, false, linkReason},
        {"their link, log folder open to all", 0777, false, linkReason},
        {"their folder with their file, sticky log folder", 01777, true, ownerReason},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh log folder, logs1, logs2, logs3, so no case sees what an earlier
        // one left.
        const QString logs = world->openLogFolder(adapterLogCollection(), QStringLiteral("logs%1").arg(++n), c.mode);
        const QString deviceFolder = logs + QStringLiteral("/UPS_127.0.0.2");
        const std::string at = QFile::encodeName(deviceFolder).toStdString();
        if (c.theirFolder)
            harness::runChecked(harness::asOtherUser(
                {"/bin/sh", "-c", "mkdir -m 0755 \"$0\" && printf '%s' \"$1\" > \"$0/PageLogEvent.csv\"", at, forged}));
        else
            harness::linkAsOtherUser(secret.toStdString(), at);
        // The box count taken before, so that only this case's boxes are compared.
        const qsizetype before = boxes.texts().size();

        downloadAndQuit(std::chrono::seconds(20));

        // The message is the device folder's path, then the reason, then the advice to remove it.
        const QString told = deviceFolder + c.reason + removeIt;
        EXPECT_EQ(boxes.texts().mid(before).join(u'\n').toStdString(), told.toStdString());
        EXPECT_TRUE(world->systemLogEvents().contains(told)) << world->systemLogEvents().join(u'\n').toStdString();
        EXPECT_EQ(devlogstest::filesIn(secret), "");
        if (c.theirFolder) {
            // Their file is left byte for byte, and nothing is added beside it.
            EXPECT_EQ(harness::readFile(at + "/PageLogEvent.csv"), forged);
            EXPECT_EQ(devlogstest::filesIn(deviceFolder), "PageLogEvent.csv");
        }
    }
    // In no case was the device asked for any page.
    EXPECT_EQ(device.log().find("GET"), std::string::npos);
}

// What stays as it was: the user's own viewer folder in a log folder others
// may write in, one that is the user's own link, a log folder that is the
// user's link (root's, here), and a log folder that is gone.
TEST_F(LogViewerDownload, UsesTheUsersOwnFoldersAndLinks)
{
    harness::HttpServer device("127.0.0.2");
    const devlogstest::DevicePages pages = devlogstest::adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")});
    device.putFile("Page/Page/PageLogEvent.csv", pages.events);
    world->addDevice(QStringLiteral("127.0.0.2"), QStringLiteral("21010217"));
    const QString root = world->root.path();
    const QString failed = QStringLiteral("Download UPS History Log, UPS Extended Log, UPS Agent LogFailed");
    const QString unwritten = QStringLiteral("Write UPS History Log, UPS Extended Log, UPS Agent LogFailed");
    // Only the events page is served, so every case that downloads reports one success and two
    // failures.
    const QStringList downloaded{QStringLiteral("Download, UPS Events Log Success."), failed, unwritten};

    const struct
    {
        const char *what;
        std::function<void()> make;
        QString logFolder; // as set
        QString kept;      // where the device's events land; none when nothing is written
        QStringList told;
    } cases[] = {
        {"the user's own folder in a sticky log folder",
         [&] {
             world->openLogFolder(adapterLogCollection(), QStringLiteral("logs1"), 01777);
             // A device folder the test's own user makes inside a folder others may write in.
             QDir().mkpath(root + QStringLiteral("/logs1/UPS_127.0.0.2"));
         },
         root + QStringLiteral("/logs1"), root + QStringLiteral("/logs1/UPS_127.0.0.2"), downloaded},
        {"the viewer folder is the user's link",
         [&] {
             world->openLogFolder(adapterLogCollection(), QStringLiteral("logs2"), 01777);
             QDir().mkpath(root + QStringLiteral("/ups-a"));
             // The device folder is a link made by the test's own user, leading out of the log
             // folder; the events land where it leads.
             QFile::link(root + QStringLiteral("/ups-a"), root + QStringLiteral("/logs2/UPS_127.0.0.2"));
         },
         root + QStringLiteral("/logs2"), root + QStringLiteral("/ups-a"), downloaded},
        {"the log folder is the user's link",
         [&] {
             QDir().mkpath(root + QStringLiteral("/real3"));
             QFile::link(root + QStringLiteral("/real3"), root + QStringLiteral("/link3"));
         },
         root + QStringLiteral("/link3"), root + QStringLiteral("/real3/UPS_127.0.0.2"), downloaded},
        {"the log folder is gone", [] {}, root + QStringLiteral("/gone"), QString(),
         {QStringLiteral("Log View save file path is not found")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        devlogstest::LogWorld::setSettings(adapterLogCollection(), QStringLiteral("enable"), c.logFolder, QStringLiteral("60"));
        const qsizetype before = boxes.texts().size();

        downloadAndQuit(std::chrono::seconds(20));

        EXPECT_EQ(boxes.texts().mid(before).join(u'\n').toStdString(), c.told.join(u'\n').toStdString());
        if (!c.kept.isEmpty())
            EXPECT_EQ(filebytes::read(c.kept + QStringLiteral("/PageLogEvent.csv")),
                      "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:59:00,On battery\r\n");
    }
    // The missing log folder is reported, not created.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/gone")));
    // None of these cases writes to the system log.
    EXPECT_EQ(world->systemLogEvents(), QStringList());
}

TEST_F(LogViewers, TheTransferSwitchViewerShowsItsKeptRows)
{
    using namespace ats_log_view;
    world.addDevice(QStringLiteral("10.0.0.8"), QStringLiteral("21080117"));
    world.addDevice(QStringLiteral("10.0.0.5"), QStringLiteral("20020001"));
    // A transfer switch's kept data file with 12 columns and three rows; the later two rows have
    // source B at 0.
    keep(world.atsFolder(), QStringLiteral("ATS_10.0.0.8"), QStringLiteral("PageLogData.csv"),
         "ATS Data Log\r\nDate,Time,Source A Input voltage (V),Source A Input frequency (Hz),Source B Input voltage (V),"
         "Source B Input frequency (Hz),Output voltage (V),Output fequency (Hz),Output current (A),Load (%),"
         "EMD Temperature (Celsius),EMD Humidity (%)\r\n"
         "05/03/2026,06:00:00,230,50.0,229,50.0,230,50.0,5.5,40,25.0,45\r\n"
         "05/03/2026,06:10:00,231,50.0,0,0.0,231,50.0,5.7,42,25.2,45\r\n"
         "05/03/2026,06:20:00,229,49.9,0,0.0,229,49.9,6.1,44,25.3,46\r\n");
    CATSLogDlg dialog;
    runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.comboItems(IDC_LOG_DEVICE), QStringList{QStringLiteral("10.0.0.8")});
        EXPECT_EQ(d.comboItems(IDC_LOG_KIND), QStringList({QStringLiteral("ATS History Log"), QStringLiteral("ATS Extended Log"),
                                                           QStringLiteral("ATS Events Log"), QStringLiteral("SNMP Events Log")}));
        d.click(IDC_LOG_SET);
        auto *list = static_cast<CListCtrl *>(d.control(IDC_LOG_LIST));
        ASSERT_EQ(list->GetColumnCount(), 12);
        EXPECT_EQ(list->GetColumnText(10), QStringLiteral("EMD Temperature (Celsius)"));
        ASSERT_EQ(rowCount(d, IDC_LOG_LIST), 3);
        // Row 1, column 4 is source B's voltage, shown as the 0 that was kept.
        EXPECT_EQ(row(d, IDC_LOG_LIST, 1)[4], QStringLiteral("0"));
        d.screenshot(QStringLiteral("w19-ats-log-view"));
        d.click(IDC_LOG_QUIT);
    });
}
