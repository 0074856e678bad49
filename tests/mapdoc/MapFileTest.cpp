/*
 * Checks OrbaDocument's map files. It covers the exact bytes a save writes, what a load restores,
 * and how damaged or foreign files, pipes and devices are handled. It also covers the rules a save
 * keeps around links, shared folders, temporary copies and file modes. The fixture points the
 * program folder at a temporary directory and installs RecordingBoxes, so every message box is
 * recorded and answered without a screen; TearDown undoes both. device() builds one node, while
 * deviceRecord() and header() build that node's bytes and a map header field by field with
 * mapbytes::Bytes, so each expected file is spelled out rather than read back.
 */
#include "engine/AppGlobals.h"
#include "console/OrbaDocument.h"
#include "engine/TrapLog.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/PostCall.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Registry.h"
#include "platform/core/RegistryFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HangGuard.h"
#include "tests/support/MapFileBytes.h"
#include "tests/harness/OtherUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <csignal>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using mapbytes::Bytes;

// Stands in for the message boxes. Each call records the text and style, then runs whileShown as
// if the user acted while the box is open. It answers with `answer`, or, when that is 0, with what
// platform::defaultAnswer gives for the style.
class RecordingBoxes : public platform::MessageBoxService
{
public:
    QStringList texts;
    QList<UINT> styles;
    int answer = 0; // 0: the box's default button, as Enter gives
    // Runs inside show(), before the answer, so a test can act while a question is open.
    std::function<void()> whileShown;
    int show(HWND, const QString &text, const QString &, UINT style) override
    {
        texts << text;
        styles << style;
        if (whileShown)
            whileShown();
        return answer ? answer : platform::defaultAnswer(style);
    }
};

class MapFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Files the program keeps beside itself, such as kttrap.log, land in the test's folder.
        platform::overrideProgramFolder(folder.path());
        platform::setMessageBoxService(&boxes);
        // A load changes g_nIpMode and g_strPeriodDate, so each test starts them from the same
        // values. Mode 1 is what header(n, 1) expects from a save.
        g_nIpMode = 1;
        g_strPeriodDate.clear();
    }
    void TearDown() override
    {
        // The box service points at this fixture's member, which dies with the fixture, so it is
        // taken out before the next test.
        platform::setMessageBoxService(nullptr);
        platform::overrideProgramFolder(QString());
    }

    QString path(const QString &name) const { return folder.filePath(name); }
    QByteArray bytesOf(const QString &name) const { return filebytes::read(path(name)); }
    void writeBytes(const QString &name, const QByteArray &bytes) const { filebytes::write(path(name), bytes); }

    static Node device(uint32_t id, uint32_t parent, uint8_t status = 0)
    {
        // Every field set here is spelled out in deviceRecord(), so a change to one needs the same
        // change to the other.
        Node n;
        n.m_cKind = NodeKind::Device;
        n.m_cLevel = 2;
        n.m_cStatus = status;
        n.m_nPosX = -3;
        n.m_nPosY = 40;
        n.m_strName = QStringLiteral("ups-%1").arg(id);
        n.m_product.edit().m_strModel = QStringLiteral("20020101");
        n.m_strIP = QStringLiteral("10.0.0.%1").arg(id);
        SnmpAccess &access = n.m_access.edit();
        access.m_strReadCommunity = QStringLiteral("public");
        access.m_strWriteCommunity = QStringLiteral("private");
        n.m_nId = id;
        n.m_nParentId = parent;
        return n;
    }

    // The bytes of `device(7, 3)` as the map file holds them.
    static QByteArray deviceRecord()
    {
        Bytes r;
        // Fields are in file order. The position -3 is written as its 32-bit two's complement,
        // 0xFFFFFFFD.
        r.u8(0).u32(uint32_t(-3)).u32(40).text("").u32(0xFFFFFF).text("public").text("private");
        r.u8(2).u8(2).text("ups-7").text("20020101").text("?").text("?").text("10.0.0.7");
        r.u32(7).u32(3).u32(0).u32(0).text("").text("").text("").u32(1).u32(0).u32(1).u32(0).u32(0);
        return r.b;
    }

    // The test's folder as others may walk it, with a private folder of the
    // user's ("home") and `shared`, a folder of `mode` that every user may write.
    void makeSharedFolder(const char *shared, mode_t mode) const
    {
        // The test folder is opened to 0755 so that the other user can reach the shared folder
        // inside it.
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
        // Not checked, because the link test calls this once per shared folder and home already
        // exists on the second call.
        QDir(folder.path()).mkdir(QStringLiteral("home"));
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(shared)));
        // chmod runs after mkdir, because the umask cuts mkdir's mode and would not leave 01777 or
        // 0777.
        ASSERT_EQ(::chmod(QFile::encodeName(path(QString::fromLatin1(shared))).constData(), mode), 0);
    }
    // What another user of the computer runs.
    static harness::CommandResult asOtherUser(const std::vector<std::string> &argv)
    {
        // The save's messages name the owner of links made this way as user nobody.
        return harness::runCommand(harness::asOtherUser(argv));
    }
    // The map of `device(7, 3)` as the tests' saves hold it.
    void setOneDeviceMap()
    {
        // The settings equal those of SmallMapHasTheExactBytes, so a save of this map gives
        // header(1, 1) + deviceRecord().
        doc.m_nodeList = {device(7, 3)};
        doc.m_dwBackColor = 0x00FF00;
        doc.m_nSortColumn = 2;
        doc.m_nSortOrder = 1;
        doc.m_dwListStyle = kListStyleReport;
    }

    static QByteArray header(uint32_t count, uint32_t ipMode)
    {
        Bytes h;
        // Apart from the count and the IP mode, the fields match setOneDeviceMap: back colour
        // 0x00FF00, sort column 2 and sort order 1.
        h.u32(0x12345695).u32(0x00FF00).text("").u32(2).u32(1).u32(521).u32(count).u32(ipMode);
        h.raw(QByteArray(64, '\0'));
        return h.b;
    }

    // Declared before doc, so the folder outlives the document when the fixture is destroyed.
    QTemporaryDir folder;
    RecordingBoxes boxes;
    OrbaDocument doc;
};

TEST_F(MapFileTest, SmallMapHasTheExactBytes)
{
    doc.m_dwBackColor = 0x00FF00;
    doc.m_nSortColumn = 2;
    doc.m_nSortOrder = 1;
    doc.m_dwListStyle = kListStyleReport;
    doc.m_nodeList << device(7, 3);
    ASSERT_TRUE(doc.WriteMapFile(path("site.mapv4")));
    // The file is compared byte for byte with the hand-built header and record; the write also
    // makes the path the current map path.
    EXPECT_EQ(bytesOf("site.mapv4"), header(1, 1) + deviceRecord());
    EXPECT_EQ(g_strMapFilePath, path("site.mapv4"));
}

