// The Sorvik 1200 page against an snmpd master with two slaves behind it:
// discovery of the units, the master's and a slave's values in their
// colours, the outlet columns, the timers and the console's status records.
#include "SorvikHost.h"

#include "monitor/core/QuorlaneIds.h"
#include "monitor/net/SocketMessages.h"
#include "monitor/pages/PageStatus.h"
#include "monitor/pages/Sorvik1200Dialog.h"
#include "monitor/pages/SorvikColumns.h"
#include "platform/framework/ComboBox.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/SimulatedDevice.h"

#include <QFile>
#include <QFontMetrics>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>

using namespace sorvik1200_dialog;

namespace {

// Prefix of every OID in the simulated table; each row appends sub-identifiers and an index suffix
// to it.
const std::string kBase = ".1.3.6.1.4.1.2468.1.4.2.1";
// Text colours the checks compare against. The page decides which reading gets which colour; the
// test only compares.
constexpr COLORREF kRed = RGB(255, 0, 0), kPink = RGB(255, 153, 153), kBlack = RGB(0, 0, 0);
// Given to outlet row 2, so that outlet's name is wider than the column minimum and forces a
// refit.
const char *const kLongName = "STORAGE ARRAY CABINET NORTH 07";

std::string n(int v) { return std::to_string(v); }

// Builds the simulated master's OID table. It holds the scalars, two inlet groups, the master's
// twelve outlet rows and the rows of slave 3, whose OIDs end in ".3".
harness::OidTable masterTable()
{
    harness::OidTable t = {
        {kBase + ".5.1.1.1.0", "integer", "3"},   {kBase + ".5.1.1.2.0", "integer", "253"},
        {kBase + ".5.1.1.3.0", "integer", "455"}, {kBase + ".5.1.1.4.0", "integer", "2"},
        {kBase + ".5.1.1.5.0", "integer", "4"},   {kBase + ".4.1.1.1.2.1", "integer", "1"},
        {kBase + ".4.1.1.1.2.3", "integer", "1"}, {kBase + ".3.1.1.0", "integer", "2"},
    };
    // The check below expects group 1 to show 230.1, 1.23, 50.0, 65.50 and 12.34, and group 2 to
    // show 210.0 and 0.80.
    const char *group[2][5] = {{"2301", "1234", "500", "12340", "655"}, {"2100", "800", "600", "5000", "100"}};
    for (int g = 1; g <= 2; ++g) {
        for (int k = 2; k <= 6; ++k)
            t.push_back({kBase + ".3.1.3.1." + n(k) + "." + n(g), "integer", group[g - 1][k - 2]});
    }
    for (int r = 1; r <= 12; ++r) {
        // Row 2 carries the long name, so outlet B's column is the one that widens.
        t.push_back({kBase + ".3.2.2.1.2." + n(r), "string", r == 2 ? kLongName : "M" + n(r)});
        t.push_back({kBase + ".3.2.2.1.3." + n(r), "string", "Rack " + n(r)});
        // Row 5 alone gets other values, and the master check expects outlet E to show Alarm.
        t.push_back({kBase + ".3.2.3.1.3." + n(r), "integer", r == 5 ? "2500" : "600"});
        t.push_back({kBase + ".3.2.3.1.4." + n(r), "integer", "1500"});
        t.push_back({kBase + ".3.2.3.1.5." + n(r), "integer", "1200"});
        t.push_back({kBase + ".3.2.2.1.6." + n(r), "integer", r == 5 ? "25" : "100"});
    }
    // Slave 3: its inlet and its outlets on rows 2 to 13.
    const char *slave[] = {"2200", "1234", "499", "100", "70", "2000", "15", "500", "10", "7"};
    for (int k = 2; k <= 11; ++k)
        t.push_back({kBase + ".4.2.1.1.1." + n(k) + ".3", "integer", slave[k - 2]});
    // Slave rows 2 to 13 fill outlets A to L. Row 2 shows as the name S2 and row 13 as the
    // location Shelf 13. Row 3's 2500 shows as outlet B's 2.50, and the other rows' value shows as
    // -0.20.
    for (int r = 2; r <= 13; ++r) {
        t.push_back({kBase + ".4.3.1.1.1." + n(r) + ".3", "string", "S" + n(r)});
        t.push_back({kBase + ".4.3.1.2.1." + n(r) + ".3", "string", "Shelf " + n(r)});
        t.push_back({kBase + ".4.3.2.1.1." + n(r) + ".3", "integer", r == 3 ? "2500" : "-200"});
        t.push_back({kBase + ".4.3.2.2.1." + n(r) + ".3", "integer", "500"});
        t.push_back({kBase + ".4.3.2.3.1." + n(r) + ".3", "integer", "77"});
        t.push_back({kBase + ".4.3.2.5.1." + n(r) + ".3", "integer", "1"});
    }
    return t;
}

// One label's expected text and colour.
struct Expect
{
    UINT id;
    const char *text;
    COLORREF colour;
};

class Sorvik1200PagePeer : public SorvikHostTest
{
protected:
    // Builds the page once per test on a host window of the given size, sizes it to fill the
    // window and shows it. After this first call the first test already expects both the poll
    // timer and the info timer running.
    CSorvik1200Dialog &page(int width = 760, int height = 500)
    {
        if (!m_page) {
            framework::CDialog &window = host(width, height);
            m_page = std::make_unique<Sorvik1200KindPage>(context, window);
            EXPECT_TRUE(m_page->Valid());
            // As the main dialog places it: below its controls, its width.
            QWidget *widget = m_page->Page().GetWidget();
            widget->setGeometry(0, 0, window.GetWidget()->width(), window.GetWidget()->height());
            m_page->Page().ShowWindow(framework::SW_SHOW);
        }
        return m_page->Page();
    }
    // Chooses the device at `address` and waits for its three units.
    bool chooseDevice(dialogdriver::DialogDriver &driver, CSorvik1200Dialog &p, const QString &address)
    {
        driver.selectCombo(int(device_page::IDC_DEVICE_COMBO), address);
        // The unit combo fills from the device's replies; its three entries are Master, Slave01
        // and Slave03.
        return harness::pumpUntil([&] { return p.UnitCombo()->GetCount() == 3; });
    }
    // Waits up to 10 seconds for every label to read its text, ignoring whether the wait timed
    // out. It then asserts each label, so a mismatch still names the label, the text and the
    // colour.
    void check(CSorvik1200Dialog &p, std::initializer_list<Expect> expected)
    {
        // Replies arrive in the order the paced poll sends them, which a busy
        // machine stretches: wait for the last of them before comparing.
        harness::pumpUntil(
            [&] {
                for (const Expect &e : expected)
                    if (CLabel *label = p.Label(int(e.id)); !label || textOf(label) != e.text)
                        return false;
                return true;
            },
            std::chrono::seconds(10));
        for (const Expect &e : expected) {
            CLabel *label = p.Label(int(e.id));
            ASSERT_TRUE(label) << e.id;
            EXPECT_EQ(textOf(label), e.text) << e.id;
            EXPECT_EQ(label->TextColor(), e.colour) << e.id << " " << e.text;
        }
    }
    void TearDown() override
    {
        // The page is destroyed before the base teardown runs.
        m_page.reset();
        SorvikHostTest::TearDown();
    }

