// The device monitor's main dialog and Add Device dialog, driven as a person
// would, with the console's own end of the link on the other side.
#include "CfgGolden.h"
#include "engine/PipeCommands.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/ThreadNamedPipeConsole.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/core/DeviceKind.h"
#include "monitor/common/Label.h"
#include "monitor/grid/ListCtrlMib.h"
#include "monitor/ui/QuorlaneDlg.h"
#include "platform/core/ThreadQueue.h"
#include "platform/framework/KeyBridge.h"
#include "platform/framework/MessageBoxes.h"
#include "platform/framework/WinApp.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/OffscreenScreen.h"
#include "tests/support/DialogDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAbstractItemView>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

using harness::pumpUntil;

namespace {

// The room a window's client area has on its screen, its frame allowed for.
QSize screenRoom(QWidget *window)
{
    return window->screen()->availableGeometry().size() - QSize(8, 34);
}

class RuntimeFolder
{
public:
    RuntimeFolder() : m_old(qgetenv("XDG_RUNTIME_DIR")), m_hadOld(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~RuntimeFolder()
    {
        if (m_hadOld)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString pipePath() const { return m_dir.path() + QStringLiteral("/Velmora"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

PipeDeviceRecord device(const QString &name, const QString &ip, uint32_t type)
{
    PipeDeviceRecord record = MakePipeDeviceRecord();
    SetPipeText(record.ipc_szGroup, QStringLiteral("Root Node"));
    SetPipeText(record.ipc_szName, name);
    SetPipeText(record.ipc_szIP, ip);
    SetPipeText(record.ipc_szReadCommunity, QStringLiteral("public"));
    record.ipc_dwType = type;
    record.ipc_dwSnmpVersion = 2;
    return record;
}

// The console's map as its device list answers GET_ALL_DEVICE_INFO.
const std::vector<PipeDeviceRecord> &consoleMap()
{
    static const std::vector<PipeDeviceRecord> map = {
        device(QStringLiteral("UPS Hall A"), QStringLiteral("10.0.0.21"), 0x20020001),
        device(QStringLiteral("ATS Feed 2"), QStringLiteral("10.0.0.7"), 0x21080117),
        device(QStringLiteral("Rack Sensor"), QStringLiteral("10.0.0.40"), 0x20020301),
        device(QStringLiteral("PDU West"), QStringLiteral("fe80::20"), 0x20040101),
    };
    return map;
}

class ConsoleFrame : public platform::MessageTarget
{
public:
    ConsoleFrame() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_PIPE_GET_ALL_DEVICE_INFO) {
            ++allRequests;
            for (const PipeDeviceRecord &record : consoleMap())
                if (!deleted.contains(QString::fromLatin1(record.ipc_szIP)))
                    link->WriteCommand(PIPE_REPLY_ONE_DEVICE_INFO, &record);
        }
        return 0;
    }
    CThreadNamedPipe *link = nullptr;
    int allRequests = 0;
    // Addresses taken off the map: as in the console, a device is gone from
    // the map before the monitor is told, so a request answered late does
    // not bring it back.
    QSet<QString> deleted;
};

// A kind's page as the main dialog sees it: a child window that keeps what
// it is handed.
class RecordingPage : public KindPage
{
public:
    RecordingPage(MonitorKind kind, framework::CWnd &parent) : m_kind(kind)
    {
        auto *widget = new QLabel(parent.GetWidget());
        widget->resize(500, 200);
        m_window.Attach(widget);
        m_window.SetBkColor(0xF0F0F0).SetBorder(TRUE);
        show();
    }
    framework::CWnd &Window() override { return m_window; }
    void AddDevice(const PipeDeviceRecord &record) override
    {
        added.push_back(PipeText(record.ipc_szIP));
        m_shown += QStringLiteral("\n%1  %2").arg(PipeText(record.ipc_szName), PipeText(record.ipc_szIP));
        show();
    }
    void UpdateStatus(const PipeStatusRecord &record) override { statuses.push_back(record.ipc_cStatus); }
    void DeleteDevice(const PipeAddressRecord &record) override { deleted.push_back(PipeText(record.ipc_szIP)); }
    void DeleteAll() override { ++deleteAll; }
    void SaveDevicesToDocument() override { ++saves; }
    void StoreDevicesToDocument() override { ++stores; }
    void SaveConfig() override { ++configSaves; }
    void SelectGroup(int group) override { groups.push_back(group); }

    std::vector<QString> added, deleted;
    std::vector<int> statuses, groups;
    int deleteAll = 0, saves = 0, stores = 0, configSaves = 0;

private:
    void show() { m_window.SetText(QStringLiteral("%1 page").arg(QLatin1String(KindName(m_kind))) + m_shown); }

    MonitorKind m_kind;
    QString m_shown;
    CLabel m_window;
};

class MainDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        framework::installKeyBridge(); // as the program's entry does
        cfgPath = dir.path() + QStringLiteral("/Quorlane.cfg");
        ASSERT_TRUE(doc.CreateDefaultConfigFile(dir.path() + u'/', QStringLiteral("Quorlane.cfg")));
        console = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
        frame.link = console.get();
        ASSERT_TRUE(console->CreateThread());
        ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(runtime.pipePath()); }));
        dialog = std::make_unique<CQuorlaneDlg>(doc, cfgPath, [this](MonitorKind kind, framework::CWnd &parent, MonitorContext &) {
            auto page = std::make_unique<RecordingPage>(kind, parent);
            pages[kind] = page.get();
            return page;
        });
    }
    void TearDown() override
    {
        dialog.reset();
        // The console's thread may be waiting on a request sent to the frame
        // here: it is answered while the console ends.
        std::atomic<bool> gone {false};
        std::thread stopper([&] {
            console.reset();
            gone = true;
        });
        pumpUntil([&] { return gone.load(); }, std::chrono::seconds(10));
        stopper.join();
        QCoreApplication::setApplicationName(QString());
    }

    // As the application runs it: created, then asked to show, which it refuses.
    void start()
    {
        ASSERT_TRUE(dialog->Create(IDD_QUORLANE_DIALOG));
        dialog->ShowWindow(framework::SW_SHOW);
        // The console writes nothing until it has taken the connection: a
        // request answered is the sign.
        dialog->Pipe().RequestAllDeviceInfo();
        ASSERT_TRUE(pumpUntil([&] { return frame.allRequests == 1; }));
    }

    dialogdriver::ScriptedMessageBoxes boxes;
    RuntimeFolder runtime;
    QTemporaryDir dir;
    QString cfgPath;
    CCfgDocument doc {&cfgtest::EnglishText};
    ConsoleFrame frame;
    std::unique_ptr<CThreadNamedPipe> console;
    std::map<MonitorKind, RecordingPage *> pages;
    std::unique_ptr<CQuorlaneDlg> dialog;
};

} // namespace