TEST_F(MapFileTest, TextLengthsTakeTheirThreePrefixForms)
{
    // The lengths lie on both sides of the points where the length prefix grows, and Bytes().text
    // gives the expected encoding of each. Each character is one UTF-16 unit, so the read-back
    // size equals the length.
    for (qsizetype length : {0, 254, 255, 0xFFFD, 0xFFFE, 70000}) {
        Node n;
        n.m_strName = QString(length, u'\u4e2d');
        doc.m_nodeList = {n};
        ASSERT_TRUE(doc.WriteMapFile(path("long.mapv4")));
        const QByteArray bytes = bytesOf("long.mapv4");
        const QByteArray expected = Bytes().text(n.m_strName).b;
        EXPECT_TRUE(bytes.contains(expected)) << length;
        ASSERT_TRUE(doc.ReadMapFile(path("long.mapv4")));
        EXPECT_EQ(doc.m_nodeList.value(0).m_strName.size(), length);
    }
    EXPECT_EQ(Bytes().text("").b, QByteArray("\xFF\xFE\xFF\x00", 4));
}

TEST_F(MapFileTest, EightBitTextsAreReadInTheCodePage)
{
    QByteArray record = deviceRecord();
    const QByteArray wideName = Bytes().text("ups-7").b;
    // The wide name is swapped for a bare length byte (4) and four bytes, which makes an 8-bit
    // text. The reader decodes it in the code page in use, where 0xE9 is é.
    record.replace(record.indexOf(wideName), wideName.size(), QByteArray("\x04" "Caf\xE9", 5));
    writeBytes("old.mapv4", header(1, 1) + record);
    ASSERT_TRUE(doc.ReadMapFile(path("old.mapv4")));
    EXPECT_EQ(doc.m_nodeList.value(0).m_strName, QString::fromUtf8("Café"));
}

TEST_F(MapFileTest, SavedMapLoadsAndSavesAgainByteForByte)
{
    Node group;
    group.m_cKind = NodeKind::Group;
    group.m_dwColor = 0x123456;
    group.m_extras.edit().m_strImage = QStringLiteral("/pics/hall.png");
    group.m_strName = QString::fromUtf8("Halle Süd");
    group.m_nId = 3;
    // The group's id 3 is the parent id of both devices.
    doc.m_nodeList << group << device(7, 3, kStatusIgnore) << device(8, 3);
    SnmpAccess &v3 = doc.m_nodeList[2].m_access.edit();
    v3.m_nSnmpVersion = 3;
    v3.m_strV3User = QStringLiteral("admin");
    v3.m_strV3AuthPassword = QStringLiteral("secret1");
    doc.m_nodeList[2].m_extras.edit().m_dwStorageAddress = 0xC0A80001;
    doc.m_reserved[10] = 0xAB;
    doc.m_strBackImage = QStringLiteral("/pics/root.png");
    ASSERT_TRUE(doc.WriteMapFile(path("a.mapv4")));

    // Loaded nodes keep the file's ids in m_nStoredId and m_nStoredParentId, with the live ids at
    // 0. The loop copies them back so that the second write, which uses the live ids, can match
    // the first byte for byte.
    OrbaDocument loaded;
    ASSERT_TRUE(loaded.ReadMapFile(path("a.mapv4")));
    EXPECT_EQ(loaded.m_reserved[10], 0xAB);
    // Loaded ids are the stored ones; the live ids wait for the tree.
    for (Node &n : loaded.m_nodeList) {
        EXPECT_EQ(n.m_nId, 0u);
        n.m_nId = n.m_nStoredId;
        n.m_nParentId = n.m_nStoredParentId;
    }
    ASSERT_TRUE(loaded.WriteMapFile(path("b.mapv4")));
    EXPECT_EQ(bytesOf("b.mapv4"), bytesOf("a.mapv4"));
}

TEST_F(MapFileTest, LoadedNodesWithEqualSettingsShareThemAndStayApartWhenOneIsEdited)
{
    // Settings live in shared blocks that edit() splits off. After a load, nodes with equal
    // access, product or extras share one block, and edit() on one node gives it its own.
    doc.m_nodeList << device(1, 0) << device(2, 0) << device(3, 0) << device(4, 0);
    doc.m_nodeList[2].m_access.edit().m_strWriteCommunity = QStringLiteral("other");
    doc.m_nodeList[3].m_extras.edit().m_nStorageState = 4;
    doc.m_nodeList[3].m_product.edit().m_strFirmware = QStringLiteral("v2.14");
    ASSERT_TRUE(doc.WriteMapFile(path("a.mapv4")));
    ASSERT_TRUE(doc.ReadMapFile(path("a.mapv4")));
    // A reference to the list, so it shows the nodes as they are after the assignment further
    // down.
    const QList<Node> &nodes = doc.m_nodeList;
    ASSERT_EQ(nodes.size(), 4);
    EXPECT_TRUE(nodes[0].m_access.sharesBlockWith(nodes[1].m_access));
    EXPECT_TRUE(nodes[0].m_access.sharesBlockWith(nodes[3].m_access));
    EXPECT_FALSE(nodes[0].m_access.sharesBlockWith(nodes[2].m_access));
    EXPECT_EQ(nodes[2].m_access->m_strWriteCommunity, "other");
    // Extras at their initial values are the new node's.
    EXPECT_TRUE(nodes[0].m_extras.sharesBlockWith(Node().m_extras));
    EXPECT_TRUE(nodes[2].m_extras.sharesBlockWith(Node().m_extras));
    EXPECT_EQ(nodes[3].m_extras->m_nStorageState, 4u);
    EXPECT_TRUE(nodes[0].m_product.sharesBlockWith(nodes[1].m_product));
    EXPECT_TRUE(nodes[0].m_product.sharesBlockWith(nodes[2].m_product));
    EXPECT_FALSE(nodes[0].m_product.sharesBlockWith(nodes[3].m_product));
    EXPECT_EQ(nodes[3].m_product->m_strFirmware, "v2.14");
    // Blocks apart still hold one text of a model they have alike.
    EXPECT_EQ(nodes[0].m_product->m_strModel.constData(), nodes[3].m_product->m_strModel.constData());

    // A copy read through is still the same settings; one copied out,
    // edited and written back takes its own.
    Node edited = nodes[1];
    EXPECT_EQ(edited.m_access->m_strReadCommunity, "public");
    EXPECT_TRUE(edited.m_access.sharesBlockWith(nodes[0].m_access));
    // Each edit() splits off only `edited`; nodes[1] stays unchanged until the copy is assigned
    // back.
    edited.m_access.edit().m_strReadCommunity = QStringLiteral("changed");
    edited.m_extras.edit().m_strMark = kMarkNotPaste;
    edited.m_product.edit().m_strFirmware = QStringLiteral("v3.0");
    doc.m_nodeList[1] = edited;
    EXPECT_EQ(nodes[1].m_access->m_strReadCommunity, "changed");
    EXPECT_EQ(nodes[0].m_access->m_strReadCommunity, "public");
    EXPECT_EQ(nodes[3].m_access->m_strReadCommunity, "public");
    EXPECT_TRUE(nodes[0].m_access.sharesBlockWith(nodes[3].m_access));
    EXPECT_EQ(nodes[1].m_extras->m_strMark, kMarkNotPaste);
    EXPECT_EQ(Node().m_extras->m_strMark, "?");
    EXPECT_EQ(nodes[1].m_product->m_strFirmware, "v3.0");
    EXPECT_EQ(nodes[0].m_product->m_strFirmware, "?");
    EXPECT_EQ(nodes[1].m_product->m_strModel, "20020101");
    EXPECT_TRUE(nodes[0].m_product.sharesBlockWith(nodes[2].m_product));
    // The MAC address, never read, is the new node's "?" again: one text.
    EXPECT_EQ(nodes[0].m_strMac, "?");
    EXPECT_EQ(nodes[0].m_strMac.constData(), nodes[1].m_strMac.constData());
}

