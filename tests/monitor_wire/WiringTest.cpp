// The device monitor as the program puts it together: its main dialog makes
// the kind pages, and their grids and Parameter buttons open the parameter
// and Set DO dialogs on the program's own document and file.
#include "PagesFixture.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/ColumnTypes.h"
#include "monitor/grid/ViewEx.h"
#include "monitor/pages/ListViewPage.h"
#include "monitor/ui/QuorlaneApp.h"
#include "monitor/ui/QuorlaneDlg.h"
#include "tests/support/DialogDriver.h"

#include <QAbstractItemView>
#include <QTest>

using namespace pagestest;
using dialogdriver::DialogDriver;
using dialogdriver::NextModal;

namespace {

// The program's application object, shared by every test; each SetUp resets its document's
// settings records and points its config path at the shared folder before building the main
// dialog.
CQuorlaneApp theApp;

// The program's page context keeps the file it was first given: one folder
// serves every test.
const QString &configFolder()
{
    // Static, so the folder lives until the program exits and the path handed to the page context
    // stays valid for every later test.
    static QTemporaryDir folder;
    // The trailing slash lets a file name be appended directly, as SetUp does with "Quorlane.cfg".
    static const QString path = folder.path() + u'/';
    return path;
}

// Starts from device() with the given name and address, then sets a fixed type value and the write
// community text on the record.
PipeDeviceRecord io2400(const QString &name, const QString &address)
{
    PipeDeviceRecord record = device(name, address, 1);
    record.ipc_dwType = 0x21020401;
    SetPipeText(record.ipc_szWriteCommunity, QStringLiteral("private"));
    return record;
}

// Clicks the middle of one cell. The x position adds up the widths of the columns shown before the
// target in display order, since ColumnOrder maps display position to logical column. For example,
// with order {0, 2, 1}, clicking column 1 starts at the row's left edge plus the widths of columns
// 0 and 2.
void clickCell(CListCtrlMib &grid, int row, int column)
{
    QRect bounds;
    grid.GetItemRect(row, &bounds, LVIR_BOUNDS);
    int left = bounds.left();
    for (int position = 0; position < grid.GetColumnCount(); ++position) {
        const int shown = grid.ColumnOrder()[size_t(position)];
        if (shown == column)
            break;
        left += grid.GetColumnWidth(shown);
    }
    const QPoint inGrid(left + grid.GetColumnWidth(column) / 2, bounds.center().y());
    // The point is worked out in grid coordinates but the click goes to the view's viewport, so it
    // is mapped into the viewport's coordinates first.
    QTest::mouseClick(grid.currentView()->viewport(), Qt::LeftButton, {},
                      grid.currentView()->viewport()->mapFrom(&grid, inGrid));
}

class Wiring : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // theApp is global, so the container records are reset here; otherwise values a dialog
        // stored in one test would show up in the next.
        theApp.m_doc.m_setEmd = {};
        theApp.m_doc.m_setSorvik8000 = {};
        theApp.m_doc.m_setTervalon2 = {};
        // Writes a fresh default file each time, so every test reloads from a known file.
        ASSERT_TRUE(theApp.m_doc.CreateDefaultConfigFile(configFolder(), QStringLiteral("Quorlane.cfg")));
        theApp.m_strCfgPath = configFolder() + QStringLiteral("Quorlane.cfg");
        // The console pipe server runs on the frame's window. Events are pumped until its pipe
        // file exists, so the main dialog is created only once the server's pipe is there.
        console = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
        ASSERT_TRUE(console->CreateThread());
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(runtime.pipePath()); }));
        main = std::make_unique<CQuorlaneDlg>(theApp.m_doc, theApp.m_strCfgPath);
        // Registered on the app before Create. TearDown clears it before the dialog is destroyed,
        // so the global never points at a freed dialog.
        theApp.m_pMainDlg = main.get();
        ASSERT_TRUE(main->Create(IDD_QUORLANE_DIALOG));
        main->GetWidget()->resize(1280, 900);
        main->ShowWindow(framework::SW_SHOW);
    }
    void TearDown() override
    {
        theApp.m_pMainDlg = nullptr;
        main.reset();
        PagesFixture::TearDown();
    }

    CListViewPage &io2400Page()
    {
        main->ShowKindPage(KIND_TERVALON_IO2400);
        // The reference dynamic_cast throws std::bad_cast if this kind's page is not a list view
        // page. ShowKindPage runs first so the page exists.
        return dynamic_cast<CListViewPage &>(*main->Page(KIND_TERVALON_IO2400));
    }
    // What the main dialog's "Parameter" button does for the shown kind.
    void parameter(MonitorKind kind) { main->Page(kind)->OnParameter(); }

    // Records the message boxes the dialogs raise for the whole test, so a test can check their
    // texts.
    dialogdriver::ScriptedMessageBoxes boxes;
    std::unique_ptr<CQuorlaneDlg> main;
};

} // namespace

