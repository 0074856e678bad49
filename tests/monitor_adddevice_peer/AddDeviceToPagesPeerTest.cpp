// Add Device, used as a person would, hands a device of each kind that only
// it reaches to that kind's page: the page polls the snmpd agent and shows
// its values, and the kind's parameter dialog keeps its levels in the file
// and writes nothing to the device.
#include "PagesFixture.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/core/DeviceKind.h"
#include "monitor/ui/QuorlaneApp.h"
#include "monitor/ui/QuorlaneDlg.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FileBytes.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

using dialogdriver::DialogDriver;
using dialogdriver::NextModal;
using harness::OidTable;

namespace {

// The single application object the fixture sets up for each test: SetUp points its config path at
// a fresh temporary folder and its main-dialog pointer at the test's dialog, and TearDown clears
// that pointer.
CQuorlaneApp theApp;

// One device kind under test: what its simulated agent answers, what its page must then show, and
// which controls its parameter dialog uses.
struct Kind
{
    MonitorKind kind;
    // Type code copied into the console's map record by mapDevice.
    uint32_t type;
    // Loopback address of this kind's simulated agent, which chooseDevice looks for in the page's
    // combos; each kind has its own.
    const char *address;
    // Rows of OID, value type and value that the simulated agent serves.
    OidTable table;
    std::vector<QString> shown;  // texts the page shows from the table
    int edit = 0;                // a level of the parameter dialog; 0 = the kind has none
    // Control ids of the parameter dialog's Apply and Cancel buttons; they are left 0 together
    // with edit when the kind has no dialog.
    int apply = 0, cancel = 0;
};

// Builds five kinds, each with its own address and its own OID prefix. The shown texts are the
// agent's values as the page formats them: for example, Tervalon2's 235 appears as "23.5 C" and
// Tervalon Pro's 2534 as "25.34 C". The Drevan entry gives no control ids, so its edit stays 0 and
// addAndCheck skips its dialog.
std::vector<Kind> kinds()
{
    const std::string t2 = ".1.3.6.1.4.1.2468.1.3.5.1", pro = ".1.3.6.1.4.1.2468.1.3.2.1";
    const std::string s8 = ".1.3.6.1.4.1.2468.1.4.1.1.3", s12 = ".1.3.6.1.4.1.2468.1.4.2.1";
    const std::string drevan = ".1.3.6.1.4.1.343.2.19.1.2.10.";
    return {
        {KIND_TERVALON2, 0x20020201, "127.0.0.2",
         {{t2 + ".2.16.0", "integer", "1"}, {t2 + ".3.2.1.2.1", "integer", "3"},
          {t2 + ".3.2.1.3.1", "integer", "235"}, {t2 + ".3.2.1.5.1", "integer", "-1"}},
         {"EMD-HT", "23.5 C", "-0.1 %"},
         tervalon2_para_dialog::IDC_EMD1_TEMP_CRITICAL, tervalon2_para_dialog::IDC_APPLY,
         tervalon2_para_dialog::IDC_CANCEL},
        {KIND_TERVALON_PRO, 0x20020301, "127.0.0.3",
         {{pro + ".2.16.0.1", "integer", "1"}, {pro + ".3.1.1.1.3.1", "integer", "2534"},
          {pro + ".3.1.2.1.3.1", "integer", "4550"}},
         {"25.34 C", "45.50%"},
         emd_setting_dialog::IDC_TEMP_CRITICAL, emd_setting_dialog::IDC_APPLY, emd_setting_dialog::IDC_CANCEL},
        {KIND_SORVIK8000, 0x20040001, "127.0.0.4",
         {{s8 + ".1.3.1.2.1", "integer", "2200"}, {s8 + ".1.3.1.3.1", "integer", "1234"},
          {s8 + ".2.2.1.2.1", "string", "Web"}, {s8 + ".2.3.1.3.1", "integer", "2500"}},
         {"220.0 V", "1.2 A", "Web", "2.5 A"},
         sorvik8000_para_dialog::IDC_ROW1_CRITICAL, sorvik8000_para_dialog::IDC_APPLY,
         sorvik8000_para_dialog::IDC_CANCEL},
        {KIND_SORVIK1200, 0x20040101, "127.0.0.5",
         {{s12 + ".5.1.1.1.0", "integer", "3"}, {s12 + ".5.1.1.2.0", "integer", "253"}, {s12 + ".5.1.1.3.0", "integer", "455"},
          {s12 + ".3.1.1.0", "integer", "1"}, {s12 + ".3.1.3.1.2.1", "integer", "2301"},
          {s12 + ".3.1.3.1.3.1", "integer", "1234"}},
         {"25.3 C", "45.5%", "230.1", "1.23"},
         sorvik1200_para_dialog::IDC_ROW1_CRITICAL, sorvik1200_para_dialog::IDC_APPLY,
         sorvik1200_para_dialog::IDC_CANCEL},
        {KIND_DREVAN, 0x56788899, "127.0.0.6",
         {{drevan + "202.4.1.12.1.21", "string", "37 %"}, {drevan + "206.1.1.16.1", "integer", "-5"},
          {drevan + "207.1.1.8.1", "integer", "230"}},
         {"37 %", "-5", "230"}},
    };
}

// Makes the record the console's map reports for a kind: the fixture's device record named after
// the kind at its address, with the kind's type code and "private" as write community.
PipeDeviceRecord mapDevice(const Kind &k)
{
    PipeDeviceRecord record = pagestest::device(QString::fromLatin1(KindName(k.kind)), QString::fromLatin1(k.address), 2);
    record.ipc_dwType = k.type;
    SetPipeText(record.ipc_szWriteCommunity, QStringLiteral("private"));
    return record;
}

// The console's frame that answers GET_ALL_DEVICE_INFO with its map.
class MapConsole : public platform::MessageTarget
{
public:
    // The handle exists from construction, because SetUp passes it to the console pipe.
    MapConsole() { CreateHandle(); }
    // Answers each all-devices request by writing one reply per map record over the link, in map
    // order, and counts the requests; runModally expects exactly one. The link must be set before
    // any request arrives.
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_PIPE_GET_ALL_DEVICE_INFO) {
            ++asked;
            for (const PipeDeviceRecord &record : map)
                link->WriteCommand(PIPE_REPLY_ONE_DEVICE_INFO, &record);
        }
        return 0;
    }
    // Set in SetUp before the console thread starts.
    CThreadNamedPipe *link = nullptr;
    std::vector<PipeDeviceRecord> map;
    std::atomic<int> asked {0};
};

