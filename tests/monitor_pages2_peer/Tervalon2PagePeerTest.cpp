// The Tervalon II device page against an snmpd box: what it shows, in which
// colour, and how the 9 V output hands its cell to the water sensor.
#include "PageHost.h"

#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/MultiDeviceContainers.h"
#include "monitor/pages/Tervalon2Device.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace tervalon2_device;

namespace {

// Root of every OID the simulated box answers; port() and the table rows append their own columns
// to it.
const std::string kBox = ".1.3.6.1.4.1.2468.1.3.5.1";
// Colours that each expected cell's TextColor() is compared against.
constexpr COLORREF kRed = RGB(255, 0, 0), kPink = RGB(255, 153, 153), kBlack = RGB(0, 0, 0);

// Builds the OID of port `p` (1..4) in table column `column`; for example, port(3, 2) is kBox +
// ".3.2.1.3.2".
std::string port(int column, int p) { return kBox + ".3.2.1." + std::to_string(column) + "." + std::to_string(p); }

// Builds the answers one box serves: seven scalars, then five columns for each of four ports, all
// as raw integers before the page scales them.
harness::OidTable boxTable()
{
    harness::OidTable table = {
        {kBox + ".2.16.0", "integer", "1"},
        {kBox + ".3.3.0", "integer", "100"},
        {kBox + ".3.4.0", "integer", "206"},
        {kBox + ".3.5.0", "integer", "2"},
        {kBox + ".3.6.0", "integer", "3"},
        {kBox + ".3.7.0", "integer", "1"},
        {kBox + ".3.8.0", "integer", "3"},
    };
    // The arrays are read with index p - 1, so entry k belongs to port k + 1. The first test's
    // expectations show the scaling: temps "235" becomes "23.5 C", "-50" becomes "-5.0 C", and
    // hums "-1" becomes "-0.1 %".
    const char *types[] = {"3", "4", "1", "0"};
    const char *temps[] = {"235", "380", "450", "-50"};
    const char *hums[] = {"455", "700", "-1", "850"};
    const char *alarm1[] = {"3", "4", "2", "1"};
    const char *alarm2[] = {"4", "3", "7", "-1"};
    for (int p = 1; p <= 4; ++p) {
        table.push_back({port(2, p), "integer", types[p - 1]});
        table.push_back({port(3, p), "integer", temps[p - 1]});
        table.push_back({port(5, p), "integer", hums[p - 1]});
        table.push_back({port(7, p), "integer", alarm1[p - 1]});
        table.push_back({port(8, p), "integer", alarm2[p - 1]});
    }
    return table;
}

// Creates the device page lazily, so each test can start its simulated box and set thresholds in
// doc before the page reads them.
class Tervalon2PagePeer : public PageHostTest
{
protected:
    // The first call creates the page in a 380 x 230 host, shows it, and loads slot 0 of group 0.
    // Later calls return that same page.
    CDlgTervalon2Device &page()
    {
        if (!m_page) {
            m_page = std::make_unique<CDlgTervalon2Device>(context);
            EXPECT_TRUE(m_page->Create(&host(380, 230)));
            m_page->ShowWindow(framework::SW_SHOW);
            m_page->SetSlotIndex(0);
            m_page->LoadGroup(0);
        }
        return *m_page;
    }
    // Destroys the page before PageHostTest::TearDown runs, so it never outlives the fixture it
    // was created against.
    void TearDown() override
    {
        m_page.reset();
        PageHostTest::TearDown();
    }

    std::unique_ptr<CDlgTervalon2Device> m_page;
};

} // namespace