TEST_F(MainDialog, StaysHiddenUntilTheConsoleAsksThenRoutesDevicesByType)
{
    start();
    QWidget *window = dialog->GetWidget();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(800, 600).boundedTo(screenRoom(window)));
    EXPECT_EQ(pages.size(), size_t(KIND_COUNT));

    // ADD_ONE_DEVICE shows the dialog and goes to the page of its type;
    // codes the routing does not know are dropped.
    for (const PipeDeviceRecord &record : consoleMap())
        console->WriteCommand(PIPE_ADD_ONE_DEVICE, &record);
    PipeDeviceRecord storage = device(QStringLiteral("NAS"), QStringLiteral("10.0.0.90"), 0x56788888);
    console->WriteCommand(PIPE_ADD_ONE_DEVICE, &storage);
    ASSERT_TRUE(pumpUntil([&] { return pages[KIND_HALVENDOR]->added.size() == 1; }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(pages[KIND_ORBA]->added, std::vector<QString>{QStringLiteral("10.0.0.21")});
    EXPECT_EQ(pages[KIND_ATS]->added, std::vector<QString>{QStringLiteral("10.0.0.7")});
    EXPECT_EQ(pages[KIND_TERVALON_PRO]->added, std::vector<QString>{QStringLiteral("10.0.0.40")});
    EXPECT_TRUE(pages[KIND_SORVIK1200]->added.empty());
    EXPECT_TRUE(pages[KIND_ORBA]->Window().IsWindowVisible());
    EXPECT_FALSE(pages[KIND_ATS]->Window().IsWindowVisible());

    // Status and deletes reach the list-view kinds (and Tervalon Pro's status).
    const PipeStatusRecord status = MakePipeStatusRecord(QStringLiteral("10.0.0.7"), 5);
    const PipeAddressRecord gone = MakePipeAddressRecord(QStringLiteral("10.0.0.7"));
    console->WriteCommand(PIPE_UPDATE_STATUS, &status);
    console->WriteCommand(PIPE_DEL_ONE_DEVICE, &gone);
    console->WriteCommand(PIPE_DELETE_ALL_DEVICE);
    ASSERT_TRUE(pumpUntil([&] { return pages[KIND_HALVENDOR]->deleteAll == 1; }));
    EXPECT_EQ(pages[KIND_TERVALON_PRO]->statuses, std::vector<int>{5});
    EXPECT_TRUE(pages[KIND_SORVIK8000]->statuses.empty());
    EXPECT_EQ(pages[KIND_FENN]->deleted, std::vector<QString>{QStringLiteral("10.0.0.7")});
    EXPECT_EQ(pages[KIND_DREVAN]->deleteAll, 0);
}

TEST_F(MainDialog, ButtonsKeysAndCloseBoxNeverEndIt)
{
    start();
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    QWidget *window = dialog->GetWidget();
    ASSERT_TRUE(pumpUntil([&] { return window->isVisible(); }));
    dialogdriver::DialogDriver d(window);
    EXPECT_EQ(d.comboItems(quorlane_dialog::IDC_KIND_COMBO), (QStringList{"Orba", "ATS"}));
    EXPECT_EQ(d.comboItems(quorlane_dialog::IDC_GROUP_COMBO).size(), 20);
    EXPECT_EQ(d.text(quorlane_dialog::IDC_PARAMETER), "Parameter");
    EXPECT_FALSE(d.isVisible(quorlane_dialog::IDC_EXIT));
    EXPECT_FALSE(d.isEnabled(quorlane_dialog::IDC_DELETE)); // no Orba row selected

    // The ATS kind: a group change goes to its page and saves the file.
    d.selectCombo(quorlane_dialog::IDC_KIND_COMBO, "ATS");
    EXPECT_EQ(dialog->CurrentKind(), KIND_ATS);
    EXPECT_TRUE(pages[KIND_ATS]->Window().IsWindowVisible());
    QFile::remove(cfgPath);
    d.selectCombo(quorlane_dialog::IDC_GROUP_COMBO, "5");
    EXPECT_EQ(pages[KIND_ATS]->groups, std::vector<int>{4});
    EXPECT_TRUE(QFileInfo::exists(cfgPath));
    EXPECT_EQ(QFileInfo(cfgPath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A list view's selection count enables "-"; a group switch or the
    // console's delete-all empties the grid and disables it again.
    dialog->SendMessage(WM_SELECTION_COUNT, KIND_ATS, 2);
    EXPECT_TRUE(d.isEnabled(quorlane_dialog::IDC_DELETE));
    d.selectCombo(quorlane_dialog::IDC_GROUP_COMBO, "1");
    EXPECT_FALSE(d.isEnabled(quorlane_dialog::IDC_DELETE));
    dialog->SendMessage(WM_SELECTION_COUNT, KIND_ATS, 1);
    console->WriteCommand(PIPE_DELETE_ALL_DEVICE);
    ASSERT_TRUE(pumpUntil([&] { return pages[KIND_ATS]->deleteAll == 1; }));
    EXPECT_FALSE(d.isEnabled(quorlane_dialog::IDC_DELETE));
    dialog->SendMessage(WM_SELECTION_COUNT, KIND_ATS, 2);
    EXPECT_TRUE(d.isEnabled(quorlane_dialog::IDC_DELETE));

    // Last the first, which goes to a page: every device is in once it is,
    // and none on its way shows the window again after the close below.
    for (auto record = consoleMap().rbegin(); record != consoleMap().rend(); ++record)
        console->WriteCommand(PIPE_ADD_ONE_DEVICE, &*record);
    ASSERT_TRUE(pumpUntil([&] { return pages[KIND_ORBA]->added.size() == 1; }));
    EXPECT_EQ(pages[KIND_ATS]->added.size(), 1u);
    EXPECT_TRUE(pages[KIND_ATS]->Window().IsWindowVisible());
    d.screenshot("w20-main-dialog");

    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        QTest::keyClick(window, Qt::Key(key));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->isVisible()) << key;
    }
    // The close box hides the window and brings the file up to date with
    // every list view's rows.
    QFile::remove(cfgPath);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFileInfo::exists(cfgPath));
    for (MonitorKind kind : {KIND_ORBA, KIND_TERVALON, KIND_TERVALON_IO2400, KIND_FENN, KIND_ATS})
        EXPECT_EQ(pages[kind]->stores, 1) << kind;
    EXPECT_FALSE(pages[KIND_ATS]->Window().IsWindowVisible());
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    ASSERT_TRUE(pumpUntil([&] { return window->isVisible(); }));
}

