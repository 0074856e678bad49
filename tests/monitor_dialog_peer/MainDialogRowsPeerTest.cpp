// The main dialog as the program runs it, on the console's real end of the
// pipe, with real pages: a row the console appends stays with its group
// through group switches, the console's exit and a restart; a device that
// falls silent, or whose answers can no longer be used, shows no reading.
#include "CfgGolden.h"
#include "PagesFixture.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/CellLook.h"
#include "monitor/grid/ViewEx.h"
#include "monitor/pages/ListViewPage.h"
#include "monitor/ui/QuorlaneApp.h"
#include "monitor/ui/QuorlaneDlg.h"
#include "platform/core/ThreadQueue.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TempDir.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FileBytes.h"

#include <QTimer>
#include <functional>

using dialogdriver::DialogDriver;
using namespace std::chrono_literals;

namespace {

CQuorlaneApp theApp;

constexpr const char *kAts = ".1.3.6.1.4.1.37662.1.2.2.1.1.";

harness::OidTable atsTable()
{
    const std::string q = kAts;
    return {{q + "2.2.0", "integer", "2"},   {q + "2.3.0", "integer", "231"}, {q + "2.4.0", "integer", "600"},
            {q + "2.5.0", "integer", "2"},   {q + "2.6.0", "integer", "229"}, {q + "2.7.0", "integer", "599"},
            {q + "3.2.0", "integer", "230"}, {q + "3.3.0", "integer", "600"}, {q + "3.4.0", "integer", "4"},
            {q + "3.5.0", "integer", "85"},  {q + "5.1.0", "integer", "28"}};
}

PipeDeviceRecord mapDevice(const QString &name, const QString &ip, uint32_t type)
{
    PipeDeviceRecord record = pagestest::device(name, ip, 2);
    record.ipc_dwType = type;
    return record;
}

class MainDialogRows : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        folder = QString::fromStdString(dir.path()) + u'/';
        cfgPath = folder + QStringLiteral("Quorlane.cfg");
        doc = std::make_unique<CCfgDocument>(&cfgtest::EnglishText);
        ASSERT_TRUE(doc->CreateDefaultConfigFile(folder, QStringLiteral("Quorlane.cfg")));
        startConsole();
    }
    void TearDown() override
    {
        main.reset();
        stopConsole();
        QCoreApplication::setApplicationName(QString());
    }
    void startConsole()
    {
        console = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
        ASSERT_TRUE(console->CreateThread());
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(runtime.pipePath()); }));
    }
    void stopConsole()
    {
        std::atomic<bool> gone {false};
        std::thread stopper([&] {
            console.reset();
            gone = true;
        });
        harness::pumpUntil([&] { return gone.load(); }, 10s);
        stopper.join();
        QFile::remove(runtime.pipePath());
    }
    // The program's start: the file loaded into a new document, the main
    // dialog run modally, `steps` inside once the console has shown it. The
    // run ends after them, or by itself once the console has closed it.
    void runProgram(const std::function<void(DialogDriver &)> &steps)
    {
        doc = std::make_unique<CCfgDocument>(&cfgtest::EnglishText);
        ASSERT_EQ(doc->LoadFile(cfgPath), CfgFileStatus::Loaded);
        main = std::make_unique<CQuorlaneDlg>(*doc, cfgPath);
        closed = false;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            const auto finish = [this](CQuorlaneDlg *d) {
                if (!closed && d->GetWidget())
                    d->EndDialog(IDOK);
            };
            const std::unique_ptr<CQuorlaneDlg, decltype(finish)> end(main.get(), finish);
            const int before = frame.allRequests;
            main->Pipe().RequestAllDeviceInfo();
            ASSERT_TRUE(harness::pumpUntil([&] { return frame.allRequests == before + 1; }));
            console->WriteCommand(PIPE_SHOW_QUORLANE);
            ASSERT_TRUE(harness::pumpUntil([&] { return main->GetWidget()->isVisible(); }));
            DialogDriver d(main->GetWidget());
            steps(d);
            ran = true;
        });
        main->DoModal();
        EXPECT_TRUE(ran) << qPrintable(boxes.texts().join(u'\n'));
        main.reset();
        // The program would end here; the test starts it again.
        platform::ThreadQueue *queue = platform::ThreadQueue::current();
        EXPECT_EQ(queue->quitRequested(), closed);
        queue->clearQuit();
    }
    CListCtrlMib &grid(MonitorKind kind) const
    {
        return dynamic_cast<CListViewPage &>(*main->Page(kind)).View()->Grid();
    }

    harness::TempDir dir;
    QString folder, cfgPath;
    pagestest::RuntimeFolder runtime;
    pagestest::ConsoleFrame frame;
    std::unique_ptr<CThreadNamedPipe> console;
    std::unique_ptr<CCfgDocument> doc;
    std::unique_ptr<CQuorlaneDlg> main;
    dialogdriver::ScriptedMessageBoxes boxes;
    bool closed = false; // the console sent CLOSE_QUORLANE
};

} // namespace

