// The list-view pages with their real views and parameter dialogs, on a
// configuration file made by a first run.
#include "CfgGolden.h"
#include "monitor/core/CfgDocument.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/grid/ViewEx.h"
#include "monitor/pages/ListViewPages.h"
#include "monitor/ui/KindPageFactory.h"
#include "platform/framework/DialogResource.h"
#include "platform/framework/DialogUnits.h"
#include "tests/support/DialogDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <QAbstractItemView>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so the byte checks below then fail on
// contains or mid instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a device record as the page's AddDevice takes it: the record is zeroed first, so each
// strncpy that copies fewer bytes than its field leaves the text terminated. The group is always
// "Root Node", the community "public" and the SNMP version 1; status defaults to 0.
PipeDeviceRecord deviceRecord(const char *name, const char *ip, uint32_t type, uint8_t status = 0)
{
    PipeDeviceRecord r {};
    r.ipc_dwLen = sizeof r;
    std::strncpy(r.ipc_szGroup, "Root Node", sizeof r.ipc_szGroup);
    std::strncpy(r.ipc_szName, name, sizeof r.ipc_szName);
    std::strncpy(r.ipc_szIP, ip, sizeof r.ipc_szIP);
    std::strncpy(r.ipc_szReadCommunity, "public", sizeof r.ipc_szReadCommunity);
    r.ipc_dwType = type;
    r.ipc_dwSnmpVersion = 1;
    r.ipc_cStatus = status;
    return r;
}

// Reduces columns to their type numbers in grid order, so a whole column set can be compared with
// one list literal.
QList<int> columnTypes(const QList<CColumnData> &columns)
{
    QList<int> types;
    for (const CColumnData &c : columns)
        types << c.m_iColType;
    return types;
}

// Each test gets its own temporary directory with a default configuration file, a document on it,
// the context the pages read, and a shown host widget that plays the main dialog.
class ListPages : public testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        cfgPath = dir.path() + QStringLiteral("/Quorlane.cfg");
        // The file must exist before any page is made, because pages and the dialogs' Apply write
        // back to cfgPath, which the tests then reread.
        ASSERT_TRUE(doc.CreateDefaultConfigFile(dir.path() + u'/', QStringLiteral("Quorlane.cfg")));
        context.document = &doc;
        context.configPath = cfgPath;
        // Device-info requests are only recorded here; nothing is sent anywhere.
        context.requestDeviceInfo = [this](const QString &address) { infoRequests << address; };
        host.Attach(new QWidget, true);
        // The host is sized and shown so that pages shown on it are really visible; a Qt child of
        // a hidden parent is not.
        host.GetWidget()->resize(1000, 800);
        host.GetWidget()->show();
    }
    void TearDown() override
    {
        // The pages are locals of each test body, so they are already destroyed when the host
        // goes.
        host.DestroyWindow();
        // Clears the name set in SetUp so the next test starts without it.
        QCoreApplication::setApplicationName(QString());
    }

    // As the main dialog makes a page: created, moved below its buttons, hidden.
    template<typename Page>
    std::unique_ptr<Page> makePage(UINT templateId)
    {
        auto page = std::make_unique<Page>(context);
        EXPECT_TRUE(page->Create(templateId, &host));
        QRect rect;
        page->GetClientRect(&rect);
        // The y offset of 120 stands for the main dialog's button strip; the grid-size checks
        // subtract this same 120 from the height.
        page->MoveWindow(0, 120, rect.width(), rect.height());
        // Pages start hidden, so a grid polls only after a later SW_SHOW, which the polling test
        // relies on.
        page->ShowWindow(framework::SW_HIDE);
        return page;
    }

    MonitorContext context;
    QTemporaryDir dir;
    QString cfgPath;
    // The document takes its texts from the English table, so captions such as "In VolR" are
    // compared in English.
    CCfgDocument doc {&cfgtest::EnglishText};
    framework::CWnd host;
    // Filled by the context's requestDeviceInfo callback set in SetUp.
    QStringList infoRequests;
};

} // namespace