TEST_F(MapFileTest, LoadedNodeRecords)
{
    struct Case { const char *what; uint8_t savedStatus; uint8_t loadedStatus; };
    // Saved statuses 5, 3 and 2 come back as 0; only 6, labelled ignore, is kept.
    const Case cases[] = {{"critical", 5, 0}, {"information", 3, 0}, {"disconnect", 2, 0}, {"ignore", 6, 6}};
    for (const Case &c : cases) {
        Node n = device(5, 3, c.savedStatus);
        n.m_extras.edit().m_strMark = QStringLiteral("ADDUP");
        doc.m_nodeList = {n};
        ASSERT_TRUE(doc.WriteMapFile(path("n.mapv4")));
        ASSERT_TRUE(doc.ReadMapFile(path("n.mapv4")));
        const Node loaded = doc.m_nodeList.value(0);
        EXPECT_EQ(loaded.m_cStatus, c.loadedStatus) << c.what;
        EXPECT_EQ(loaded.m_nId, 0u);
        EXPECT_EQ(loaded.m_nParentId, 0u);
        EXPECT_EQ(loaded.m_nStoredId, 5u);
        EXPECT_EQ(loaded.m_nStoredParentId, 3u);
        EXPECT_EQ(loaded.m_extras->m_strMark, "?"); // marks are not part of the file
        EXPECT_EQ(loaded.m_nPosX, -3);
    }
}

TEST_F(MapFileTest, TheMapCarriesItsIpMode)
{
    // The map is written with IP mode 0 and read while the global is 1, and the load sets the
    // global to the file's mode.
    g_nIpMode = 0;
    Node n = device(1, 0);
    n.m_strIP = QStringLiteral("2001:db8::1");
    doc.m_nodeList = {n};
    ASSERT_TRUE(doc.WriteMapFile(path("v6.mapv6")));
    g_nIpMode = 1;
    ASSERT_TRUE(doc.ReadMapFile(path("v6.mapv6")));
    EXPECT_EQ(g_nIpMode, 0);
}

TEST_F(MapFileTest, EveryLoadStartsATrapLogPeriod)
{
    // One write and two reads, and the count must be 2, so only the reads add a start-up line.
    ASSERT_TRUE(doc.WriteMapFile(path("a.mapv4")));
    ASSERT_TRUE(doc.ReadMapFile(path("a.mapv4")));
    ASSERT_TRUE(doc.ReadMapFile(path("a.mapv4")));
    int startUps = 0;
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) {
        // Fields 2 and 4 pick the program's start-up lines out of whatever else the log holds.
        startUps += line.field(2) == "Velmora" && line.field(4) == "Velmora Start Up !!";
    });
    EXPECT_EQ(startUps, 2);
    EXPECT_FALSE(g_strPeriodDate.isEmpty());
}

// The settings file on a disk that answers late (a pipe here, which gives
// its bytes only when the test writes them): the map opens without waiting
// for it, and the settings read afterwards are the new ones.
TEST_F(MapFileTest, OpeningDoesNotWaitForTheSettingsFile)
{
    using namespace std::chrono_literals;
    // XDG_CONFIG_HOME is saved here and restored at the end, since it is pointed into the test
    // folder for this test only.
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    ASSERT_TRUE(QDir().mkpath(path("config/Tollary_Velmora")));
    const QByteArray store = QFile::encodeName(platform::registryStorePath());
    // The store is a FIFO, so opening it to read blocks until a writer comes, and reading blocks
    // until bytes arrive.
    ASSERT_EQ(mkfifo(store.constData(), 0600), 0);
    ASSERT_TRUE(doc.WriteMapFile(path("site.mapv4")));
    g_bAutoLoadMap = 1;
    g_strMapFilePath = path("site.mapv4");

    std::thread disk([&] {
        // Two seconds, twice as long as the open may take below.
        std::this_thread::sleep_for(2s);
        int fd = -1;
        // A non-blocking open for writing fails until a reader has the FIFO open, so it is retried
        // every 10 ms, up to 1000 times.
        for (int tries = 0; fd < 0 && tries < 1000; ++tries, std::this_thread::sleep_for(10ms))
            fd = ::open(store.constData(), O_WRONLY | O_NONBLOCK);
        // An empty registry in the store's own format, so the reader gets a valid store.
        const QByteArray empty = platform::serializeRegistry({});
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, empty.constData(), size_t(empty.size())), empty.size());
            ::close(fd);
        }
    });
    QElapsedTimer opening;
    opening.start();
    EXPECT_TRUE(doc.OnOpenDocument(path("site.mapv4")));
    // The open took under a second while the store stayed silent for two, so it did not wait for
    // the store.
    EXPECT_LT(opening.elapsed(), 1000);
    disk.join();

    platform::HKEY key = 0;
    ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\LoadMap"), &key),
              platform::ERROR_SUCCESS);
    char16_t text[260] = {};
    // Sizes are in bytes: 260 UTF-16 units make 520 bytes. The query overwrites size with the
    // length it wrote, so size is reset before the second query.
    DWORD size = sizeof text;
    DWORD type = 0;
    ASSERT_EQ(platform::RegQueryValueEx(key, QStringLiteral("MapFilePath"), &type, reinterpret_cast<BYTE *>(text), &size),
              platform::ERROR_SUCCESS);
    // Bytes are halved to get UTF-16 units.
    EXPECT_EQ(QString::fromUtf16(text, size / 2), path("site.mapv4"));
    size = sizeof text;
    ASSERT_EQ(platform::RegQueryValueEx(key, QStringLiteral("EnableAutoLoad"), &type, reinterpret_cast<BYTE *>(text), &size),
              platform::ERROR_SUCCESS);
    EXPECT_EQ(QString::fromUtf16(text, size / 2), QStringLiteral("enable"));
    platform::RegCloseKey(key);
    // The globals this test set are put back.
    g_bAutoLoadMap = 0;
    g_strMapFilePath.clear();
    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