TEST_F(MainDialog, AddDeviceListsTheMapAndHandsTheChosenOnes)
{
    start();
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    ASSERT_TRUE(pumpUntil([&] { return dialog->GetWidget()->isVisible(); }));
    dialogdriver::DialogDriver main(dialog->GetWidget());
    main.click(quorlane_dialog::IDC_ADD_DEVICE);
    CDlgAddDevice *add = dialog->AddDeviceDialog();
    ASSERT_TRUE(pumpUntil([&] { return add->GetWidget()->isVisible(); }));
    // Activation asks the console; every known type gets a row. (No window
    // manager here: the activation is the one it would send.)
    add->List()->DeleteAllRows();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(add->GetWidget(), &activate);
    ASSERT_TRUE(pumpUntil([&] { return add->List()->GetItemCount() == 4; }));
    EXPECT_GE(frame.allRequests, 2);
    dialogdriver::DialogDriver d(*add);
    EXPECT_EQ(d.text(add_device_dialog::IDC_PROMPT), "Select your device then click 'Add'");
    EXPECT_FALSE(d.isEnabled(add_device_dialog::IDC_ADD));

    // "IP" sorts as numbers: 10.0.0.7 before 10.0.0.21, IPv6 last.
    add->List()->SortByColumn(1);
    EXPECT_EQ(add->List()->GetItemText(0, 1), "10.0.0.7");
    EXPECT_EQ(add->List()->GetItemText(3, 1), "fe80::20");
    EXPECT_EQ(add->List()->GetItemText(0, 2), "ATS");

    d.selectListItem(2001, 1);
    EXPECT_TRUE(d.isEnabled(add_device_dialog::IDC_ADD));
    add->List()->SetItemState(1, 0, LVIS_SELECTED);
    EXPECT_FALSE(d.isEnabled(add_device_dialog::IDC_ADD));
    d.selectListItem(2001, 0);
    d.selectListItem(2001, 2, true);
    EXPECT_TRUE(d.isEnabled(add_device_dialog::IDC_ADD));
    d.screenshot("w20-add-device");
    d.click(add_device_dialog::IDC_ADD);
    EXPECT_EQ(pages[KIND_ATS]->added, std::vector<QString>{QStringLiteral("10.0.0.7")});
    EXPECT_EQ(pages[KIND_TERVALON_PRO]->added, std::vector<QString>{QStringLiteral("10.0.0.40")});
    EXPECT_EQ(pages[KIND_TERVALON_PRO]->configSaves, 1);
    EXPECT_EQ(pages[KIND_ORBA]->saves, 1);
    EXPECT_FALSE(add->GetWidget()->isVisible());

    // Opened again, nothing is chosen: "Add" is off.
    main.click(quorlane_dialog::IDC_ADD_DEVICE);
    ASSERT_TRUE(pumpUntil([&] { return add->GetWidget()->isVisible(); }));
    QCoreApplication::sendEvent(add->GetWidget(), &activate);
    ASSERT_TRUE(pumpUntil([&] { return add->List()->GetItemCount() == 4; }));
    EXPECT_FALSE(d.isEnabled(add_device_dialog::IDC_ADD));
    // The chosen row deleted in the console takes "Add" with it.
    d.selectListItem(2001, 0);
    EXPECT_TRUE(d.isEnabled(add_device_dialog::IDC_ADD));
    const PipeAddressRecord chosen = MakePipeAddressRecord(add->List()->GetItemText(0, 1));
    frame.deleted.insert(add->List()->GetItemText(0, 1));
    console->WriteCommand(PIPE_DEL_ONE_DEVICE, &chosen);
    // The pipe's threads may wait long for a core on a loaded machine.
    ASSERT_TRUE(pumpUntil([&] { return add->List()->GetItemCount() == 3; }, std::chrono::seconds(20)));
    EXPECT_FALSE(d.isEnabled(add_device_dialog::IDC_ADD));
    d.click(add_device_dialog::IDC_CANCEL);
    EXPECT_FALSE(add->GetWidget()->isVisible());

    // The close box only hides it: "+" shows it again.
    main.click(quorlane_dialog::IDC_ADD_DEVICE);
    ASSERT_TRUE(pumpUntil([&] { return add->GetWidget()->isVisible(); }));
    add->GetWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(add->GetWidget()->isVisible());
    main.click(quorlane_dialog::IDC_ADD_DEVICE);
    EXPECT_TRUE(pumpUntil([&] { return add->GetWidget() && add->GetWidget()->isVisible(); }));
}