TEST_F(ListPages, APageIsThreeTimesItsTemplateAndHostsItsKindsView)
{
    auto page = makePage<CDlgATS>(IDD_ATS_PAGE);
    const auto t = framework::loadDialogTemplate(int(IDD_ATS_PAGE));
    ASSERT_TRUE(t);
    // The template rectangle is turned from dialog units into pixels with the base units of the
    // page's own font; the page must be three times that size.
    const QRect units = framework::dialogToPixels(t->rect, framework::dialogBaseUnits(page->GetWidget()->font()));
    EXPECT_EQ(page->GetWidget()->size(), units.size() * 3);
    EXPECT_EQ(page->GetWidget()->pos(), QPoint(0, 120));
    ASSERT_TRUE(page->View());
    EXPECT_EQ(page->View()->Kind(), int(KIND_ATS));
    EXPECT_EQ(page->View()->GetWidget()->objectName(), QStringLiteral("ViewATS"));
    // The view reports to its page, so the view's notifications reach the page.
    EXPECT_EQ(page->View()->NotifyWindow(), page->GetSafeHwnd());
    EXPECT_EQ(page->View()->GetWidget()->size(), page->GetWidget()->size());

    // The main dialog's size moves the grid, not the page.
    page->OnSize(framework::SIZE_RESTORED, 900, 700);
    // OnSize lays out the grid, not the page: for 900 by 700 the grid starts under the view's
    // title, ends 2 pixels short of x 900 and ends at y 580, which is 700 less the 120 offset.
    const QRect grid = page->View()->Grid().geometry();
    EXPECT_EQ(grid.topLeft(), QPoint(0, CViewEx::kTitleHeight));
    EXPECT_EQ(grid.right() + 1, 900 - 2);
    EXPECT_EQ(grid.bottom() + 1, 700 - 120);
    EXPECT_EQ(page->GetWidget()->size(), units.size() * 3);
}

TEST_F(ListPages, ShowingPollsAndHidingStops)
{
    auto orba = makePage<COrbaDialog>(IDD_ORBA_PAGE);
    auto fenn = makePage<CFennDialog>(IDD_TERVALON_PAGE);
    // A page that was made but never shown does not poll.
    EXPECT_FALSE(orba->View()->Grid().IsPolling());
    orba->ShowWindow(framework::SW_SHOW);
    EXPECT_TRUE(orba->View()->Grid().IsPolling());
    // Showing one page leaves the other pages idle.
    EXPECT_FALSE(fenn->View()->Grid().IsPolling());
    orba->ShowWindow(framework::SW_HIDE);
    EXPECT_FALSE(orba->View()->Grid().IsPolling());
    fenn->ShowWindow(framework::SW_SHOW);
    EXPECT_TRUE(fenn->View()->Grid().IsPolling());
    // The main dialog hiding hides its pages with it.
    EXPECT_TRUE(fenn->GetWidget()->isVisible());
    // The page is a child widget, not a window of its own, so it follows the host's visibility.
    EXPECT_FALSE(fenn->GetWidget()->isWindow());
    EXPECT_EQ(fenn->GetWidget()->parentWidget(), host.GetWidget());
    host.ShowWindow(framework::SW_HIDE);
    EXPECT_FALSE(host.GetWidget()->isVisible());
    EXPECT_FALSE(fenn->GetWidget()->isVisible());
    // The host is hidden, not the page, yet the page's grid stops polling.
    EXPECT_FALSE(fenn->View()->Grid().IsPolling());
}