TEST_F(Tervalon2PagePeer, ShowsEveryValueWithItsUnitAndThresholdColour)
{
    harness::SimulatedDevice box("127.0.0.2", boxTable());
    // EMD-4 alarms at or below 0.0 C; VDC-1 at or below 10.0 (Critical) and 20.0 (Warning).
    doc.m_setTervalon2.m_nTempMode[3] = 1;
    // Index 3 is port 4 and index 0 is VDC-1, as the expected colours of IDC_TEMP4 ("-5.0 C", red)
    // and IDC_VDC1 ("10.0", red) show.
    doc.m_setTervalon2.m_fTempCritical[3] = 0;
    doc.m_setTervalon2.m_fTempWarning[3] = 5;
    doc.m_setTervalon2.m_nVdcMode[0] = 1;
    doc.m_setTervalon2.m_fVdcCritical[0] = 10;
    doc.m_setTervalon2.m_fVdcWarning[0] = 20;

    CDlgTervalon2Device &p = page();
    // AddDevice returns 1 for the new address. Only choosing it in the combo makes the page poll
    // it.
    ASSERT_EQ(1, p.AddDevice(record("127.0.0.2", "Sensor box")));
    dialogdriver::DialogDriver driver(p);
    driver.selectCombo(int(IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    // "Disabled" in the output cell marks the first answer. The IDC_ALARM2_4 wait then covers the
    // port cells, which read "N/A" until their answers arrive.
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTPUT)), QStringLiteral("Disabled"))) << textOf(p.Label(int(IDC_OUTPUT)));
    ASSERT_TRUE(harness::pumpUntil([&] { return p.Label(int(IDC_ALARM2_4))->GetWindowText() != u"N/A"; }));

    // Each row pairs a label with the text and colour it must settle on. For example, VDC1's raw
    // 100 shows as "10.0" in red because it equals the critical level set above, and VDC2's raw
    // 206 shows as "20.6".
    struct Expect
    {
        UINT id;
        const char *text;
        COLORREF colour;
    } expected[] = {
        {IDC_TYPE1, "EMD-HT", kBlack},   {IDC_TYPE2, "EMD-T", kBlack},     {IDC_TYPE3, "Unknown", kBlack},
        {IDC_TYPE4, "None", kBlack},     {IDC_TEMP1, "23.5 C", kBlack},    {IDC_TEMP2, "38.0 C", kPink},
        {IDC_TEMP3, "45.0 C", kRed},     {IDC_TEMP4, "-5.0 C", kRed},      {IDC_HUM1, "45.5 %", kBlack},
        {IDC_HUM2, "70.0 %", kPink},     {IDC_HUM3, "-0.1 %", kBlack},      {IDC_HUM4, "85.0 %", kRed},
        {IDC_ALARM1_1, "Active", kBlack}, {IDC_ALARM1_2, "Inactive", kBlack}, {IDC_ALARM1_3, "Disabled", kBlack},
        {IDC_ALARM1_4, "Unknown", kBlack}, {IDC_ALARM2_1, "Inactive", kBlack}, {IDC_ALARM2_2, "Active", kBlack},
        {IDC_ALARM2_3, "None", kBlack},  {IDC_ALARM2_4, "None", kBlack},   {IDC_VDC1, "10.0", kRed},
        {IDC_VDC2, "20.6", kBlack},      {IDC_DO1, "On-Close", kBlack},    {IDC_DO2, "Off-Open", kBlack},
        {IDC_OUTPUT, "Disabled", kBlack}, {IDC_VDC1_RIGHT, "N/A", kBlack}, {IDC_VDC2_RIGHT, "N/A", kBlack},
        {IDC_DO1_RIGHT, "N/A", kBlack},  {IDC_DO2_RIGHT, "N/A", kBlack},   {IDC_OUTPUT_RIGHT, "N/A", kBlack},
    };
    // Waits until all cells match at once. The result is ignored, so the loop below can report
    // every mismatching cell on its own.
    harness::pumpUntil([&] {
        return std::all_of(std::begin(expected), std::end(expected), [&](const Expect &e) {
            CLabel *label = p.Label(int(e.id));
            return label && label->GetWindowText() == QString::fromLatin1(e.text) && label->TextColor() == e.colour;
        });
    });
    for (const Expect &e : expected) {
        CLabel *label = p.Label(int(e.id));
        ASSERT_TRUE(label) << e.id;
        EXPECT_EQ(QString::fromLatin1(e.text), label->GetWindowText()) << "cell " << e.id;
        EXPECT_EQ(e.colour, label->TextColor()) << "cell " << e.id << " " << e.text;
    }
    EXPECT_EQ(QStringLiteral("Sensor box"), p.Label(int(IDC_NAME))->GetWindowText());
    // The status label stays hidden while the box answers normally.
    EXPECT_FALSE(p.Label(int(IDC_STATUS))->GetWidget()->isVisible());
    EXPECT_EQ(QStringLiteral("Port 01"), p.GetDlgItemText(int(IDC_PORT1)));
    EXPECT_EQ(QStringLiteral("Output(9V)/water"), p.GetDlgItemText(int(IDC_ROW_OUTPUT)));

    // The output was disabled: the next poll asks the water sensor instead.
    p.PollDevice();
    // After the answer that reported the output disabled, the next poll fills the output cell with
    // the water sensor's "Active".
    EXPECT_TRUE(waitForText(p.Label(int(IDC_OUTPUT)), QStringLiteral("Active"))) << textOf(p.Label(int(IDC_OUTPUT)));
    driver.screenshot(QStringLiteral("pages2-tervalon2-device"));
    // Changes the answer at .3.8.0 from 3 to 2. After the next poll, the output cell reads
    // "Disabled" again.
    box.set(kBox + ".3.8.0", "integer", "2");
    p.PollDevice();
    EXPECT_TRUE(waitForText(p.Label(int(IDC_OUTPUT)), QStringLiteral("Disabled")));
    // With .3.7.0 answering 2, the following poll shows "On-Close" in the output cell.
    box.set(kBox + ".3.7.0", "integer", "2");
    // New levels from the parameter dialog count from the next answer on.
    doc.m_setTervalon2.m_fVdcWarning[1] = 20;
    p.PollDevice();
    EXPECT_TRUE(waitForText(p.Label(int(IDC_OUTPUT)), QStringLiteral("On-Close")));
    // The warning level was set only just before this poll, yet it already colours VDC2's 20.6
    // pink.
    EXPECT_EQ(kPink, p.Label(int(IDC_VDC2))->TextColor());
}

