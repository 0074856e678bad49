// The ATS page polling a simulated ATS while shown, and its thresholds
// applied to the live grid.
#include "CfgGolden.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/grid/ViewEx.h"
#include "monitor/pages/ListViewPages.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TftpServer.h"
#include "tests/support/DialogDriver.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using harness::pumpUntil;

// The OID prefix of the simulated ATS; each entry below adds a column and instance suffix to it.
const std::string kAts = ".1.3.6.1.4.1.37662.1.2.2.1.1.";

// The eleven values the simulated ATS serves; 231 under 2.3.0 is the value column 303 must show as
// "231.0".
harness::OidTable atsTable()
{
    return {
        {kAts + "2.2.0", "integer", "2"},   {kAts + "2.3.0", "integer", "231"}, {kAts + "2.4.0", "integer", "600"},
        {kAts + "2.5.0", "integer", "2"},   {kAts + "2.6.0", "integer", "229"}, {kAts + "2.7.0", "integer", "599"},
        {kAts + "3.2.0", "integer", "230"}, {kAts + "3.3.0", "integer", "600"}, {kAts + "3.4.0", "integer", "4"},
        {kAts + "3.5.0", "integer", "37"},  {kAts + "5.1.0", "integer", "28"},
    };
}

// Unlike the list-page test's record, this one puts devices in "Server Room" with SNMP version 2
// and no status.
PipeDeviceRecord deviceRecord(const char *name, const char *ip, uint32_t type)
{
    PipeDeviceRecord r {};
    r.ipc_dwLen = sizeof r;
    std::strncpy(r.ipc_szGroup, "Server Room", sizeof r.ipc_szGroup);
    std::strncpy(r.ipc_szName, name, sizeof r.ipc_szName);
    std::strncpy(r.ipc_szIP, ip, sizeof r.ipc_szIP);
    std::strncpy(r.ipc_szReadCommunity, "public", sizeof r.ipc_szReadCommunity);
    r.ipc_dwType = type;
    r.ipc_dwSnmpVersion = 2;
    return r;
}

class AtsPagePeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        // When the base class skips the test, no file or widget is made for a test that will not
        // run.
        if (IsSkipped())
            return;
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        cfgPath = dir.path() + QStringLiteral("/Quorlane.cfg");
        ASSERT_TRUE(doc.CreateDefaultConfigFile(dir.path() + u'/', QStringLiteral("Quorlane.cfg")));
        context.document = &doc;
        context.configPath = cfgPath;
        host.Attach(new QWidget, true);
        host.GetWidget()->resize(1100, 420);
        host.GetWidget()->show();
    }
    void TearDown() override
    {
        // The page is destroyed before its host window.
        page.reset();
        host.DestroyWindow();
        QCoreApplication::setApplicationName(QString());
    }

    // Returns an empty text when the grid lacks the column type, so a pumpUntil condition stays
    // false instead of reading column -1.
    QString cell(int row, int type) const
    {
        const CListCtrlMib &grid = page->View()->Grid();
        const int column = grid.FindColumn(type);
        return column < 0 ? QString() : grid.GetItemText(row, column);
    }

    MonitorContext context;
    QTemporaryDir dir;
    QString cfgPath;
    CCfgDocument doc {&cfgtest::EnglishText};
    framework::CWnd host;
    std::unique_ptr<CDlgATS> page;
};

// A UPS adapter and a sensor box on the pages the operator reaches next to ATS.
class UpsPagesPeer : public AtsPagePeer
{
protected:
    template<typename Page>
    std::unique_ptr<Page> shownPage(UINT templateId)
    {
        // Creates, moves under the 120-pixel button strip and sizes the grid for the 1100 by 420
        // host; showing is left to the caller, after the devices are added.
        auto made = std::make_unique<Page>(context);
        EXPECT_TRUE(made->Create(templateId, &host));
        made->MoveWindow(0, 120, made->GetWidget()->width(), made->GetWidget()->height());
        made->OnSize(framework::SIZE_RESTORED, 1100, 420);
        return made;
    }
    // A static form of cell for any list page, not only the fixture's ATS page.
    static QString cellOf(const CListViewPage &shown, int row, int type)
    {
        const CListCtrlMib &grid = shown.View()->Grid();
        const int column = grid.FindColumn(type);
        return column < 0 ? QString() : grid.GetItemText(row, column);
    }
};

} // namespace