TEST_F(ListPages, RecordsReachTheViewAndFennsDeleteStoresTheGroup)
{
    auto fenn = makePage<CFennDialog>(IDD_TERVALON_PAGE);
    // Both records carry the same device type, so both rows land in the Fenn view.
    fenn->AddDevice(deviceRecord("Fenn 1", "192.0.2.10", 0x20040001));
    fenn->AddDevice(deviceRecord("Fenn 2", "192.0.2.11", 0x20040001));
    ASSERT_EQ(fenn->View()->GetItemCount(), 2);
    PipeStatusRecord status {};
    status.ipc_dwLen = sizeof status;
    std::strncpy(status.ipc_szIP, "192.0.2.11", sizeof status.ipc_szIP);
    // The status update matches its row by IP address, so it reaches the second row added, row 1.
    status.ipc_cStatus = 4;
    fenn->UpdateStatus(status);
    EXPECT_EQ(fenn->View()->Grid().ItemDataOf(1)->m_byStatus, 4);

    // OnDelete works on the selected rows, so row 0 is selected first.
    fenn->View()->Grid().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    fenn->OnDelete();
    ASSERT_EQ(fenn->View()->GetItemCount(), 1);
    EXPECT_EQ(fenn->View()->Grid().Devices().at(0).m_strIP, QStringLiteral("192.0.2.11"));
    // The document's Fenn device list in group slot 0 is updated along with the view.
    ASSERT_EQ(doc.m_arrDevices[COLSET_FENN][0].size(), 1);
    EXPECT_EQ(doc.m_arrDevices[COLSET_FENN][0].at(0).m_strIP, QStringLiteral("192.0.2.11"));
    CCfgData saved {&cfgtest::EnglishText};
    // Rereading the file from disk shows that the delete was saved, not only kept in memory.
    ASSERT_EQ(saved.LoadFile(cfgPath), CfgFileStatus::Loaded);
    EXPECT_EQ(saved.m_nDevCount[COLSET_FENN][0], 1);

    // DeleteDevice finds its row by the address alone; no selection is needed.
    PipeAddressRecord gone {};
    gone.ipc_dwLen = sizeof gone;
    std::strncpy(gone.ipc_szIP, "192.0.2.11", sizeof gone.ipc_szIP);
    fenn->DeleteDevice(gone);
    EXPECT_EQ(fenn->View()->GetItemCount(), 0);
}

// The ATS dialog's Apply, through the page and its view, into the grid and the file.
TEST_F(ListPages, AtsParameterApplyChangesTheGridsColumnsAndTheFile)
{
    auto page = makePage<CDlgATS>(IDD_ATS_PAGE);
    page->AddDevice(deviceRecord("ATS Feed 1", "192.0.2.20", 0x21080117));
    // The second device has an IPv6 address and status 4, so rows with both address kinds are in
    // the grid when the columns change.
    page->AddDevice(deviceRecord("ATS Rack B", "2001:db8::21", 0x21080117, 4));
    page->ShowWindow(framework::SW_SHOW);
    using namespace ats_para_dialog;
    // NextModal runs this lambda on the next modal dialog to open, which is the one OnParameter
    // shows.
    dialogdriver::NextModal dialog([](dialogdriver::DialogDriver &d) {
        // Unticking Enable 9 drops column 311, which is why 311 is missing from the expected list.
        d.click(IDC_ENABLE_9); // Temperature off
        d.click(IDC_ABOVE_1);
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("230.5"));
        d.click(IDC_APPLY);
    });
    page->OnParameter();
    ASSERT_TRUE(dialog.ran());

    // 14 column types remain; the file must store the same number.
    const QList<int> expectedTypes {1, 2, 30, 303, 304, 305, 306, 307, 308, 309, 310, 312, 313, 4};
    EXPECT_EQ(columnTypes(page->View()->Grid().Columns()), expectedTypes);
    EXPECT_EQ(columnTypes(doc.m_arrColSets[COLSET_ATS]), expectedTypes);
    const CColumnData *sourceA = doc.GetColumn(303, COLSET_ATS);
    ASSERT_TRUE(sourceA);
    EXPECT_EQ(sourceA->m_bAboveAlarm, 1);
    EXPECT_DOUBLE_EQ(sourceA->m_dAboveCritical, 230.5);

    // The file: the ATS set's count and order, its columns, and the row.
    const QByteArray file = readFile(cfgPath);
    cfgtest::Bytes count;
    count.i32(14);
    // The ATS column count is a 32-bit value at byte offset 36 of the file.
    EXPECT_EQ(file.mid(36, 4), count.bytes());
    // The golden record carries the typed 230.5 and the above flag 1; AppendColumn encodes it the
    // way the file does, so contains checks the whole column record byte for byte.
    cfgtest::ColumnRow row303 {303, "source A voltage", 80, 198, 230.5, 1, 204, 198, 0, 2};
    cfgtest::Bytes column303;
    cfgtest::AppendColumn(column303, row303);
    EXPECT_TRUE(file.contains(column303.bytes()));
    // The start of the temperature record (type 311, 80, caption) must be gone from the file.
    cfgtest::Bytes temperature;
    temperature.i32(311).i32(80).text(QStringLiteral("temperature"));
    EXPECT_FALSE(file.contains(temperature.bytes()));
    // The name followed by the address in the file's encoding shows that the device list is saved
    // along with the columns.
    cfgtest::Bytes address;
    address.text(QStringLiteral("ATS Feed 1")).text(QStringLiteral("192.0.2.20"));
    EXPECT_TRUE(file.contains(address.bytes()));
    // As the main dialog shows it: below its buttons, the grid sized to it.
    page->OnSize(framework::SIZE_RESTORED, 1000, 800);
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("thresh-ats-page"));
}