TEST_F(Tervalon2PagePeer, AnswersOfAnotherTypeChangeNothingAndRaiseNoBox)
{
    // Starts from the normal table and gives four answers another SNMP type while keeping their
    // values.
    harness::OidTable table = boxTable();
    for (harness::OidValue &row : table) {
        if (row.oid == kBox + ".3.3.0")
            row = {row.oid, "string", "12.5"};
        if (row.oid == kBox + ".3.5.0")
            row = {row.oid, "timeticks", "2"};
        if (row.oid == kBox + ".3.6.0")
            row = {row.oid, "gauge", "3"};
        if (row.oid == port(3, 1))
            row = {row.oid, "counter", "235"};
    }
    harness::SimulatedDevice box("127.0.0.2", table);
    // VDC2's answer is removed altogether, so its cell must stay "N/A" as well.
    box.remove(kBox + ".3.4.0");
    CDlgTervalon2Device &p = page();
    // Uses SNMP version 1 in the record, unlike the default of 2 used elsewhere.
    p.AddDevice(record("127.0.0.2", "Sensor box", 1));
    dialogdriver::DialogDriver(p).selectCombo(int(IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTPUT)), QStringLiteral("Disabled")));
    // TEMP2 keeps its integer type, so its "38.0 " prefix shows that a poll was answered before
    // the checks below. Only the prefix is compared.
    harness::pumpUntil([&] { return p.Label(int(IDC_TEMP2))->GetWindowText().startsWith(u"38.0 "); });
    // Each cell whose answer came with another type, or did not come at all, keeps "N/A".
    for (UINT id : {IDC_VDC1, IDC_VDC2, IDC_DO1, IDC_DO2, IDC_TEMP1})
        EXPECT_EQ(QStringLiteral("N/A"), p.Label(int(id))->GetWindowText()) << id;
    EXPECT_EQ(QStringLiteral("38.0 "), p.Label(int(IDC_TEMP2))->GetWindowText().left(5));
}

TEST_F(Tervalon2PagePeer, TheShownBoxDisconnectingEmptiesTheCellsUntilItIsBack)
{
    harness::SimulatedDevice box("127.0.0.2", boxTable());
    CDlgTervalon2Device &p = page();
    p.AddDevice(record("127.0.0.2", "Sensor box"));
    dialogdriver::DialogDriver(p).selectCombo(int(IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_VDC2)), QStringLiteral("20.6")));
    // Starts the timer by hand so the test can see SetState(2) stop it.
    p.StartPollTimer();
    // State 2 is Disconnect: the timer stops, the value cells go back to "N/A", and the status
    // shows "Disconnect".
    p.SetState(2);
    EXPECT_FALSE(p.PollTimerRunning());
    EXPECT_EQ(QStringLiteral("N/A"), p.Label(int(IDC_VDC2))->GetWindowText());
    EXPECT_EQ(QStringLiteral("Disconnect"), p.Label(int(IDC_STATUS))->GetWindowText());
    // A second Disconnect changes nothing; leaving it starts the timer again.
    p.Label(int(IDC_VDC2))->SetText(QStringLiteral("kept"));
    p.SetState(2);
    EXPECT_EQ(QStringLiteral("kept"), p.Label(int(IDC_VDC2))->GetWindowText());
    p.SetState(0);
    EXPECT_TRUE(p.PollTimerRunning());
}