// A click as a person makes it: through the window system, which drops it
// on a window that a modal dialog blocks.
void clickOn(QWidget *widget)
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
    QCoreApplication::processEvents();
}

// The program runs the main dialog modally; Add Device, a window of its
// own, takes a person's clicks all the same.
TEST_F(MainDialog, AddDeviceWorksWhileTheMainDialogRunsModally)
{
    bool done = false;
    QTimer::singleShot(0, [&] {
        dialog->Pipe().RequestAllDeviceInfo();
        ASSERT_TRUE(pumpUntil([&] { return frame.allRequests == 1; }));
        console->WriteCommand(PIPE_SHOW_QUORLANE);
        ASSERT_TRUE(pumpUntil([&] { return dialog->GetWidget()->isVisible(); }));
        clickOn(dialog->GetDlgItem(quorlane_dialog::IDC_ADD_DEVICE)->GetWidget());
        CDlgAddDevice *add = dialog->AddDeviceDialog();
        ASSERT_TRUE(pumpUntil([&] { return add->GetWidget()->isVisible(); }));
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(add->GetWidget(), &activate);
        ASSERT_TRUE(pumpUntil([&] { return add->List()->GetItemCount() == 4; }));

        // Pick the ATS row and add it.
        int ats = -1;
        for (int row = 0; row < 4; ++row) {
            if (add->List()->GetItemText(row, 2) == QStringLiteral("ATS"))
                ats = row;
        }
        ASSERT_GE(ats, 0);
        dialogdriver::DialogDriver(*add).selectListItem(2001, ats);
        clickOn(add->GetDlgItem(add_device_dialog::IDC_ADD)->GetWidget());
        EXPECT_EQ(pages[KIND_ATS]->added, std::vector<QString>{QStringLiteral("10.0.0.7")});
        EXPECT_FALSE(add->GetWidget()->isVisible());

        // Cancel takes its click too.
        clickOn(dialog->GetDlgItem(quorlane_dialog::IDC_ADD_DEVICE)->GetWidget());
        ASSERT_TRUE(pumpUntil([&] { return add->GetWidget()->isVisible(); }));
        clickOn(add->GetDlgItem(IDCANCEL)->GetWidget());
        EXPECT_FALSE(add->GetWidget()->isVisible());
        done = true;
    });
    QTimer::singleShot(0, [&] {
        // Ends the modal run whatever happened above.
        QTimer::singleShot(0, [&] { dialog->EndDialog(IDOK); });
    });
    dialog->DoModal();
    EXPECT_TRUE(done);
}