TEST_F(Wiring, TheSetCellOfATervalonIo2400RowOpensSetDo)
{
    CListViewPage &page = io2400Page();
    page.AddDevice(io2400(QStringLiteral("IO Hall"), QStringLiteral("127.0.0.1")));
    page.AddDevice(io2400(QStringLiteral("IO Yard"), QStringLiteral("127.0.0.2")));
    CListCtrlMib &grid = page.View()->Grid();
    ASSERT_EQ(grid.GetItemCount(), 2);
    // Row 1 shows DO1 as "OFF" and the next DO as "ON". The Set DO dialog is expected to show
    // these as combo indexes 1 and 0.
    grid.SetItemText(1, grid.FindColumn(COL_TYPE_DO1), QStringLiteral("OFF"));
    grid.SetItemText(1, grid.FindColumn(COL_TYPE_DO1 + 1), QStringLiteral("ON"));
    const int set = grid.FindColumn(COL_TYPE_SET);
    ASSERT_GE(set, 0);
    // Scrolls the Set cell into view so the computed click point lands on it.
    grid.currentView()->scrollTo(grid.currentView()->model()->index(1, set));
    using namespace set_do_dialog;
    // The script must be registered before the click, because the click opens the dialog modally
    // and only returns after the script has closed it.
    NextModal steps([](DialogDriver &d) {
        // The address of the clicked row, not the first one, shows that the dialog is opened for
        // the row the cell belongs to.
        EXPECT_EQ(d.text(IDC_DEVICE_LINE), QStringLiteral("Device IP : 127.0.0.2"));
        EXPECT_EQ(d.comboSelection(IDC_DO1), 1);
        EXPECT_EQ(d.comboSelection(IDC_DO1 + 1), 0);
        d.screenshot(QStringLiteral("wire-set-do"));
        d.click(IDC_QUIT);
    });
    clickCell(grid, 1, set);
    EXPECT_TRUE(steps.ran());
}