// A map file on a disk that answers late (here a file under a lease, which
// opens only when its holder lets it go): while it is read, the window
// thread goes on with its posted work. The lease goes in a call posted to
// the window thread, or after 3 s from another thread when that call does
// not run meanwhile. Window messages wait for the open, in their order, as
// they would behind an open that held the thread.
TEST_F(MapFileTest, TheWindowThreadAnswersWhileAMapFileIsRead)
{
    // Records each message it is sent, in order.
    class Window : public platform::MessageTarget
    {
    public:
        Window() { CreateHandle(); }
        ~Window() override { DestroyHandle(); }
        LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
        {
            handled << message;
            return 0;
        }
        QList<UINT> handled;
    } window;
    // Posted before the read starts, so it must come out first.
    platform::PostMessage(window.GetSafeHwnd(), WM_USER + 1, 0, 0);
    using namespace std::chrono_literals;
    writeBytes("slow.mapv4", header(2, 1) + deviceRecord() + deviceRecord());
    // The lease's holder is told of the open by SIGIO, which would end the test.
    const auto oldSigio = std::signal(SIGIO, SIG_IGN);
    // The test's own descriptor holds the lease, and ReadMapFile's open then blocks until the
    // lease is dropped.
    const int holder = ::open(QFile::encodeName(path("slow.mapv4")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // F_WRLCK takes a write lease, which any other open of the file breaks.
    ASSERT_EQ(::fcntl(holder, F_SETLEASE, F_WRLCK), 0);
    std::atomic<bool> released{false};
    // Either the window thread's call or the late thread may drop the lease; the exchange lets
    // only the first one do it.
    const auto release = [&] {
        if (!released.exchange(true)) {
            EXPECT_EQ(::fcntl(holder, F_SETLEASE, F_UNLCK), 0);
        }
    };
    bool releasedByWindowThread = false;
    qsizetype handledWhileRead = -1;
    // This runs on the window thread only if ReadMapFile keeps handling posted calls while its
    // open is blocked.
    platform::PostCall(qApp, [&] {
        // True only while the late thread has not yet dropped the lease, that is, while the read
        // is still held.
        releasedByWindowThread = !released;
        // A count of 0 here shows that WM_USER + 1 is held back while the read runs.
        handledWhileRead = window.handled.size();
        // Posted during the read, so it must arrive after WM_USER + 1.
        platform::PostMessage(window.GetSafeHwnd(), WM_USER + 2, 0, 0);
        release();
    });
    std::promise<void> readDone;
    // A fallback: if the read never runs the posted call, the lease still goes after 3 s, and the
    // test then fails on releasedByWindowThread.
    std::thread late([&, done = readDone.get_future()] {
        if (done.wait_for(3s) == std::future_status::timeout)
            release();
    });
    EXPECT_TRUE(doc.ReadMapFile(path("slow.mapv4")));
    // Lets the late thread finish without waiting out its 3 s.
    readDone.set_value();
    late.join();
    ::close(holder);
    std::signal(SIGIO, oldSigio);
    QCoreApplication::processEvents();
    EXPECT_TRUE(releasedByWindowThread);
    EXPECT_EQ(doc.m_nodeList.size(), 2);
    EXPECT_EQ(handledWhileRead, 0);
    // Delivers the messages still queued; both must then have arrived in the order they were
    // posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.handled, (QList<UINT>{WM_USER + 1, WM_USER + 2}));
}

// What cannot be a map is not read: a pipe that no one writes would hold the
// open for ever, /dev/zero would fill memory, and a file larger than any map
// would take memory for nothing. Each is refused as a foreign file is, at
// once; a map of the largest size still opens.
TEST_F(MapFileTest, APipeADeviceOrAFileLargerThanAnyMapIsRefusedAtOnce)
{
    // One node, which also starts the oversized file and the largest-size file.
    const QByteArray map = header(1, 1) + deviceRecord();
    const auto sized = [&](const QString &name, qint64 size) {
        writeBytes(name, map);
        // Resizing pads with zero bytes, so the file holds a valid map followed by zeros up to
        // `size`.
        ASSERT_TRUE(QFile::resize(path(name), size));
    };
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mapv4")).constData(), 0600), 0);
    // A link to /dev/zero, a device that never ends.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.mapv4")));
    sized("huge.mapv4", kLargestMapFile + 1);
    // Exactly kLargestMapFile bytes still opens; one byte more is refused.
    sized("largest.mapv4", kLargestMapFile);
    const struct
    {
        const char *name;
        bool refused;
    } cases[] = {{"pipe.mapv4", true}, {"zero.mapv4", true}, {"huge.mapv4", true}, {"largest.mapv4", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        doc.m_nodeList = {device(9, 0)};
        BOOL read = FALSE;
        {
            // The guard spans only the call that could block.
            hangguard::HangGuard guard(std::string("opening ") + c.name);
            read = doc.ReadMapFile(path(c.name));
        }
        // Refused files still return TRUE: the refusal is the format box and an emptied map, not a
        // failed read, and the path is recorded either way.
        EXPECT_TRUE(read);
        EXPECT_EQ(g_strMapFilePath, path(c.name));
        if (c.refused) {
            EXPECT_EQ(boxes.texts, QStringList{"The Map File Format Error !"});
            EXPECT_TRUE(doc.m_nodeList.isEmpty());
            hangguard::HangGuard guard(std::string("counting the nodes of ") + c.name);
            // NodeCountOfFile refuses these files too and gives -1.
            EXPECT_EQ(OrbaMap::NodeCountOfFile(path(c.name)), -1);
        } else {
            EXPECT_TRUE(boxes.texts.isEmpty());
            EXPECT_EQ(doc.m_nodeList.size(), 1);
        }
    }
}

// A map opened through a link is kept in the file the link leads to, and
// the link stays; a link to something other than a regular file is not
// followed.
TEST_F(MapFileTest, AMapOpenedThroughALinkIsSavedToTheFileItLeadsTo)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("maps"));
    writeBytes("maps/site.mapv4", header(1, 1) + deviceRecord());
    ASSERT_TRUE(QFile::link(path("maps/site.mapv4"), path("NewMap.mapv4")));
    // Opened through the link NewMap.mapv4, which leads to maps/site.mapv4.
    ASSERT_TRUE(doc.OnOpenDocument(path("NewMap.mapv4")));
    ASSERT_EQ(doc.m_nodeList.size(), 1);
    Node added = device(8, 3);
    // Loaded nodes have live ids of 0 and the save writes the live ids, so they are set here as
    // the tree would set them.
    doc.m_nodeList[0].m_nId = 7;
    doc.m_nodeList[0].m_nParentId = 3;
    doc.m_nodeList << added;
    doc.m_dwBackColor = 0x00FF00;
    doc.m_nSortColumn = 2;
    doc.m_nSortOrder = 1;
    doc.SetModifiedFlag();

    EXPECT_TRUE(doc.OnSaveDocument(path("NewMap.mapv4")));
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join('\n'));
    // The added node's record is deviceRecord() with the name, the address and the id changed from
    // 7 to 8.
    QByteArray second = deviceRecord();
    second.replace(Bytes().text("ups-7").b, Bytes().text("ups-8").b);
    second.replace(Bytes().text("10.0.0.7").b, Bytes().text("10.0.0.8").b);
    // The id pair 7, 3 is replaced as a whole, so the parent id 3 stays.
    second.replace(Bytes().u32(7).u32(3).b, Bytes().u32(8).u32(3).b);
    EXPECT_EQ(bytesOf("maps/site.mapv4"), header(2, 1) + deviceRecord() + second);
    // The link still leads to the same file, so the save wrote through it instead of replacing it.
    EXPECT_EQ(QFileInfo(path("NewMap.mapv4")).symLinkTarget(), path("maps/site.mapv4"));
    // The map's path stays the name it was opened under.
    EXPECT_EQ(g_strMapFilePath, path("NewMap.mapv4"));
    QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    // No temporary copy remains; kttrap.log is there because the load started a trap log period.
    EXPECT_EQ(names, (QStringList{"NewMap.mapv4", "kttrap.log", "maps"}));
}