// Ticking Alarm-3 in the Tervalon dialog makes the list create its column.
TEST_F(ListPages, TervalonParameterCreatesAndRemovesColumns)
{
    QList<CColumnData> columns = doc.m_arrColSets[COLSET_TERVALON];
    // Column 202 is removed from the document before the page is made, so the page starts without
    // it.
    columns.removeIf([](const CColumnData &c) { return c.m_iColType == 202; });
    doc.SetTervalonColumns(columns);
    auto page = makePage<CTervalonDialog>(IDD_TERVALON_PAGE);
    ASSERT_EQ(page->View()->Grid().FindColumn(202), -1);
    using namespace tervalon_para_dialog;
    dialogdriver::NextModal dialog([](dialogdriver::DialogDriver &d) {
        // The box starts unticked because the column is absent: the dialog reflects the columns
        // that exist.
        EXPECT_FALSE(d.isChecked(IDC_ALARM_3));
        d.click(IDC_ALARM_3);
        // Unticking Enable 3 must remove column 52.
        d.click(IDC_ENABLE_3); // Temperature-2 off
        d.click(IDC_APPLY);
    });
    page->OnParameter();
    ASSERT_TRUE(dialog.ran());
    const CListCtrlMib &grid = page->View()->Grid();
    ASSERT_GE(grid.FindColumn(202), 0);
    // A created column gets width 75.
    EXPECT_EQ(grid.Columns().at(grid.FindColumn(202)).m_nWidth, 75);
    EXPECT_EQ(grid.FindColumn(52), -1);
    EXPECT_FALSE(doc.GetColumn(52, COLSET_TERVALON));
    EXPECT_TRUE(doc.GetColumn(202, COLSET_TERVALON));
    CCfgData saved {&cfgtest::EnglishText};
    ASSERT_EQ(saved.LoadFile(cfgPath), CfgFileStatus::Loaded);
    // The file holds the same Tervalon columns, in the same order, as the document.
    EXPECT_EQ(columnTypes(saved.m_arrColSets[COLSET_TERVALON]), columnTypes(doc.m_arrColSets[COLSET_TERVALON]));
}

// Phase R ticked: the plain input voltage column gives way to the R one.
TEST_F(ListPages, OrbaPhaseBoxesChooseTheVoltageColumns)
{
    auto page = makePage<COrbaDialog>(IDD_ORBA_PAGE);
    using namespace orba_para_dialog;
    dialogdriver::NextModal dialog([](dialogdriver::DialogDriver &d) {
        EXPECT_FALSE(d.isChecked(IDC_INPUT_PHASE_R));
        // Ticking phases R and T brings in columns 32 and 34 in place of column 31, which is
        // missing from the expected list below.
        d.click(IDC_INPUT_PHASE_R);
        d.click(IDC_INPUT_PHASE_T);
        d.setText(IDC_BELOW_CRITICAL_1, QStringLiteral("185"));
        d.click(IDC_ENABLE_2); // output voltage off: its column goes
        d.click(IDC_APPLY);
    });
    // The main dialog's "Parameter" reaches the page as its command.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(quorlane_dialog::IDC_PARAMETER, 0), 0);
    ASSERT_TRUE(dialog.ran());
    const QList<int> types {1, 2, 30, 32, 34, 39, 40, 41, 42, 3, 4};
    EXPECT_EQ(columnTypes(page->View()->Grid().Columns()), types);
    EXPECT_EQ(columnTypes(doc.m_arrColSets[COLSET_ORBA]), types);
    const CListCtrlMib &grid = page->View()->Grid();
    const CColumnData &r = grid.Columns().at(grid.FindColumn(32));
    EXPECT_EQ(r.m_strCaption, QStringLiteral("In VolR"));
    EXPECT_EQ(r.m_nWidth, 75);
    // The one below-critical field sets 185 on both the R column and the T column.
    EXPECT_DOUBLE_EQ(r.m_dBelowCritical, 185.0);
    EXPECT_DOUBLE_EQ(grid.Columns().at(grid.FindColumn(34)).m_dBelowCritical, 185.0);
    CCfgData saved {&cfgtest::EnglishText};
    ASSERT_EQ(saved.LoadFile(cfgPath), CfgFileStatus::Loaded);
    EXPECT_EQ(columnTypes(saved.m_arrColSets[COLSET_ORBA]), types);
}