    // Stays null until page() is first called.
    std::unique_ptr<Sorvik1200KindPage> m_page;
};

} // namespace

TEST_F(Sorvik1200PagePeer, FindsTheSlavesAndShowsTheMastersAndASlavesValues)
{
    harness::SimulatedDevice master("127.0.0.2", masterTable());
    // Collects each command the page writes to the console, as the command word and the IP
    // address.
    std::vector<std::string> asked;
    context.writeCommand = [&](const char *word, const void *record) {
        PipeAddressRecord r;
        // Copies the record out of the raw pointer before its IP field is read.
        std::memcpy(&r, record, sizeof r);
        asked.push_back(std::string(word) + " " + r.ipc_szIP);
    };
    CSorvik1200Dialog &p = page();
    EXPECT_TRUE(p.PollTimerRunning());
    EXPECT_TRUE(p.InfoTimerRunning());
    // The first add of an address returns 1. The same address again returns 0 and adds no second
    // entry.
    ASSERT_EQ(1, p.AddDevice(record("127.0.0.2", "PDU chain 1")));
    EXPECT_EQ(0, p.AddDevice(record("127.0.0.2", "PDU chain 1")));
    dialogdriver::DialogDriver driver(p);
    ASSERT_TRUE(chooseDevice(driver, p, QStringLiteral("127.0.0.2")));
    EXPECT_EQ(p.UnitCombo()->GetLBText(0), "Master");
    EXPECT_EQ(p.UnitCombo()->GetLBText(1), "Slave01");
    EXPECT_EQ(p.UnitCombo()->GetLBText(2), "Slave03");
    // The units are listed but none is selected.
    EXPECT_EQ(p.UnitCombo()->GetCurSel(), -1);
    // The inlet group count arrives from the device before any unit is chosen.
    ASSERT_TRUE(harness::pumpUntil([&] { return p.Readings().inletGroups == 2; }));
    // No unit chosen yet: nothing is polled.
    harness::pumpFor(std::chrono::milliseconds(300));
    // After 300 ms with no unit chosen, the group voltage still reads N/A.
    EXPECT_EQ(textOf(p.Label(int(IDC_G1_VOLTAGE))), "N/A");
    ASSERT_TRUE(harness::pumpUntil([&] { return !asked.empty(); }));
    // The first command sent for the device is its info request.
    EXPECT_EQ(asked.front(), "GET_DEVICE_INFO 127.0.0.2");

    driver.selectCombo(int(IDC_UNIT_COMBO), QStringLiteral("Master"));
    // Waits for the last outlet's alarm and location before comparing the whole page.
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET_L_ALARM)), QStringLiteral("None")));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET_L_LOCATION)), QStringLiteral("Rack 12")));
    check(p, {
                 {IDC_TEMPERATURE, "25.3 C", kRed},   {IDC_HUMIDITY, "45.5%", kPink},
                 {IDC_ALARM1, "Disabled", kPink},     {IDC_ALARM2, "Normal", kBlack},
                 {IDC_G1_VOLTAGE, "230.1", kRed},     {IDC_VOLTAGE_A_F, "230.1", kRed},
                 {IDC_G1_CURRENT, "1.23", kBlack},    {IDC_G1_FREQUENCY, "50.0", kPink},
                 {IDC_G1_POWER, "65.50", kRed},       {IDC_G1_KWH, "12.34", kBlack},
                 {IDC_G2_VOLTAGE, "210.0", kPink},    {IDC_VOLTAGE_G_L, "210.0", kPink},
                 {IDC_G2_CURRENT, "0.80", kBlack},    {IDC_G2_SINCE, "N/A", kBlack},
                 {IDC_OUTLET_A_NAME, "M1", kBlack},   {IDC_OUTLET_B_NAME, kLongName, kBlack},
                 {IDC_OUTLET_A_CURRENT, "0.60", kBlack}, {IDC_OUTLET_A_KWH, "1.50", kBlack},
                 {IDC_OUTLET_A_POWER, "120.0", kRed},
                 // 100 × 120.0 / (230.1 × 0.60)
                 {IDC_OUTLET_A_POWER_FACTOR, "86.9", kPink},
                 {IDC_OUTLET_G_POWER_FACTOR, "95.2", kRed},
                 {IDC_OUTLET_E_ALARM, "Alarm", kRed}, {IDC_OUTLET_A_ALARM, "None", kBlack},
                 {IDC_OUTLET_A_SINCE, "N/A", kBlack},
             });

    // Outlet B's long name widens column 1 over both blocks.
    const auto rect = [&](UINT id) { return p.Label(int(id))->GetWidget()->geometry(); };
    // Uses the same 5-pixel margin as FittedWidth, measured with the page's real font.
    const int wanted = QFontMetrics(p.GetWidget()->font()).horizontalAdvance(QString::fromLatin1(kLongName)) + 5;
    // The test proves nothing unless the name really needs more than the minimum.
    ASSERT_GT(wanted, p.MinimumColumnWidth());
    EXPECT_EQ(rect(IDC_OUTLET_B_NAME).width(), wanted);
    // Outlets B and H share column 1 in the two blocks, so all their labels end where B's name
    // ends.
    for (UINT id : {IDC_OUTLET_H_NAME, IDC_OUTLET_B_LOCATION, IDC_OUTLET_H_LOCATION, IDC_OUTLET_B_ALARM,
                    IDC_OUTLET_H_CURRENT})
        EXPECT_EQ(RightEdge(rect(id)), RightEdge(rect(IDC_OUTLET_B_NAME))) << id;
    EXPECT_EQ(rect(IDC_OUTLET_C_NAME).x(), RightEdge(rect(IDC_OUTLET_B_NAME)) + p.ColumnGap());
    EXPECT_EQ(rect(IDC_OUTLET_I_POWER).x(), rect(IDC_OUTLET_C_NAME).x());
    // The headers and voltage labels of both blocks stretch to the end of column 5, outlet F's.
    for (UINT id : {IDC_OUTLET_A_F_HEADER, IDC_OUTLET_G_L_HEADER, IDC_VOLTAGE_A_F, IDC_VOLTAGE_G_L})
        EXPECT_EQ(RightEdge(rect(id)), RightEdge(rect(IDC_OUTLET_F_NAME))) << id;
    screenshot(QStringLiteral("sorvik-1200-master"));

    driver.selectCombo(int(IDC_UNIT_COMBO), QStringLiteral("Slave03"));
    // Choosing Slave03 makes unit 3 the one polled.
    EXPECT_EQ(p.Readings().selectedUnit, 3);
    // Outlet L's location and kWh are awaited before the slave check compares.
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET_L_LOCATION)), QStringLiteral("Shelf 13")));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET_L_KWH)), QStringLiteral("7.70")));
    check(p, {
                 {IDC_G1_VOLTAGE, "220.0", kRed},   {IDC_VOLTAGE_A_F, "220.0", kRed},
                 {IDC_G1_CURRENT, "123.4", kRed},   {IDC_G1_FREQUENCY, "49.9", kBlack},
                 {IDC_G2_VOLTAGE, "200.0", kPink},  {IDC_G2_KWH, "0.7", kBlack},
                 {IDC_OUTLET_A_NAME, "S2", kBlack}, {IDC_OUTLET_B_CURRENT, "2.50", kBlack},
                 // 0xFF 0x38: -200 mA.
                 {IDC_OUTLET_C_CURRENT, "-0.20", kBlack}, {IDC_OUTLET_L_POWER, "50.0", kPink},
                 {IDC_OUTLET_L_KWH, "7.70", kBlack}, {IDC_OUTLET_A_ALARM, "N/A", kBlack},
                 {IDC_TEMPERATURE, "25.3 C", kRed},
             });
    // The chosen unit is saved in the document's first group slot.
    EXPECT_EQ(doc.m_grpSorvik1200[0].m_slots[0].m_arrDevices.first().m_strUnit, "Slave03");
    screenshot(QStringLiteral("sorvik-1200-slave"));

    // The group brings back the device and its unit, chosen.
    p.SelectGroup(0);
    // SelectGroup(0) restores the device and unit from that slot.
    EXPECT_EQ(p.UnitCombo()->GetWindowText(), "Slave03");
    EXPECT_EQ(p.DeviceCombo()->GetWindowText(), "127.0.0.2");
    EXPECT_EQ(p.State(), 0);
    EXPECT_EQ(textOf(p.Label(int(device_page::IDC_NAME))), "PDU chain 1");
    // "-" forgets the device and saves the document.
    p.OnDelete();
    // After the delete, the page has no state, the group slot and both combos are empty, and the
    // config file exists.
    EXPECT_EQ(p.State(), PAGE_STATE_NONE);
    EXPECT_TRUE(p.ShownDevice().m_strIP.isEmpty());
    EXPECT_TRUE(doc.m_grpSorvik1200[0].m_slots[0].m_arrDevices.isEmpty());
    EXPECT_EQ(p.DeviceCombo()->GetCount(), 0);
    EXPECT_EQ(p.UnitCombo()->GetCount(), 0);
    EXPECT_TRUE(QFile::exists(context.configPath));
}