// The console appends a device while group "5" is shown; the operator
// switches to group "6", the console exits, the monitor starts again:
// group "5" still holds the row, in the file as its layout has it.
TEST_F(MainDialogRows, AnAppendedRowStaysWithItsGroupThroughSwitchesExitAndRestart)
{
    const struct
    {
        MonitorKind kind;
        const char *comboName;
        uint32_t type;
        int countPosition; // among the five counts of a group
    } kinds[] = {{KIND_ATS, "ATS", 0x21080117, 4}, {KIND_ORBA, "Orba", 0x20020001, 0}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.comboName);
        ASSERT_TRUE(doc->CreateDefaultConfigFile(folder, QStringLiteral("Quorlane.cfg")));
        // Group "5" (index 4) counts the row; the Orba kind's current group,
        // "6", is kept in the header, the ATS kind's is not.
        QByteArray expected = cfgtest::DefaultFile();
        cfgtest::Bytes value;
        value.i32(1);
        expected.replace(cfgtest::GroupCountsOffset(4) + 4 * k.countPosition, 4, value.bytes());
        if (k.kind == KIND_ORBA) {
            cfgtest::Bytes group;
            group.i32(5);
            expected.replace(40, 4, group.bytes());
        }
        cfgtest::Bytes row;
        cfgtest::AppendDeviceRow(row, {"Root Node", "Feed 2", "10.0.0.7", k.type, "public", 2});
        expected.insert(expected.size() - 128, row.bytes());
        cfgtest::SetShownWindowSize(expected);

        runProgram([&](DialogDriver &d) {
            d.selectCombo(quorlane_dialog::IDC_KIND_COMBO, QString::fromLatin1(k.comboName));
            d.selectCombo(quorlane_dialog::IDC_GROUP_COMBO, "5");
            const PipeDeviceRecord record = mapDevice("Feed 2", "10.0.0.7", k.type);
            console->WriteCommand(PIPE_ADD_ONE_DEVICE, &record);
            ASSERT_TRUE(harness::pumpUntil([&] { return grid(k.kind).GetItemCount() == 1; }));
            d.selectCombo(quorlane_dialog::IDC_GROUP_COMBO, "6");
            EXPECT_EQ(grid(k.kind).GetItemCount(), 0);
            EXPECT_EQ(filebytes::read(cfgPath), expected);
            // The console exits.
            QFile::remove(cfgPath);
            closed = true;
            console->WriteCommand(PIPE_CLOSE_QUORLANE);
            ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(cfgPath); }));
        });
        EXPECT_EQ(filebytes::read(cfgPath), expected);

        // The next start: group "5" shows the row again.
        stopConsole();
        startConsole();
        runProgram([&](DialogDriver &d) {
            d.selectCombo(quorlane_dialog::IDC_KIND_COMBO, QString::fromLatin1(k.comboName));
            d.selectCombo(quorlane_dialog::IDC_GROUP_COMBO, "5");
            ASSERT_EQ(grid(k.kind).GetItemCount(), 1);
            EXPECT_EQ(grid(k.kind).GetItemText(0, 1), "Feed 2");
            EXPECT_EQ(grid(k.kind).GetItemText(0, 2), "10.0.0.7");
        });
        stopConsole();
        startConsole();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'\n'));
}

// The agent of an ATS stops: its row shows no reading within a polling
// cycle, with no word from the console, and its readings again once the
// agent answers. An answer of a type the grid cannot use does the same to
// its cell.
TEST_F(MainDialogRows, ASilentAtsShowsNoReadingsAndTheyComeBack)
{
    harness::SimulatedDevice agent("127.0.0.2", atsTable());
    runProgram([&](DialogDriver &d) {
        d.selectCombo(quorlane_dialog::IDC_KIND_COMBO, "ATS");
        const PipeDeviceRecord record = mapDevice("ATS Feed A", "127.0.0.2", 0x21080117);
        console->WriteCommand(PIPE_ADD_ONE_DEVICE, &record);
        CListCtrlMib &ats = grid(KIND_ATS);
        const auto shown = [&](int type) {
            const int column = ats.FindColumn(type);
            const CItemData *item = ats.ItemDataOf(0);
            return column < 0 || !item ? QString()
                                       : LookOfCell(KIND_ATS, ats.Columns()[column], *item, ats.Devices()[0]).text;
        };
        const auto showsReadings = [&] { return shown(310) == "85" && shown(313) == "ok" && shown(303) == " 231"; };
        const auto showsNone = [&] {
            for (int type = 303; type <= 313; ++type) {
                if (shown(type) != "NA")
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(harness::pumpUntil(showsReadings, 15s)) << shown(310).toStdString();
        d.screenshot(QStringLiteral("rows-ats-answering"));

        agent.stop();
        EXPECT_TRUE(harness::pumpUntil(showsNone, 15s)) << shown(310).toStdString() << " " << shown(313).toStdString();
        d.screenshot(QStringLiteral("rows-ats-silent"));
        agent.start();
        EXPECT_TRUE(harness::pumpUntil(showsReadings, 15s));

        // Answers the grid cannot use: the cell goes to no reading, the rest stay.
        for (const char *type : {"gauge", "octet", ""}) {
            SCOPED_TRACE(*type ? type : "removed");
            if (*type)
                agent.set(std::string(kAts) + "3.5.0", type, std::string(type) == "octet" ? "38 35" : "85");
            else
                agent.remove(std::string(kAts) + "3.5.0");
            EXPECT_TRUE(harness::pumpUntil([&] { return shown(310) == "NA"; }, 15s)) << shown(310).toStdString();
            EXPECT_EQ(shown(303), " 231");
            agent.set(std::string(kAts) + "3.5.0", "integer", "85");
            EXPECT_TRUE(harness::pumpUntil(showsReadings, 15s));
        }
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'\n'));
}