TEST_F(MainDialog, CloseQuorlaneSavesTheFileByteExactly)
{
    start();
    QFile::remove(cfgPath);
    console->WriteCommand(PIPE_CLOSE_QUORLANE);
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(cfgPath); }));
    // Every list view's rows, Fenn's too, reach the document for the one save.
    for (MonitorKind kind : {KIND_ORBA, KIND_TERVALON, KIND_TERVALON_IO2400, KIND_FENN, KIND_ATS})
        EXPECT_EQ(pages[kind]->stores, 1) << kind;
    QFile file(cfgPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), cfgtest::DefaultFile());
}

TEST_F(MainDialog, ItsSizeReachesTheFileAtClose)
{
    start();
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    QWidget *window = dialog->GetWidget();
    ASSERT_TRUE(pumpUntil([&] { return window->isVisible(); }));
    window->resize(700, 500);
    QCoreApplication::processEvents();
    QFile::remove(cfgPath);
    console->WriteCommand(PIPE_CLOSE_QUORLANE);
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(cfgPath); }));
    CCfgDocument saved(&cfgtest::EnglishText);
    ASSERT_TRUE(saved.OnOpenDocument(cfgPath));
    EXPECT_EQ(saved.m_nWndWidth, 700);
    EXPECT_EQ(saved.m_nWndHeight, 500);

    // At the next start the hidden dialog takes that size at the top left.
    CQuorlaneDlg next(saved, cfgPath, {});
    ASSERT_TRUE(next.Create(IDD_QUORLANE_DIALOG));
    next.ShowWindow(framework::SW_SHOW);
    EXPECT_FALSE(next.GetWidget()->isVisible());
    EXPECT_EQ(next.GetWidget()->size(), QSize(700, 500));
    EXPECT_EQ(next.GetWidget()->pos(), next.GetWidget()->screen()->availableGeometry().topLeft());
}