TEST_F(Sorvik1200PagePeer, FollowsTheConsolesStatusAndDeleteAll)
{
    harness::SimulatedDevice master("127.0.0.2", masterTable());
    CSorvik1200Dialog &p = page();
    p.AddDevice(record("127.0.0.2", "PDU chain 1"));
    dialogdriver::DialogDriver driver(p);
    ASSERT_TRUE(chooseDevice(driver, p, QStringLiteral("127.0.0.2")));
    driver.selectCombo(int(IDC_UNIT_COMBO), QStringLiteral("Master"));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_G1_VOLTAGE)), QStringLiteral("230.1")));

    // Builds a status record as the console would echo it, with a new name so the name label can
    // be seen to follow.
    PipeDeviceRecord echo = record("127.0.0.2", "PDU chain 1 renamed");
    echo.ipc_cStatus = 2;
    // Status 2 stops the poll timer and blanks the readings.
    p.EchoDevice(&echo);
    EXPECT_FALSE(p.PollTimerRunning());
    check(p, {{IDC_STATUS, "Disconnect", RGB(0, 0, 160)}, {IDC_G1_VOLTAGE, "N/A", kBlack}});
    echo.ipc_cStatus = 0;
    p.EchoDevice(&echo);
    // Back from Disconnect: the usual period.
    EXPECT_EQ(p.PollPeriod(), SORVIK1200_POLL_MS);
    check(p, {{IDC_STATUS, "Normal", RGB(0, 128, 0)}});
    // The echoed name replaces the one given when the device was added.
    EXPECT_EQ(textOf(p.Label(int(device_page::IDC_NAME))), "PDU chain 1 renamed");
    echo.ipc_cStatus = 4;
    // Status 4 shows as Warning in orange.
    p.EchoDevice(&echo);
    check(p, {{IDC_STATUS, "Warning", RGB(255, 128, 0)}});

    // DELETE_ALL_DEVICE: the combos empty and nothing is polled any more.
    p.DeleteAll();
    EXPECT_EQ(p.DeviceCombo()->GetCount(), 0);
    EXPECT_EQ(p.UnitCombo()->GetCount(), 0);
    EXPECT_TRUE(p.ShownDevice().m_strIP.isEmpty());
    // Forces a poll after DeleteAll. After its posted events and 300 ms, the group voltage still
    // reads N/A because no device is left.
    p.PollDevice();
    harness::pumpPosted();
    harness::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(textOf(p.Label(int(IDC_G1_VOLTAGE))), "N/A");

    // Hidden, the page runs no timer.
    p.ShowWindow(framework::SW_HIDE);
    EXPECT_FALSE(p.PollTimerRunning());
    EXPECT_FALSE(p.InfoTimerRunning());
}