// A save never replaces, unasked, a file the map was not read from or
// written to; the question's default answer, Enter's, keeps the file.
TEST_F(MapFileTest, SaveAsksBeforeReplacingAFileTheMapWasNotReadFrom)
{
    const QByteArray text("Plain text, no map.\n");
    // Two records behind a header that claims 0xFFFFFFFF nodes; the question counts the 2 actually
    // present.
    const QByteArray twoOfMany = header(0xFFFFFFFF, 1) + deviceRecord() + deviceRecord();
    const QByteArray empty = header(0, 1);
    const struct
    {
        const char *what;
        QByteArray bytes; // empty: a pipe
        bool opened;      // File > Open of it first
        QString question;
    } cases[] = {
        {"a text file opened as a map", text, true, "already exists.\nDo you want to replace it?"},
        {"a pipe opened as a map", {}, true, "already exists.\nDo you want to replace it?"},
        {"another map, its count false", twoOfMany, false, "holds another map with 2 devices and groups."},
        {"another map without nodes", empty, false, "holds another map with 0 devices and groups."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each file is named after its case's index, from 0.mapv4 to 3.mapv4.
        const QString file = path(QStringLiteral("%1.mapv4").arg(&c - cases));
        if (c.bytes.isEmpty()) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            filebytes::write(file, c.bytes);
        }
        // A new document first, so the file from the case before is no longer this map's file.
        doc.OnNewDocument();
        if (c.opened) {
            // Opening a non-map still succeeds, as a format box and an empty map, and makes the
            // file the map's.
            ASSERT_TRUE(doc.OnOpenDocument(file));
        }
        doc.m_nodeList = {device(7, 3)};
        doc.m_dwBackColor = 0x00FF00;
        doc.m_nSortColumn = 2;
        doc.m_nSortOrder = 1;
        doc.m_dwListStyle = kListStyleReport;
        boxes.texts.clear();
        boxes.styles.clear();

        // Answer 0 takes the default button, which MB_DEFBUTTON2 makes the second, the one that
        // keeps the file; so the save returns FALSE.
        boxes.answer = 0;
        EXPECT_FALSE(doc.OnSaveDocument(file));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(file + u' ' + c.question)) << qPrintable(boxes.texts[0]);
        EXPECT_EQ(boxes.styles[0] & MB_DEFMASK, MB_DEFBUTTON2);
        if (c.bytes.isEmpty()) {
            // The pipe is still a pipe, not replaced by a regular file.
            EXPECT_TRUE(QFileInfo(file).exists() && !QFileInfo(file).isFile());
        } else {
            EXPECT_EQ(filebytes::read(file), c.bytes);
        }

        // After Yes, the file, the pipe included, holds header(1, 1) + deviceRecord().
        boxes.answer = IDYES;
        EXPECT_TRUE(doc.OnSaveDocument(file));
        EXPECT_EQ(filebytes::read(file), header(1, 1) + deviceRecord());
        // Now the file holds this map: the next save asks nothing.
        EXPECT_TRUE(doc.OnSaveDocument(file));
        // Still two texts, so the third save asked nothing.
        EXPECT_EQ(boxes.texts.size(), 2);
    }
}