// Every control above the pages lies inside the window.
void expectControlsInside(QWidget *window)
{
    for (UINT id : {quorlane_dialog::IDC_KIND_COMBO, quorlane_dialog::IDC_ADD_DEVICE, quorlane_dialog::IDC_DELETE,
                    quorlane_dialog::IDC_PARAMETER, quorlane_dialog::IDC_GROUP_FRAME, quorlane_dialog::IDC_GROUP_COMBO,
                    quorlane_dialog::IDC_CLOSE}) {
        QWidget *control = framework::findControl(window, int(id));
        ASSERT_TRUE(control) << id;
        EXPECT_TRUE(window->rect().contains(control->geometry())) << id;
    }
}

TEST_F(MainDialog, ItKeepsItsControlsAndComesBackInsideTheScreen)
{
    start();
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    QWidget *window = dialog->GetWidget();
    ASSERT_TRUE(pumpUntil([&] { return window->isVisible(); }));
    // Made as small as a person can drag it: Close and the group combo stay.
    window->resize(300, 200);
    QCoreApplication::processEvents();
    const QSize smallest = window->size();
    EXPECT_GT(smallest.width(), 300);
    EXPECT_GT(smallest.height(), 200);
    expectControlsInside(window);

    // A size saved smaller than that (by an earlier build), and one saved
    // maximised on a larger screen: the first comes back at the smallest
    // size, the second inside the screen with room for the window's frame.
    const QRect screen = window->screen()->availableGeometry();
    for (const QSize stored : {QSize(300, 200), QSize(3840, 2100)}) {
        doc.m_nWndWidth = stored.width();
        doc.m_nWndHeight = stored.height();
        CQuorlaneDlg next(doc, cfgPath, {});
        ASSERT_TRUE(next.Create(IDD_QUORLANE_DIALOG));
        next.ShowWindow(framework::SW_SHOW);
        QWidget *again = next.GetWidget();
        EXPECT_EQ(again->pos(), screen.topLeft()) << stored.width();
        if (stored.width() < 1000) {
            EXPECT_EQ(again->size(), smallest);
        } else {
            EXPECT_EQ(again->size(), screen.size() - QSize(8, 34));
        }
        expectControlsInside(again);
    }
}

// The windows that go with the dialog send nothing: with Add Device the
// active window, whose hiding takes the activation from it, the dialog ends
// at once and asks the console for nothing more.
TEST_F(MainDialog, ItEndsWithAddDeviceTheActiveWindow)
{
    start();
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    ASSERT_TRUE(pumpUntil([&] { return dialog->GetWidget()->isVisible(); }));
    dialogdriver::DialogDriver(dialog->GetWidget()).click(quorlane_dialog::IDC_ADD_DEVICE);
    QWidget *add = dialog->AddDeviceDialog()->GetWidget();
    ASSERT_TRUE(pumpUntil([&] { return add->isVisible(); }));
    add->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == add; }));
    ASSERT_TRUE(pumpUntil([&] { return frame.allRequests == 2; }));
    dialog.reset();
    harness::pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(frame.allRequests, 2);
}