TEST_F(Wiring, TervalonIo2400ParameterWritesTheLevelsIntoTheGridAndStoresTheRows)
{
    CListViewPage &page = io2400Page();
    page.AddDevice(io2400(QStringLiteral("IO Hall"), QStringLiteral("127.0.0.1")));
    page.AddDevice(io2400(QStringLiteral("IO Yard"), QStringLiteral("127.0.0.2")));
    CListCtrlMib &grid = page.View()->Grid();
    grid.Devices()[1].m_fAIUpper[0] = 12.0f;
    // Selecting row 1 makes its upper AI level of 12 the value the parameter dialog shows.
    clickCell(grid, 1, grid.FindColumn(2));
    // The document's stored rows are emptied, so a count of two afterwards can only come from Set
    // writing the grid's rows back.
    theApp.m_doc.m_arrDevices[COLSET_TERVALON_IO2400][0].clear();
    using namespace io2400_para_dialog;
    NextModal steps([](DialogDriver &d) {
        EXPECT_EQ(d.text(IDC_AI_HIGH1), QStringLiteral("12")) << "the selected row's settings";
        d.setText(IDC_TEMP_CRITICAL, QStringLiteral("45.7"));
        d.setText(IDC_TEMP_WARNING, QStringLiteral("40.1"));
        // Choosing the "below" option is what leaves m_bAboveAlarm at 0 for the column.
        d.click(IDC_TEMP_BELOW);
        d.screenshot(QStringLiteral("wire-io2400-parameter"));
        d.click(IDC_SET);
    });
    parameter(KIND_TERVALON_IO2400);
    ASSERT_TRUE(steps.ran());
    const CColumnData &temperature = grid.Columns().at(grid.FindColumn(267));
    EXPECT_EQ(temperature.m_dAboveCritical, 45.7);
    EXPECT_EQ(temperature.m_dAboveWarning, 40.1);
    EXPECT_EQ(temperature.m_bAboveAlarm, 0);
    EXPECT_EQ(theApp.m_doc.GetColumn(267, COLSET_TERVALON_IO2400)->m_dAboveCritical, 45.7);
    // The rows are back in the document, and the file has both.
    EXPECT_EQ(theApp.m_doc.m_arrDevices[COLSET_TERVALON_IO2400][0].size(), 2);
    // A separate CCfgData reads the file from disk, so this checks what was written rather than
    // the document held in memory.
    CCfgData saved {&LoadLangString2};
    ASSERT_EQ(saved.LoadFile(theApp.m_strCfgPath), CfgFileStatus::Loaded);
    EXPECT_EQ(saved.m_nDevCount[COLSET_TERVALON_IO2400][0], 2);
    EXPECT_EQ(saved.GetColumn(267, COLSET_TERVALON_IO2400)->m_dAboveCritical, 45.7);
}

TEST_F(Wiring, TheContainersParameterButtonOpensTheirKindsDialog)
{
    // Each kind's dialog has its own title and screenshot name. Sorvik 8000 closes through its own
    // cancel control rather than IDCANCEL.
    const struct
    {
        MonitorKind kind;
        const char *title;
        const char *shot;
        int cancel;
    } kinds[] = {{KIND_TERVALON2, "TervalonII Parameter", "wire-tervalon2-parameter", IDCANCEL},
                 {KIND_TERVALON_PRO, "TervalonPro Parameter", "wire-tervalonpro-emd-setting", IDCANCEL},
                 {KIND_SORVIK8000, "Sorvik 8000", "wire-sorvik8000-parameter", sorvik8000_para_dialog::IDC_CANCEL}};
    for (const auto &k : kinds) {
        main->ShowKindPage(k.kind);
        framework::CWnd &container = main->Page(k.kind)->Window();
        // The script captures k and container by reference. This is sound because it runs inside
        // parameter() during the same loop pass.
        NextModal steps([&](DialogDriver &d) {
            EXPECT_EQ(d.window()->windowTitle(), QString::fromUtf8(k.title));
            // The dialog must be parented to the page's container window, not to the main dialog.
            EXPECT_EQ(d.window()->parentWidget(), container.GetWidget()) << k.kind;
            d.screenshot(QString::fromUtf8(k.shot));
            d.click(k.cancel);
        });
        parameter(k.kind);
        EXPECT_TRUE(steps.ran()) << k.kind;
    }
}

TEST_F(Wiring, TervalonIiParameterStoresItsRecordFromTheContainer)
{
    main->ShowKindPage(KIND_TERVALON2);
    using namespace tervalon2_para_dialog;
    NextModal steps([](DialogDriver &d) {
        d.setText(IDC_EMD1_TEMP_CRITICAL, QStringLiteral("41"));
        d.click(IDC_APPLY);
    });
    parameter(KIND_TERVALON2);
    ASSERT_TRUE(steps.ran());
    // SetUp reset this record, so 41 can only have come from Apply.
    EXPECT_EQ(theApp.m_doc.m_setTervalon2.m_fTempCritical[0], 41.0f);
    CCfgData saved {&LoadLangString2};
    ASSERT_EQ(saved.LoadFile(theApp.m_strCfgPath), CfgFileStatus::Loaded);
    EXPECT_EQ(saved.m_setTervalon2.m_fTempCritical[0], 41.0f);
}