TEST_F(Sorvik1200PagePeer, RefusesRepliesOfAnotherDeviceAndOfTheWrongShape)
{
    harness::SimulatedDevice master("127.0.0.2", masterTable());
    CSorvik1200Dialog &p = page();
    p.AddDevice(record("127.0.0.2", "PDU chain 1"));
    p.AddDevice(record("127.0.0.3", "PDU chain 2"));
    dialogdriver::DialogDriver driver(p);
    ASSERT_TRUE(chooseDevice(driver, p, QStringLiteral("127.0.0.2")));
    driver.selectCombo(int(IDC_UNIT_COMBO), QStringLiteral("Master"));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET_L_ALARM)), QStringLiteral("None")));
    // The labels compared below, whatever order the paced poll's replies took.
    ASSERT_TRUE(waitForText(p.Label(int(IDC_G1_VOLTAGE)), QStringLiteral("230.1")));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET_A_NAME)), QStringLiteral("M1")));
    // Stop the device's own answers, so only the replies below arrive.
    p.StopTimers();
    harness::pumpFor(std::chrono::milliseconds(200));

    // M2 group 1 and O2 row 1, written out from the dotted OIDs.
    const QByteArray voltage = QByteArray::fromHex("06010401932401040201030103010201");
    const QByteArray name = QByteArray::fromHex("06010401932401040201030202010201");
    // Delivers one reply straight to the page's handler. The checks right after each send expect
    // it to be handled already.
    const auto send = [&](const CInfoSnmp &info) { p.SendMessage(WM_SNMP_REPLY, WPARAM(&info), 0); };
    // Sends the right OID and shape but from the other device, so the reply must be ignored.
    send(reply("127.0.0.3", voltage, SNMP_TAG_INTEGER, QByteArray::fromHex("0100")));
    const struct
    {
        uint8_t tag;
        QByteArray value;
    } refused[] = {
        {SNMP_TAG_NULL, {}},          {SNMP_TAG_INTEGER, QByteArray::fromHex("0000000100")},
        {SNMP_TAG_COUNTER32, QByteArray::fromHex("0100")}, {0x81, {}}, // noSuchInstance
        {SNMP_TAG_OCTET_STRING, QByteArray("25")},
    };
    for (const auto &r : refused)
        send(reply("127.0.0.2", voltage, r.tag, r.value));
    EXPECT_EQ(textOf(p.Label(int(IDC_G1_VOLTAGE))), "230.1");
    // Both name replies have the wrong shape: a 32-character string and an integer.
    send(reply("127.0.0.2", name, SNMP_TAG_OCTET_STRING, QByteArray(32, 'n')));
    send(reply("127.0.0.2", name, SNMP_TAG_INTEGER, QByteArray::fromHex("01")));
    EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET_A_NAME))), "M1");
    // A signed reading: 0xFF 0x38 is -20.0 V.
    send(reply("127.0.0.2", voltage, SNMP_TAG_INTEGER, QByteArray::fromHex("ff38")));
    // This well-formed reply is accepted, which shows that the replies above were refused for
    // their shape, not ignored wholesale.
    EXPECT_EQ(textOf(p.Label(int(IDC_G1_VOLTAGE))), "-20.0");
}