TEST_F(AtsPagePeer, PollsWhileShownAndTakesNewThresholds)
{
    harness::SimulatedDevice first("127.0.0.2", atsTable());
    harness::OidTable other = atsTable();
    // Only entry 1, the 2.3.0 value, differs (198), so the rows can be told apart: row 0 must show
    // "231.0" and row 1 "198.0".
    other[1].value = "198";
    harness::SimulatedDevice second("127.0.0.3", other);

    page = std::make_unique<CDlgATS>(context);
    ASSERT_TRUE(page->Create(IDD_ATS_PAGE, &host));
    page->MoveWindow(0, 120, page->GetWidget()->width(), page->GetWidget()->height());
    page->ShowWindow(framework::SW_HIDE);
    // Devices are added while the page is hidden; nothing is polled until SW_SHOW below.
    page->AddDevice(deviceRecord("ATS Feed A", "127.0.0.2", 0x21080117));
    page->AddDevice(deviceRecord("ATS Feed B", "127.0.0.3", 0x21080117));
    page->OnSize(framework::SIZE_RESTORED, 1100, 420);

    page->ShowWindow(framework::SW_SHOW);
    // pumpUntil keeps processing events until both cells read as expected; the streamed texts show
    // what was there on failure.
    ASSERT_TRUE(pumpUntil([&] { return cell(0, 303) == QStringLiteral("231.0") && cell(1, 303) == QStringLiteral("198.0"); }))
        << cell(0, 303).toStdString() << " / " << cell(1, 303).toStdString();

    using namespace ats_para_dialog;
    // Source A gets above levels 230 and 225 and below levels 200 and 205, so the 231 served is
    // over the above-critical level.
    dialogdriver::NextModal dialog([](dialogdriver::DialogDriver &d) {
        d.click(IDC_ABOVE_1);
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("230"));
        d.setText(IDC_ABOVE_WARNING_1, QStringLiteral("225"));
        d.click(IDC_BELOW_1);
        d.setText(IDC_BELOW_CRITICAL_1, QStringLiteral("200"));
        d.setText(IDC_BELOW_WARNING_1, QStringLiteral("205"));
        d.screenshot(QStringLiteral("thresh-ats-parameter-applied"));
        d.click(IDC_APPLY);
    });
    page->OnParameter();
    ASSERT_TRUE(dialog.ran());
    const CListCtrlMib &grid = page->View()->Grid();
    const CColumnData &sourceA = grid.Columns().at(grid.FindColumn(303));
    EXPECT_EQ(sourceA.m_bAboveAlarm, 1);
    EXPECT_DOUBLE_EQ(sourceA.m_dAboveCritical, 230.0);
    EXPECT_EQ(sourceA.m_bBelowAlarm, 1);
    EXPECT_DOUBLE_EQ(sourceA.m_dBelowCritical, 200.0);
    // The next poll still fills the cells.
    ASSERT_TRUE(pumpUntil([&] { return cell(0, 303) == QStringLiteral("231.0"); }));
    QCoreApplication::processEvents();
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("thresh-ats-page-live"));

    // Hidden, the page stops asking.
    page->ShowWindow(framework::SW_HIDE);
    // grid refers into the page's view, so it shows polling stopped after the hide.
    EXPECT_FALSE(grid.IsPolling());
}

TEST_F(UpsPagesPeer, OrbaAndTervalonPagesShowTheirDevicesValues)
{
    const std::string ups = ".1.3.6.1.4.1.37662.1.2.1.1.";
    // The 2305 on the first OID appears as "230.5" in column 31, a tenth of the integer served.
    harness::SimulatedDevice orbaUnit("127.0.0.4",
                                      {{ups + "3.3.1.3.1", "integer", "2305"},
                                       {ups + "4.4.1.2.1", "integer", "2298"},
                                       {".1.3.6.1.2.1.33.1.4.4.1.5", "integer", "42"},
                                       {".1.3.6.1.2.1.33.1.2.4", "integer", "35"},
                                       {".1.3.6.1.2.1.33.1.2.7", "integer", "31"},
                                       {".1.3.6.1.2.1.33.1.3.3.1.2", "integer", "600"}});
    const std::string sensor = ".1.3.6.1.4.1.2468.1.3.1.1.3.2.1.";
    harness::SimulatedDevice sensorBox("127.0.0.5", {{sensor + "3.1", "integer", "265"},
                                                     {sensor + "3.2", "integer", "471"},
                                                     {sensor + "5.1", "integer", "402"},
                                                     {sensor + "5.2", "integer", "877"},
                                                     {sensor + "7.1", "integer", "0"},
                                                     {sensor + "8.1", "integer", "1"},
                                                     {sensor + "7.2", "integer", "0"},
                                                     {sensor + "8.2", "integer", "0"}});

    auto orba = shownPage<COrbaDialog>(IDD_ORBA_PAGE);
    orba->AddDevice(deviceRecord("UPS Hall 1", "127.0.0.4", 0x20020001));
    orba->ShowWindow(framework::SW_SHOW);
    ASSERT_TRUE(pumpUntil([&] { return cellOf(*orba, 0, 31) == QStringLiteral("230.5"); }))
        << cellOf(*orba, 0, 31).toStdString();
    // Battery capacity 35 under the default below-critical 40 would need the
    // low alarm on: switch it on through the dialog.
    using namespace orba_para_dialog;
    dialogdriver::NextModal dialog([](dialogdriver::DialogDriver &d) {
        // Below 4 switches on the low alarm for column 40.
        d.click(IDC_BELOW_4);
        d.click(IDC_APPLY);
    });
    orba->OnParameter();
    ASSERT_TRUE(dialog.ran());
    const CListCtrlMib &grid = orba->View()->Grid();
    EXPECT_EQ(grid.Columns().at(grid.FindColumn(40)).m_bBelowAlarm, 1);
    // Waits for column 40 to be filled and for column 42 to read "60.0", a tenth of the 600
    // served.
    ASSERT_TRUE(pumpUntil([&] { return !cellOf(*orba, 0, 40).isEmpty() && cellOf(*orba, 0, 42) == QStringLiteral("60.0"); }));
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("thresh-orba-page-live"));
    orba->ShowWindow(framework::SW_HIDE);

    auto tervalon = shownPage<CTervalonDialog>(IDD_TERVALON_PAGE);
    tervalon->AddDevice(deviceRecord("Sensors Rack 4", "127.0.0.5", 0x20020101));
    tervalon->ShowWindow(framework::SW_SHOW);
    // The 471 served under 3.2 must read "47.1" in column 52, again a tenth.
    ASSERT_TRUE(pumpUntil([&] { return cellOf(*tervalon, 0, 52) == QStringLiteral("47.1"); }))
        << cellOf(*tervalon, 0, 52).toStdString();
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("thresh-tervalon-page-live"));
    tervalon->ShowWindow(framework::SW_HIDE);
}