// Clicks the widget's centre, mapped into its top-level window's coordinates, then processes
// pending events so the click's effects are handled before the call returns.
void clickOn(QWidget *widget)
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
    QCoreApplication::processEvents();
}

// Gathers the text of every label under the page, for matching against a kind's shown texts.
QStringList labelTexts(QWidget *page)
{
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Chooses `address` in the first device combo that lists it, then the
// first unit of any unit combo that has none chosen.
void chooseDevice(QWidget *page, const QString &address)
{
    // Only the first combo that lists the address is changed, and it is left alone when the
    // address is already current.
    for (QComboBox *combo : page->findChildren<QComboBox *>()) {
        if (combo->findText(address) >= 0) {
            if (combo->currentText() != address)
                DialogDriver(combo->parentWidget()).selectCombo(framework::controlId(combo), address);
            break;
        }
    }
    // Picks the first item of one visible, non-empty combo that has nothing chosen, then stops; if
    // no such combo turns up within three seconds, the call returns without reporting a failure.
    harness::pumpUntil([&] {
        for (QComboBox *combo : page->findChildren<QComboBox *>())
            if (combo->isVisible() && combo->count() > 0 && combo->currentIndex() < 0) {
                DialogDriver(combo->parentWidget()).selectCombo(framework::controlId(combo), 0);
                return true;
            }
        return false;
    }, std::chrono::seconds(3));
}

// Each test runs in the harness's namespace; when the base test is skipped, SetUp returns early
// and the members stay empty.
class AddDeviceToPages : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        folder = QString::fromStdString(dir.path()) + u'/';
        // A fresh default config file for each test, so the bytes compared in addAndCheck start
        // from the defaults.
        ASSERT_TRUE(theApp.m_doc.CreateDefaultConfigFile(folder, QStringLiteral("Quorlane.cfg")));
        theApp.m_strCfgPath = folder + QStringLiteral("Quorlane.cfg");
        // The console server gets the frame's handle, which is how its requests reach
        // MapConsole::WindowProc.
        console = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
        frame.link = console.get();
        ASSERT_TRUE(console->CreateThread());
        // The main dialog is built only once the console's pipe path exists.
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(runtime.pipePath()); }));
        main = std::make_unique<CQuorlaneDlg>(theApp.m_doc, theApp.m_strCfgPath);
        theApp.m_pMainDlg = main.get();
    }
    // Runs `steps` inside the main dialog's modal run, as the program runs
    // it, once the console has shown the dialog.
    void runModally(const std::function<void()> &steps)
    {
        bool ran = false;
        // Queued with a zero timer so the steps run inside DoModal's loop. They request the device
        // list, wait until the console has been asked exactly once, have the console show the
        // dialog, and then run. If a failing ASSERT returns early, the unique_ptr's deleter still
        // ends the dialog, so DoModal returns and ran stays false.
        QTimer::singleShot(0, [&] {
            // Ends the run however the steps end.
            const std::unique_ptr<CQuorlaneDlg, void (*)(CQuorlaneDlg *)> end(main.get(),
                                                                              [](CQuorlaneDlg *d) { d->EndDialog(IDOK); });
            main->Pipe().RequestAllDeviceInfo();
            ASSERT_TRUE(harness::pumpUntil([&] { return frame.asked == 1; }));
            console->WriteCommand(PIPE_SHOW_QUORLANE);
            ASSERT_TRUE(harness::pumpUntil([&] { return main->GetWidget()->isVisible(); }));
            steps();
            ran = true;
        });
        main->DoModal();
        EXPECT_TRUE(ran);
    }
    void TearDown() override
    {
        // Cleared before the dialog is destroyed, so the app never points at a freed dialog.
        theApp.m_pMainDlg = nullptr;
        main.reset();
        std::atomic<bool> gone {false};
        // The console pipe is destroyed on another thread while this thread keeps pumping for up
        // to ten seconds, so anything its shutdown needs from this thread's queue is still
        // handled; the join follows either way.
        std::thread stopper([&] {
            console.reset();
            gone = true;
        });
        harness::pumpUntil([&] { return gone.load(); }, std::chrono::seconds(10));
        stopper.join();
        QCoreApplication::setApplicationName(QString());
    }

    void addAndCheck(const std::vector<Kind> &table);

    harness::TempDir dir;
    QString folder;
    pagestest::RuntimeFolder runtime;
    // Declared before console and therefore destroyed after it; TearDown already resets console
    // first.
    MapConsole frame;
    std::unique_ptr<CThreadNamedPipe> console;
    std::unique_ptr<CQuorlaneDlg> main;
    // Records message-box texts instead of showing them; the test expects none.
    dialogdriver::ScriptedMessageBoxes boxes;
};

} // namespace