// A message box open over the program when the console ends it: its loop
// must not hold the end until someone answers it.
TEST_F(MainDialog, CloseQuorlaneEndsItWithAMessageBoxOpen)
{
    // The end of an earlier test's run is not this one's.
    platform::ThreadQueue::current()->clearQuit();
    // The program's own boxes, as its application installs them.
    framework::installQtMessageBoxes();
    bool answeredByTheTest = false;
    QTimer::singleShot(0, [&] {
        dialog->Pipe().RequestAllDeviceInfo();
        if (!pumpUntil([&] { return frame.allRequests == 1; }))
            return;
        QTimer::singleShot(0, [&] { console->WriteCommand(PIPE_CLOSE_QUORLANE); });
        QTimer::singleShot(10000, dialog->GetWidget(), [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                answeredByTheTest = true;
                box->accept();
            }
        });
        framework::AfxMessageBox(QStringLiteral("Illegal input!"), MB_OK);
    });
    dialog->DoModal();
    platform::ThreadQueue::current()->clearQuit();
    platform::setMessageBoxService(nullptr);
    EXPECT_FALSE(answeredByTheTest);
    EXPECT_TRUE(QFileInfo::exists(cfgPath));
}

TEST_F(MainDialog, TheConsoleGoingEndsItAsCloseDoes)
{
    start();
    QFile::remove(cfgPath);
    console.reset();
    EXPECT_TRUE(pumpUntil([&] { return QFileInfo::exists(cfgPath); }));
}

// The kinds' real pages: "-" follows the grid's selection, also when "-"
// itself or the console takes the selected rows away.
TEST_F(MainDialog, DeleteIsOnlyOnWhileARowIsSelected)
{
    dialog = std::make_unique<CQuorlaneDlg>(doc, cfgPath);
    start();
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    QWidget *window = dialog->GetWidget();
    ASSERT_TRUE(pumpUntil([&] { return window->isVisible(); }));
    dialogdriver::DialogDriver d(window);
    d.selectCombo(quorlane_dialog::IDC_KIND_COMBO, "ATS");
    for (const char *ip : {"127.0.0.7", "127.0.0.8"}) {
        const PipeDeviceRecord ats =
            device(QStringLiteral("ATS %1").arg(QLatin1String(ip)), QLatin1String(ip), 0x21080117);
        console->WriteCommand(PIPE_ADD_ONE_DEVICE, &ats);
    }
    auto *grid = dialog->Page(KIND_ATS)->Window().GetWidget()->findChild<CListCtrlMib *>();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(pumpUntil([&] { return grid->GetItemCount() == 2; }));
    // A click on the row's address, the grid's columns in their first order.
    const auto clickRow = [&](int row) {
        QRect bounds;
        grid->GetItemRect(row, &bounds, LVIR_BOUNDS);
        const int left = bounds.left() + grid->GetColumnWidth(0) + grid->GetColumnWidth(1);
        const QPoint address(left + grid->GetColumnWidth(2) / 2, bounds.center().y());
        QWidget *viewport = grid->currentView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(grid, address));
    };
    EXPECT_FALSE(d.isEnabled(quorlane_dialog::IDC_DELETE));
    clickRow(0);
    ASSERT_TRUE(pumpUntil([&] { return d.isEnabled(quorlane_dialog::IDC_DELETE); }));

    d.click(quorlane_dialog::IDC_DELETE);
    EXPECT_EQ(grid->GetItemCount(), 1);
    EXPECT_TRUE(pumpUntil([&] { return !d.isEnabled(quorlane_dialog::IDC_DELETE); }));

    // The last row, selected, deleted in the console: the grid is empty.
    clickRow(0);
    ASSERT_TRUE(pumpUntil([&] { return d.isEnabled(quorlane_dialog::IDC_DELETE); }));
    const PipeAddressRecord gone = MakePipeAddressRecord(grid->GetItemText(0, 2));
    console->WriteCommand(PIPE_DEL_ONE_DEVICE, &gone);
    ASSERT_TRUE(pumpUntil([&] { return grid->GetItemCount() == 0; }));
    EXPECT_TRUE(pumpUntil([&] { return !d.isEnabled(quorlane_dialog::IDC_DELETE); }));
    d.screenshot("monui-delete-off");
}