TEST_F(UpsPagesPeer, FennPageShowsItsUnitsValuesAndTheIo2400PageItsRow)
{
    harness::TftpServer fennUnit("127.0.0.6");
    // The unit is a TFTP server holding the state text in a file named "fennstate"; the page
    // fetches it from there, not over SNMP.
    fennUnit.putFile("fennstate", "Voltage1=12.5,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1-");
    auto fenn = shownPage<CFennDialog>(IDD_TERVALON_PAGE);
    fenn->AddDevice(deviceRecord("Fenn Door 2", "127.0.0.6", 0x20010005));
    fenn->ShowWindow(framework::SW_SHOW);
    // "-1" is the grid's text for no value yet.
    const auto hasNumber = [](const QString &text) {
        return text != QStringLiteral("-1") && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
    };
    // On timeout the server's log shows what was requested.
    ASSERT_TRUE(pumpUntil([&] { return hasNumber(cellOf(*fenn, 0, 107)); })) << fennUnit.log();
    // 12.5 V against an Above critical level of 12.0.
    using namespace fenn_para_dialog;
    dialogdriver::NextModal dialog([](dialogdriver::DialogDriver &d) {
        // setChecked rather than click, so the box ends up ticked whatever its starting state.
        d.setChecked(IDC_ABOVE_3, true);
        d.setText(IDC_CRITICAL_3, QStringLiteral("12"));
        d.setText(IDC_WARNING_3, QStringLiteral("11"));
        d.click(IDC_APPLY);
    });
    fenn->OnParameter();
    ASSERT_TRUE(dialog.ran());
    const CListCtrlMib &grid = fenn->View()->Grid();
    const CColumnData &voltage = grid.Columns().at(grid.FindColumn(107));
    EXPECT_EQ(voltage.m_bAboveAlarm, 1);
    EXPECT_DOUBLE_EQ(voltage.m_dAboveCritical, 12.0);
    // The cell still gets a number after the levels change.
    ASSERT_TRUE(pumpUntil([&] { return hasNumber(cellOf(*fenn, 0, 107)); }));
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("thresh-fenn-page-live"));
    fenn->ShowWindow(framework::SW_HIDE);

    // The IO 2400 page shows its row; its grid's requests are the grid's to test.
    auto io2400 = shownPage<CTervalonIO2400Dialog>(IDD_TERVALON_IO2400_PAGE);
    io2400->AddDevice(deviceRecord("IO Cabinet 7", "127.0.0.7", 0x20020401));
    io2400->ShowWindow(framework::SW_SHOW);
    EXPECT_TRUE(io2400->View()->Grid().IsPolling());
    // The host is widened to 1700 before the screenshot, and OnSize fits the grid to the new
    // width.
    host.GetWidget()->resize(1700, 420);
    io2400->OnSize(framework::SIZE_RESTORED, 1700, 420);
    QCoreApplication::processEvents();
    dialogdriver::DialogDriver(host.GetWidget()).screenshot(QStringLiteral("thresh-tervalon-io2400-page"));
    io2400->ShowWindow(framework::SW_HIDE);
}