// A link another user owns is never followed by a save, whatever it leads
// to and wherever it lies, in a sticky folder every user may write or in
// one without the sticky bit: the save is refused and says why. The user's
// own link there is followed, and the question names the file it leads to.
TEST_F(MapFileTest, ASaveDoesNotFollowALinkAnotherUserOwns)
{
    // 01777 makes a sticky folder that every user may write; 0777 is the same without the sticky
    // bit.
    for (const auto &[shared, mode] : {std::pair{"sticky", mode_t(01777)}, std::pair{"open", mode_t(0777)}}) {
        SCOPED_TRACE(shared);
        makeSharedFolder(shared, mode);
        const QString in = QString::fromLatin1(shared) + u'/';
        // A map of its own for each folder: the one saved before is the map's file now.
        const QString map = "home/" + QString::fromLatin1(shared) + ".mapv4";
        const QByteArray profile("export PATH=/usr/bin\n");
        writeBytes("home/.profile", profile);
        writeBytes(map, header(0, 1));
        const QString planted = path(in + "report.mapv4");
        // Another user's link to the user's .profile.
        ASSERT_EQ(asOtherUser({"/bin/ln", "-s", path("home/.profile").toStdString(), planted.toStdString()}).exitCode, 0);
        const QString plantedToMap = path(in + "site.mapv4");
        // Another user's link to the user's own map, refused just the same.
        ASSERT_EQ(asOtherUser({"/bin/ln", "-s", path(map).toStdString(), plantedToMap.toStdString()}).exitCode, 0);
        // The user's own link, made by this process.
        ASSERT_TRUE(QFile::link(path(map), path(in + "mine.mapv4")));
        setOneDeviceMap();
        // Yes to every question, so any refusal below comes from the link's owner and not from an
        // answer.
        boxes.answer = IDYES;

        for (const QString &link : {planted, plantedToMap}) {
            for (const bool saveAs : {false, true}) {
                SCOPED_TRACE(saveAs ? "Save As" : "Save");
                boxes.texts.clear();
                // Both Save and Save As refuse, each with one message naming the link and its
                // owner.
                EXPECT_FALSE(saveAs ? doc.SaveMapAs(link) : doc.OnSaveDocument(link));
                EXPECT_EQ(boxes.texts, QStringList{"Failed to save document.\n" + link + ": " + link
                                                   + " is a link of user nobody. A save does not follow another user's "
                                                     "link, as it may lead to a file of anyone's: save the map under "
                                                     "another name."});
            }
        }
        // Neither file that a planted link leads to was written.
        EXPECT_EQ(bytesOf("home/.profile"), profile);
        EXPECT_EQ(bytesOf(map), header(0, 1));

        boxes.texts.clear();
        // The question names the file the link leads to and says what that file holds.
        EXPECT_TRUE(doc.SaveMapAs(path(in + "mine.mapv4")));
        EXPECT_EQ(boxes.texts, QStringList{path(in + "mine.mapv4") + " leads to " + path(map) + ".\n"
                                           + path(map)
                                           + " holds another map with 0 devices and groups.\nDo you want to replace it with this map?"});
        EXPECT_EQ(bytesOf(map), header(1, 1) + deviceRecord());
        // The save wrote through the link, which still leads to the map.
        EXPECT_EQ(QFileInfo(path(in + "mine.mapv4")).symLinkTarget(), path(map));
    }
}

// A folder another user owns is theirs to rename in, open to all or not:
// the save warns of it as of a folder every user may write.
TEST_F(MapFileTest, ASaveIntoAFolderAnotherUserOwnsWarns)
{
    // The folder is 0755, so only its owner may change what is in it.
    makeSharedFolder("open", 0755);
    // Giving the folder to another uid needs root. The folder is then the other user's, so the
    // warning comes even though the folder is not open to all.
    ASSERT_EQ(::chown(QFile::encodeName(path("open")).constData(), harness::kOtherUid, harness::kOtherUid), 0);
    const QString site = path("open/site.mapv4");
    setOneDeviceMap();
    // The default answer declines the warning, so the save returns FALSE and no file is made.
    EXPECT_FALSE(doc.OnSaveDocument(site));
    EXPECT_EQ(boxes.texts, QStringList{site + " lies in " + path("open")
                                       + ", a folder where other users may rename and replace what is in it: another "
                                         "program could put its own file or folder in the map's way while it is "
                                         "saved.\nDo you want to save it there?"});
    EXPECT_FALSE(QFileInfo::exists(site));
}

// Another user who turns the link between the question and the write gains
// nothing: the file the user agreed to replace is the one written.
TEST_F(MapFileTest, ALinkTurnedWhileTheQuestionIsOpenDoesNotTurnTheSave)
{
    // A folder every user may write, without the sticky bit, so the other user may replace the
    // link in it.
    makeSharedFolder("open", 0777);
    const QByteArray profile("export PATH=/usr/bin\n");
    writeBytes("home/.profile", profile);
    // The file the link leads to when the question is asked.
    writeBytes("home/other.mapv4", header(0, 1));
    const QString link = path("open/site.mapv4");
    ASSERT_TRUE(QFile::link(path("home/other.mapv4"), link));
    setOneDeviceMap();
    boxes.answer = IDYES;
    int turned = -1;
    // Runs while the question is open: the other user points the link at .profile.
    boxes.whileShown = [&] { turned = asOtherUser({"/bin/ln", "-sfn", path("home/.profile").toStdString(), link.toStdString()}).exitCode; };

    EXPECT_TRUE(doc.OnSaveDocument(link));
    // An exit code of 0 means the link was turned before the answer.
    EXPECT_EQ(turned, 0);
    ASSERT_EQ(boxes.texts.size(), 1);
    // The question named the file the link led to at that moment.
    EXPECT_TRUE(boxes.texts[0].contains(path("home/other.mapv4") + " holds another map")) << qPrintable(boxes.texts[0]);
    // The link's new target is untouched; the file the user was asked about holds the map.
    EXPECT_EQ(bytesOf("home/.profile"), profile);
    EXPECT_EQ(bytesOf("home/other.mapv4"), header(1, 1) + deviceRecord());
}