// A second device monitor, started by hand while the first serves the
// console, says so rather than that the console cannot be reached.
TEST_F(MainDialog, ASecondMonitorSaysOneIsRunning)
{
    start();
    {
        CQuorlaneDlg second(doc, cfgPath, {});
        ASSERT_TRUE(second.Create(IDD_QUORLANE_DIALOG));
    }
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("A device monitor is already running and connected to Velmora."),
                           QStringLiteral("Quorlane will be closed !")}));
}

// The window's area that its scroll bars, where it has any, leave in view.
QRect viewportOf(QWidget *window)
{
    QRect view = window->rect();
    for (QScrollBar *bar : window->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible())
            continue;
        if (bar->orientation() == Qt::Vertical)
            view.setRight(bar->x() - 1);
        else
            view.setBottom(bar->y() - 1);
    }
    return view;
}

constexpr QSize kSmallScreen(1024, 768);

// On a screen narrower than the dialog's template, a person tabs through
// the controls into the shown page and back, also after closing a box that
// tells of a save that failed: the controls above the pages stay where they
// are, in view.
TEST_F(MainDialog, OnA1024By768ScreenTabLeavesTheControlsAboveThePagesInView)
{
    if (QGuiApplication::primaryScreen()->size() != kSmallScreen) {
        ASSERT_FALSE(qEnvironmentVariableIsSet(harness::kOnScreenOfSize)) << "the offscreen screen did not take its size";
        const harness::CommandResult run = harness::runTestOnScreen(
            "MainDialog.OnA1024By768ScreenTabLeavesTheControlsAboveThePagesInView", kSmallScreen.width(),
            kSmallScreen.height());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("[  PASSED  ] 1 test."), std::string::npos) << run.out;
        return;
    }
    // The program's own boxes, which take the focus while they are open.
    platform::setMessageBoxService(nullptr);
    framework::installQtMessageBoxes();
    dialog = std::make_unique<CQuorlaneDlg>(doc, cfgPath);
    start();
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    QWidget *window = dialog->GetWidget();
    ASSERT_TRUE(pumpUntil([&] { return window->isVisible(); }));
    const auto activate = [&] {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    };
    activate();
    using namespace quorlane_dialog;
    // Where each control is, and whether it lies whole in the viewport.
    const auto places = [&] {
        std::string found;
        for (UINT id : {IDC_KIND_COMBO, IDC_ADD_DEVICE, IDC_DELETE, IDC_PARAMETER, IDC_GROUP_FRAME}) {
            const QRect place = framework::findControl(window, int(id))->geometry();
            found += QStringLiteral("%1: %2,%3 %4x%5%6\n")
                         .arg(id)
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height())
                         .arg(viewportOf(window).contains(place) ? "" : " out of view")
                         .toStdString();
        }
        return found;
    };
    const std::string shown = places();
    ASSERT_EQ(shown.find("out of view"), std::string::npos) << shown;
    QWidget *page = dialog->Page(KIND_ORBA)->Window().GetWidget();
    const auto tabAround = [&](const char *when) {
        bool intoThePage = false;
        for (int tab = 0; tab < 12; ++tab) {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : window, Qt::Key_Tab);
            QCoreApplication::processEvents();
            intoThePage = intoThePage || page->isAncestorOf(QApplication::focusWidget());
            EXPECT_EQ(places(), shown) << when << ", Tab " << tab + 1;
        }
        EXPECT_TRUE(intoThePage) << when;
    };
    tabAround("at first");

    // A group chosen whose save fails: the box, closed, gives the window back.
    ASSERT_TRUE(QFile::remove(cfgPath));
    ASSERT_TRUE(QDir().mkdir(cfgPath));
    bool told = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told = box->text().contains(QStringLiteral("Is a directory"));
            box->accept();
        }
    });
    closer.start(10);
    dialogdriver::DialogDriver(window).selectCombo(IDC_GROUP_COMBO, "2");
    closer.stop();
    EXPECT_TRUE(told);
    activate();
    EXPECT_EQ(places(), shown);
    tabAround("after the box");
    platform::setMessageBoxService(nullptr);
}