TEST_F(Tervalon2PagePeer, TheContainersFourPagesEachShowTheirOwnChoice)
{
    harness::SimulatedDevice box("127.0.0.2", boxTable());
    // A second box whose .3.4.0 answers 123, so its VDC2 reads "12.3" and cannot be mistaken for
    // the first box's "20.6".
    harness::OidTable second = boxTable();
    for (harness::OidValue &row : second) {
        if (row.oid == kBox + ".3.4.0")
            row.value = "123";
    }
    harness::SimulatedDevice other("127.0.0.3", second);
    CDlgTervalon2 container(context);
    ASSERT_TRUE(container.Create(&host(790, 540)));
    container.MoveWindow(0, 0, 1210, 860);
    container.ShowWindow(framework::SW_SHOW);
    ASSERT_EQ(4, container.PageCount());
    // Each AddDevice returns 1, and every one of the four pages then lists both addresses in the
    // order they were added.
    ASSERT_EQ(1, container.AddDevice(record("127.0.0.2", "Sensor box")));
    ASSERT_EQ(1, container.AddDevice(record("127.0.0.3", "Cold aisle")));
    auto *first = dynamic_cast<CDlgTervalon2Device *>(container.Page(0));
    auto *last = dynamic_cast<CDlgTervalon2Device *>(container.Page(3));
    ASSERT_TRUE(first && last);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ((QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}),
                  dialogdriver::DialogDriver(*container.Page(k)).comboItems(int(IDC_DEVICE_COMBO)));
    dialogdriver::DialogDriver(*first).selectCombo(int(IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    dialogdriver::DialogDriver(*last).selectCombo(int(IDC_DEVICE_COMBO), QStringLiteral("127.0.0.3"));
    // Pages 0 and 3 poll different boxes at the same time, while page 1 has nothing chosen and
    // stays "N/A".
    ASSERT_TRUE(waitForText(first->Label(int(IDC_VDC2)), QStringLiteral("20.6")));
    ASSERT_TRUE(waitForText(last->Label(int(IDC_VDC2)), QStringLiteral("12.3")));
    ASSERT_TRUE(waitForText(last->Label(int(IDC_ALARM2_4)), QStringLiteral("None")));
    EXPECT_EQ(QStringLiteral("N/A"), container.Page(1)->Label(int(IDC_VDC2))->GetWindowText());
    dialogdriver::DialogDriver(container).screenshot(QStringLiteral("pages2-tervalon2-container"));

    // "-": every page lets go of the device it shows.
    container.OnDelete();
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(container.Page(k)->ShownDevice().m_strIP.isEmpty()) << k;
        EXPECT_EQ(QStringLiteral("N/A"), container.Page(k)->Label(int(IDC_VDC2))->GetWindowText()) << k;
    }
    // The delete releases what the pages show but not every slot list: slot 1 still holds two
    // devices and slot 3 holds one, while slot 0 is left without a name.
    EXPECT_EQ(2, doc.m_grpTervalon2[0].m_slots[1].m_arrDevices.size());
    EXPECT_EQ(1, doc.m_grpTervalon2[0].m_slots[3].m_arrDevices.size());
    EXPECT_TRUE(doc.m_grpTervalon2[0].m_slots[0].m_strName.isEmpty());
}

TEST_F(Tervalon2PagePeer, AnIpv6BoxIsPolledLikeAnyOther)
{
    // The address must exist in the test's network namespace before the simulated device can
    // answer on it.
    netns().addAddress("fd00::2/128");
    harness::SimulatedDevice box("fd00::2", boxTable());
    CDlgTervalon2Device &p = page();
    p.AddDevice(record("fd00::2", "Six"));
    dialogdriver::DialogDriver(p).selectCombo(int(IDC_DEVICE_COMBO), QStringLiteral("fd00::2"));
    // Both a VDC value and a port temperature arrive over IPv6 exactly as they do over IPv4.
    EXPECT_TRUE(waitForText(p.Label(int(IDC_VDC2)), QStringLiteral("20.6")));
    EXPECT_TRUE(waitForText(p.Label(int(IDC_TEMP1)), QStringLiteral("23.5 C")));
}