// In a folder every user may write that lacks the sticky bit, the save asks
// first; when another user's file then takes the place of the map's
// temporary copy, the map is kept under a new name, and the message says
// what happened and where the map is.
TEST_F(MapFileTest, AMapSwappedOutDuringTheSaveIsKeptAndTheMessageSaysWhere)
{
    makeSharedFolder("open", 0777);
    const QString site = path("open/site.mapv4");
    setOneDeviceMap();
    const QString warning = site + " lies in " + path("open")
                            + ", a folder where other users may rename and replace what is in it: another program could "
                              "put its own file or folder in the map's way while it is saved.\nDo you want to save it there?";
    // The default answer declines the warning, so there is no save.
    EXPECT_FALSE(doc.OnSaveDocument(site));
    EXPECT_EQ(boxes.texts, QStringList{warning});
    EXPECT_FALSE(QFileInfo::exists(site));

    // The map is stored under the document lock, after its temporary copy is made.
    boxes.answer = IDYES;
    boxes.texts.clear();
    // Set once the other thread holds g_csDocument, so the save cannot store the map before the
    // swap.
    std::promise<void> locked;
    int swapped = -1;
    std::thread other([&] {
        // Held until the thread ends, which is after the swap; the save waits for the lock after
        // making its temporary copy.
        platform::CAutoCriticalSection lock(&g_csDocument);
        locked.set_value();
        QElapsedTimer waited;
        waited.start();
        QStringList copies;
        // Polls every 5 ms, for up to 30 s, for the temporary copy: a hidden name made of the
        // map's name, a dot and six characters.
        while (copies.isEmpty() && waited.elapsed() < 30000) {
            copies = QDir(path("open")).entryList({QStringLiteral(".site.mapv4.??????")}, QDir::Files | QDir::Hidden);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!copies.isEmpty())
            swapped = asOtherUser({"/bin/sh", "-c", "printf 'their bytes' > \"$0\" && mv -f \"$0\" \"$1\"",
                                   path("open/theirs").toStdString(), path("open/" + copies[0]).toStdString()})
                          .exitCode;
    });
    locked.get_future().wait();
    EXPECT_FALSE(doc.OnSaveDocument(site));
    other.join();
    EXPECT_EQ(swapped, 0);

    // The other program's file ended up under the map's name.
    EXPECT_EQ(bytesOf("open/site.mapv4"), "their bytes");
    // The map itself was kept as site-saved- followed by six characters.
    const QStringList kept = QDir(path("open")).entryList({QStringLiteral("site-saved-??????.mapv4")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(bytesOf("open/" + kept[0]), header(1, 1) + deviceRecord());
    // Nothing else is left in the folder, not even a temporary copy.
    EXPECT_EQ(QDir(path("open")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{kept[0], "site.mapv4"}));
    // The warning comes first, then the failure message naming the kept copy.
    EXPECT_EQ(boxes.texts, (QStringList{warning, "Failed to save document.\n" + site + ": Another program replaced " + site
                                                     + " while the map was being saved: " + site
                                                     + " now holds that program's file, not this map.\nThe map was saved as "
                                                     + path("open/" + kept[0]) + "."}));
}

TEST_F(MapFileTest, ForeignFileGivesTheFormatMessageAndAnEmptyMap)
{
    // A map with content, to show what a foreign file resets.
    doc.m_nodeList << device(1, 0);
    doc.m_dwBackColor = 0x010203;
    doc.m_dwListStyle = kListStyleReport;
    writeBytes("x.mapv4", QByteArray("PK\x03\x04 not a map at all", 22));
    // TRUE: a foreign file is reported by the box, not as a failed read.
    EXPECT_TRUE(doc.ReadMapFile(path("x.mapv4")));
    EXPECT_EQ(boxes.texts, QStringList{"The Map File Format Error !"});
    EXPECT_TRUE(doc.m_nodeList.isEmpty());
    // The back colour returns to 0xFFFFFF, the new map's colour, while the list style stays.
    EXPECT_EQ(doc.m_dwBackColor, 0xFFFFFFu);
    EXPECT_EQ(doc.m_dwListStyle, kListStyleReport);
    EXPECT_EQ(g_strMapFilePath, path("x.mapv4"));
}

TEST_F(MapFileTest, DamagedFilesFailCleanlyAndLeaveAnEmptyMap)
{
    // The header has IP mode 0, so a damaged file that set the mode would show as a g_nIpMode of
    // 0.
    const QByteArray good = header(2, 0) + deviceRecord() + deviceRecord();
    QList<std::pair<QString, QByteArray>> damaged;
    // Every third cut from 4 bytes on (4, 7, 10 and so on), each short of the whole file.
    for (qsizetype cut = 4; cut < good.size(); cut += 3)
        damaged.append({QStringLiteral("cut at %1").arg(cut), good.left(cut)});
    // A count far past the one record present.
    damaged.append({"absurd node count", header(0xFFFFFFFF, 0) + deviceRecord()});
    QByteArray runaway = header(1, 0) + deviceRecord();
    const QByteArray name = Bytes().text("ups-7").b;
    // The name's length prefix is taken to its 32-bit form with a length of 0x7FFFFFFF, far more
    // bytes than the file holds.
    runaway.replace(runaway.indexOf(name), name.size(), Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0x7FFFFFFF).b);
    damaged.append({"text longer than the file", runaway});

    for (const auto &[what, bytes] : damaged) {
        doc.m_nodeList = {device(9, 0)};
        g_nIpMode = 1;
        writeBytes("bad.mapv4", bytes);
        QString error;
        // A damaged file, unlike a foreign one, is a failed read with an error text and shows no
        // box.
        EXPECT_FALSE(doc.ReadMapFile(path("bad.mapv4"), &error)) << what.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(doc.m_nodeList.isEmpty()) << what.toStdString();
        // A read that fails does not apply the file's IP mode 0.
        EXPECT_EQ(g_nIpMode, 1) << what.toStdString();
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(MapFileTest, MissingFileFails)
{
    QString error;
    // A missing file is a failed read, with the reason in error.
    EXPECT_FALSE(doc.ReadMapFile(path("none.mapv4"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(MapFileTest, AFileThatCannotBeReadLeavesTheOpenMapItsPathAndItsName)
{
    doc.m_nodeList << device(1, 0) << device(2, 0);
    ASSERT_TRUE(doc.WriteMapFile(path("site.mapv4")));
    ASSERT_TRUE(doc.OnOpenDocument(path("site.mapv4")));
    // SetPathName is called as the document template does, so the path and title checks below have
    // a name to compare.
    doc.SetPathName(path("site.mapv4")); // as the document template does
    // Cleared, so a failed open that asked for a rebuild would show as 1.
    doc.m_bRebuildTree = 0;              // the tree has been rebuilt
    const auto names = [this] {
        QStringList list;
        for (const Node &node : std::as_const(doc.m_nodeList))
            list << node.m_strName + u'@' + node.m_strIP;
        return list;
    };
    const QStringList before = names();
    ASSERT_EQ(before.size(), 2);

    // A folder named like a map.
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.mapv4"));
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"missing", path("none.mapv4")},
        {"a folder", path("folder.mapv4")},
        {"a read error", QStringLiteral("/proc/self/mem")},
    };
    for (const auto &c : cases) {
        boxes.texts.clear();
        QString error;
        EXPECT_FALSE(doc.ReadMapFile(c.path, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // The same file through OnOpenDocument shows one failure box, and the map, its path, its
        // title and the tree flag stay as they were.
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.what;
        EXPECT_EQ(boxes.texts.size(), 1) << c.what;
        EXPECT_EQ(names(), before) << c.what;
        EXPECT_EQ(g_strMapFilePath, path("site.mapv4")) << c.what;
        EXPECT_EQ(doc.GetPathName(), path("site.mapv4")) << c.what;
        EXPECT_EQ(doc.GetTitle(), QStringLiteral("site")) << c.what;
        EXPECT_EQ(doc.m_bRebuildTree, 0) << c.what << ": the map's tree and name were sent again";
    }
}

// A map holds communities and passwords: a new map is its owner's only. A
// saved map keeps the mode of the file it replaces, so whoever read that
// file still may; taking the right away would keep nothing from them.
TEST_F(MapFileTest, SavedMapKeepsTheModeOfTheFileItReplacesAndLeavesNoTemporaryFile)
{
    doc.m_nodeList << device(1, 0);
    // A new file gets mode 0600.
    ASSERT_TRUE(doc.WriteMapFile(path("new.mapv4")));
    // A file already there with mode 0644 is replaced by the save and keeps 0644.
    writeBytes("m.mapv4", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path("m.mapv4")).constData(), 0644), 0);
    ASSERT_TRUE(doc.WriteMapFile(path("m.mapv4")));
    for (const auto &[name, mode] : {std::pair{"new.mapv4", 0600u}, std::pair{"m.mapv4", 0644u}}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode) << name;
    }
    // Only the two maps remain; no hidden temporary copy stays.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"m.mapv4", "new.mapv4"}));
}

TEST_F(MapFileTest, CopiesLeftByAKilledSaveGoAtTheNextSaveOrLoad)
{
    doc.m_nodeList << device(1, 0);
    ASSERT_TRUE(doc.WriteMapFile(path("m.mapv4")));
    const QByteArray map = bytesOf("m.mapv4");
    // What a save killed before its rename leaves, and names that are not ours to take.
    const QStringList others = {".m.mapv4.notes", ".m.mapv4.AB", ".other.mapv4.Ab12Cd", "m.mapv4.Ab12Cd"};
    // .m.mapv4.Ab12Cd and .m.mapv4.zz99ZZ have a leftover copy's form: a dot, the map's name, a
    // dot and six letters or digits. They must go.
    for (const QString &name : others + QStringList{".m.mapv4.Ab12Cd", ".m.mapv4.zz99ZZ"})
        writeBytes(name, map);
    // A link of that form is not removed.
    ASSERT_TRUE(QFile::link(path("m.mapv4"), path(".m.mapv4.Link00")));
    QStringList left = others + QStringList{".m.mapv4.Link00", "m.mapv4"};
    left.sort();
    // The save removes the two copies and keeps everything else.
    ASSERT_TRUE(doc.WriteMapFile(path("m.mapv4")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), left);

    // Another copy of that form, made after the save, goes at the load.
    writeBytes(".m.mapv4.Qq1234", map);
    ASSERT_TRUE(doc.ReadMapFile(path("m.mapv4")));
    left << "kttrap.log"; // a load starts a period of the trap log
    left.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), left);
}

TEST_F(MapFileTest, FailedSaveKeepsThePreviousMap)
{
    doc.m_nodeList << device(1, 0);
    ASSERT_TRUE(doc.WriteMapFile(path("m.mapv4")));
    const QByteArray before = bytesOf("m.mapv4");

    // A disk that fills up: no file may grow past 200 bytes.
    for (uint32_t id = 2; id < 50; ++id)
        doc.m_nodeList << device(id, 0);
    // Ignored, so a write past the file size limit fails instead of ending the test process.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old limits can be put back.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const BOOL saved = doc.WriteMapFile(path("m.mapv4"), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    // The previous file is intact, and the temporary copy is gone.
    EXPECT_EQ(bytesOf("m.mapv4"), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"m.mapv4"});
}

TEST_F(MapFileTest, WorkersNeverSeeAHalfLoadedMap)
{
    for (uint32_t id = 1; id <= 300; ++id)
        doc.m_nodeList << device(id, 0);
    ASSERT_TRUE(doc.WriteMapFile(path("m.mapv4")));
    std::atomic<bool> done{false};
    std::atomic<int> oddCounts{0};
    // Counts the devices over and over while the map is read 30 times.
    std::thread worker([&] {
        while (!done) {
            const int count = doc.CountDevices();
            // 0 and 300 are the only counts allowed: the empty map or the whole one.
            oddCounts += count != 0 && count != 300;
        }
    });
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(doc.ReadMapFile(path("m.mapv4")));
    done = true;
    worker.join();
    EXPECT_EQ(oddCounts, 0);
}

TEST_F(MapFileTest, OpenAndCloseReportToTheOperator)
{
    EXPECT_FALSE(doc.OnOpenDocument(path("none.mapv4")));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Failed to open document."));

    // An unmodified document closes without asking.
    EXPECT_TRUE(doc.CanCloseFrame(nullptr));
    doc.SetModifiedFlag();
    // No to the question keeps the document open; Yes closes it.
    boxes.answer = IDNO;
    EXPECT_FALSE(doc.CanCloseFrame(nullptr));
    EXPECT_EQ(boxes.texts.last(), "Document not saved!\nWill you close it?");
    boxes.answer = IDYES;
    EXPECT_TRUE(doc.CanCloseFrame(nullptr));
}

TEST_F(MapFileTest, NewMapKeepsTheListStyle)
{
    doc.m_nodeList << device(1, 0);
    doc.m_dwListStyle = kListStyleReport;
    doc.SetModifiedFlag();
    // A new map empties the nodes and resets the back colour and the modified flag, but keeps the
    // list style.
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.m_nodeList.isEmpty());
    EXPECT_EQ(doc.m_dwBackColor, 0xFFFFFFu);
    EXPECT_EQ(doc.m_dwListStyle, kListStyleReport);
    EXPECT_FALSE(doc.IsModified());
}