// Starts one simulated agent per kind and adds its record to the console's map, then runs the
// steps inside the modal dialog. It allows 300 ms more of polling before checking that no agent
// received a set and that no message box appeared.
TEST_F(AddDeviceToPages, EachKindsDeviceShowsItsAgentsValuesAndItsParametersStayInTheFile)
{
    const std::vector<Kind> table = kinds();
    std::vector<std::unique_ptr<harness::SimulatedDevice>> agents;
    for (const Kind &k : table) {
        harness::SimulatedDevice::Options options;
        options.address = k.address;
        options.table = k.table;
        agents.push_back(std::make_unique<harness::SimulatedDevice>(options));
        frame.map.push_back(mapDevice(k));
    }

    runModally([&] { addAndCheck(table); });
    harness::pumpFor(std::chrono::milliseconds(300));
    for (const auto &agent : agents)
        EXPECT_TRUE(agent->recordedSets().empty()) << agent->address() << "\n" << agent->log();
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'\n'));
}

// Adds every mapped device through Add Device. Then, for each kind, it shows the kind's page,
// chooses the device, and waits up to ten seconds for every shown text to appear among the page's
// labels. For kinds with a parameter dialog, it checks that Apply changes the config file's bytes
// and Cancel leaves them unchanged.
void AddDeviceToPages::addAndCheck(const std::vector<Kind> &table)
{
    // "+", the console's map in the list, every row chosen, "Add".
    clickOn(main->GetDlgItem(quorlane_dialog::IDC_ADD_DEVICE)->GetWidget());
    CDlgAddDevice *add = main->AddDeviceDialog();
    ASSERT_TRUE(harness::pumpUntil([&] { return add->GetWidget()->isVisible(); }));
    // The activation event is delivered directly, and the list must then hold one row per map
    // record.
    QEvent activate(QEvent::WindowActivate); // as the window manager sends it
    QCoreApplication::sendEvent(add->GetWidget(), &activate);
    ASSERT_TRUE(harness::pumpUntil([&] { return add->List()->GetItemCount() == int(table.size()); }));
    DialogDriver adding(*add);
    for (int row = 0; row < int(table.size()); ++row)
        adding.selectListItem(2001, row, row > 0);
    adding.screenshot(QStringLiteral("adddevice-every-kind"));
    clickOn(add->GetDlgItem(add_device_dialog::IDC_ADD)->GetWidget());
    // Clicking Add must close the dialog.
    EXPECT_FALSE(add->GetWidget()->isVisible());

    for (size_t i = 0; i < table.size(); ++i) {
        const Kind &k = table[i];
        SCOPED_TRACE(KindName(k.kind));
        // The kind combo offers none of these kinds, and nothing shows the
        // Drevan page: their pages are shown here as the main dialog shows a kind.
        main->ShowKindPage(k.kind);
        if (k.kind == KIND_DREVAN)
            main->Page(k.kind)->Window().ShowWindow(framework::SW_SHOW);
        QWidget *page = main->Page(k.kind)->Window().GetWidget();
        ASSERT_TRUE(page->isVisible());
        chooseDevice(page, QString::fromLatin1(k.address));
        const bool allShown = harness::pumpUntil(
            [&] {
                const QStringList texts = labelTexts(page);
                return std::all_of(k.shown.begin(), k.shown.end(), [&](const QString &t) { return texts.contains(t); });
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(allShown) << qPrintable(labelTexts(page).join(u'|'));
        DialogDriver(page).screenshot(QStringLiteral("adddevice-") + QString::fromLatin1(KindName(k.kind)));
        // Kinds without a parameter dialog end after their values are checked.
        if (!k.edit)
            continue;

        // Apply keeps a changed level in the file; Cancel keeps nothing.
        for (const bool apply : {true, false}) {
            // Read anew each round, so Cancel is compared against the file as Apply left it,
            // including the applied 41.
            const QByteArray before = filebytes::read(theApp.m_strCfgPath);
            // Runs on the next modal dialog, the one OnParameter opens. If the dialog is still
            // visible after the click, Cancel closes it so that OnParameter returns.
            NextModal steps([&](DialogDriver &d) {
                // Cancel types 42 rather than 41, so a cancelled value that was kept by mistake
                // would still change the file.
                d.setText(k.edit, apply ? QStringLiteral("41") : QStringLiteral("42"));
                d.click(apply ? k.apply : k.cancel);
                if (d.window()->isVisible())
                    d.click(k.cancel);
            });
            // What "Parameter" does for the shown kind.
            main->Page(k.kind)->OnParameter();
            // Fails when OnParameter opened no modal dialog.
            ASSERT_TRUE(steps.ran());
            const QByteArray after = filebytes::read(theApp.m_strCfgPath);
            if (apply)
                EXPECT_NE(after, before);
            else
                EXPECT_EQ(after, before);
        }
    }
}