// A device busy when the poll comes answers its whole poll at once, late:
// every answer still counts, the first outlet's as much as the last.
TEST_F(Sorvik1200PagePeer, ADeviceThatAnswersAPollLateFillsEveryLabel)
{
    harness::SimulatedDevice master("127.0.0.2", masterTable());
    CSorvik1200Dialog &p = page();
    p.AddDevice(record("127.0.0.2", "PDU chain 1"));
    dialogdriver::DialogDriver driver(p);
    ASSERT_TRUE(chooseDevice(driver, p, QStringLiteral("127.0.0.2")));
    // The master is paused before the unit is chosen, so the whole poll goes out with no answer
    // yet.
    master.pause();
    driver.selectCombo(int(IDC_UNIT_COMBO), QStringLiteral("Master"));
    // Waits until the page has sent every request of the poll.
    ASSERT_TRUE(harness::pumpUntil([&] { return !p.PollSending(); }));
    // This poll's answers only.
    p.StopTimers();
    // All the held answers now arrive together.
    master.resume();
    EXPECT_TRUE(waitForText(p.Label(int(IDC_OUTLET_L_ALARM)), QStringLiteral("None")));
    EXPECT_EQ(textOf(p.Label(int(IDC_TEMPERATURE))), "25.3 C");
    EXPECT_EQ(textOf(p.Label(int(IDC_G1_VOLTAGE))), "230.1");
    EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET_A_NAME))), "M1");
}