// A page shown fits its grid to the main dialog as it is then: at the first
// show, and after sizes it missed while hidden.
TEST_F(ListPages, AShownPageFitsItsGridToTheMainDialog)
{
    QWidget *main = host.GetWidget();
    // The main dialog has its size before the pages exist, so the first show must take 800 by 600
    // from it.
    main->resize(800, 600);
    auto orba = makePage<COrbaDialog>(IDD_ORBA_PAGE);
    auto ats = makePage<CDlgATS>(IDD_ATS_PAGE);
    const auto fits = [&](CListViewPage &page, int cx, int cy) {
        const QRect grid = page.View()->Grid().geometry();
        EXPECT_EQ(grid.right() + 1, cx - 2);
        EXPECT_EQ(grid.bottom() + 1, cy - 120);
    };
    orba->ShowWindow(framework::SW_SHOW);
    // Lets queued layout events run before the geometry is read.
    QCoreApplication::processEvents();
    fits(*orba, 800, 600);

    main->resize(1000, 700);
    // Only the Orba page gets this OnSize. The ATS page missed it while hidden, yet it must fit
    // 1000 by 700 once shown.
    orba->OnSize(framework::SIZE_RESTORED, 1000, 700);
    orba->ShowWindow(framework::SW_HIDE);
    ats->ShowWindow(framework::SW_SHOW);
    QCoreApplication::processEvents();
    fits(*ats, 1000, 700);
    QAbstractItemView *view = ats->View()->Grid().currentView();
    ASSERT_TRUE(view);
    // The ATS columns are wider than the 998-pixel grid, so the grid must scroll sideways.
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible()) << "the ATS columns are wider than the window";
}

TEST_F(ListPages, TheProgramMakesThePagesOfTheFiveListViewKinds)
{
    for (MonitorKind kind : {KIND_ORBA, KIND_TERVALON, KIND_TERVALON_IO2400, KIND_FENN, KIND_ATS}) {
        // CreateKindPage must return a list-view page for each of the five kinds, parented to the
        // host and carrying the kind it was asked for.
        const std::unique_ptr<KindPage> page = CreateKindPage(kind, host, context);
        ASSERT_TRUE(page) << kind;
        auto *listPage = dynamic_cast<CListViewPage *>(page.get());
        ASSERT_TRUE(listPage) << kind;
        EXPECT_EQ(listPage->Kind(), kind);
        EXPECT_EQ(listPage->View()->Kind(), int(kind));
        EXPECT_EQ(page->Window().GetWidget()->parentWidget(), host.GetWidget());
    }
}

// A level that a float cannot hold reaches the file as the double typed,
// also after the view has rewritten the column from the dialog's levels.
TEST_F(ListPages, TypedLevelsReachTheFileAsTyped)
{
    auto page = makePage<CDlgATS>(IDD_ATS_PAGE);
    using namespace ats_para_dialog;
    dialogdriver::NextModal dialog([](dialogdriver::DialogDriver &d) {
        d.click(IDC_ABOVE_1);
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("204.3"));
        d.setText(IDC_ABOVE_WARNING_1, QStringLiteral("200.1"));
        d.click(IDC_APPLY);
    });
    page->OnParameter();
    ASSERT_TRUE(dialog.ran());
    const CListCtrlMib &grid = page->View()->Grid();
    // Exact equality, not EXPECT_DOUBLE_EQ: 204.3 must arrive as the very double typed, not as a
    // value that went through a float.
    EXPECT_EQ(grid.Columns().at(grid.FindColumn(303)).m_dAboveCritical, 204.3);
    EXPECT_EQ(doc.GetColumn(303, COLSET_ATS)->m_dAboveCritical, 204.3);
    // The golden record holds warning 200.1 and critical 204.3; both must be in the file as typed.
    cfgtest::ColumnRow row303 {303, "source A voltage", 80, 200.1, 204.3, 1, 204, 198, 0, 2};
    cfgtest::Bytes column303;
    cfgtest::AppendColumn(column303, row303);
    EXPECT_TRUE(readFile(cfgPath).contains(column303.bytes()));
}