TEST(MapNameTest, FileTitleOrTheWholePath)
{
    // A full path gives the file name up to its first dot, so site.a.mapv4 gives site.
    EXPECT_EQ(MapNameOf("/home/op/maps/site.a.mapv4"), "site");
    // A name with no folder comes back whole.
    EXPECT_EQ(MapNameOf("site.a.mapv4"), "site.a.mapv4");
}

TEST_F(MapFileTest, DeleteContentsKeepsStyleAndIpStatusList)
{
    doc.m_nodeList << device(1, 0);
    doc.m_ipStatusList << IpStatus();
    doc.m_dwListStyle = kListStyleReport;
    doc.m_strBackImage = "x.png";
    doc.m_nRootId = 77;
    // Clears the nodes and the back image, keeps the IP status list and the list style, makes the
    // root id the current group, and asks for a tree rebuild.
    doc.DeleteContents();
    EXPECT_TRUE(doc.m_nodeList.isEmpty());
    EXPECT_EQ(doc.m_ipStatusList.size(), 1);
    EXPECT_EQ(doc.m_dwListStyle, kListStyleReport);
    EXPECT_TRUE(doc.m_strBackImage.isEmpty());
    EXPECT_EQ(doc.m_nCurrentGroup, 77u);
    EXPECT_EQ(doc.m_bRebuildTree, 1);
}

} // namespace