TEST_F(Sorvik1200PagePeer, ScrollsItsContentWithTheBars)
{
    // A 400 × 250 page is smaller than the laid-out content, so the bars have a range.
    CSorvik1200Dialog &p = page(400, 250);
    QWidget *a = p.Label(int(IDC_OUTLET_A_NAME))->GetWidget();
    const QPoint laidOut = a->pos();
    ASSERT_GT(p.Horizontal().maximum, 0);
    p.OnHScroll(SCROLL_LINE_ON, 0);
    // A line step moves the content 10 pixels left.
    EXPECT_EQ(a->pos(), laidOut - QPoint(10, 0));
    p.OnHScroll(SCROLL_PAGE_ON, 0);
    // A page step moves it 50 pixels further: 10 + 50 = 60.
    EXPECT_EQ(a->pos(), laidOut - QPoint(60, 0));
    p.OnHScroll(SCROLL_PAGE_BACK, 0);
    p.OnHScroll(SCROLL_PAGE_BACK, 0);
    // The first page back gives 60 - 50 = 10. The second clamps 10 - 50 at 0, the starting place.
    EXPECT_EQ(a->pos(), laidOut);
    p.OnVScroll(SCROLL_BOTTOM, 0);
    // Scrolling to the bottom moves the content up, and scrolling to the top puts it back.
    EXPECT_LT(a->pos().y(), laidOut.y());
    p.OnVScroll(SCROLL_TOP, 0);
    EXPECT_EQ(a->pos(), laidOut);
}
