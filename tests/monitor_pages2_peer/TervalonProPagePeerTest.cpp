// The Tervalon Pro container, device page and sensor page against an snmpd
// device with EMD units: what the sensor page shows for the chosen unit, in
// which colour, and how status records and unit choices move it.
#include "PageHost.h"

#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/MultiDeviceContainers.h"
#include "monitor/pages/TervalonProDevice.h"
#include "platform/framework/ComboBox.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace emd = tervalon_pro_emd;
namespace device = tervalon_pro_device;

namespace {

// Root of the EMD OIDs; at() appends a column path and a row index to it.
const std::string kEmd = ".1.3.6.1.4.1.2468.1.3.2.1";
// kBlue is also the status colour, checked as RGB(0, 0, 160) after a Disconnect.
constexpr COLORREF kRed = RGB(255, 0, 0), kPink = RGB(255, 153, 153), kBlue = RGB(0, 0, 160),
                   kBlack = RGB(0, 0, 0);

// For example, at(".3.1.1.1.3", 9) is kEmd + ".3.1.1.1.3.9", the first temperature of unit 1.
std::string at(const char *column, int index) { return kEmd + column + "." + std::to_string(index); }

// Unit 1 (indexes 9..16, 17..32, 3..4) as the table below describes it, and
// unit 0 with every port at 10.00.
harness::OidTable emdTable()
{
    harness::OidTable table = {{kEmd + ".2.16.0.1", "integer", "1"}};
    // Raw values are hundredths: "2534" shows as "25.34 C" and "-500" as "-5.00 C", while "32768"
    // shows "N/A", as the first test's expectations record.
    const char *temps[] = {"2534", "3000", "1999", "32768", "-500", "2000", "2999", "1500"};
    const char *hums[] = {"4550", "3000", "2999", "32768", "1000", "1000", "1000", "1000"};
    for (int p = 1; p <= 8; ++p) {
        table.push_back({at(".3.1.1.1.3", 8 + p), "integer", temps[p - 1]});
        table.push_back({at(".3.1.2.1.3", 8 + p), "integer", hums[p - 1]});
        // Every unit 0 port answers 1000, shown as "10.00 C". Tests that choose no unit, or
        // "Device 1", wait for this text.
        table.push_back({at(".3.1.1.1.3", p), "integer", "1000"});
        table.push_back({at(".3.1.2.1.3", p), "integer", "1000"});
    }
    for (int q = 1; q <= 16; ++q) {
        // Input 1 of port 2 is disabled; inputs 1 are active, inputs 2 not.
        table.push_back({at(".3.1.3.1.3", 16 + q), "integer", q % 2 ? "1" : "0"});
        table.push_back({at(".3.2.4.1.3", 16 + q), "integer", q == 3 ? "1" : "0"});
        table.push_back({at(".3.1.3.1.3", q), "integer", "1"});
        table.push_back({at(".3.2.4.1.3", q), "integer", "0"});
    }
    // Indexes 3 and 4 are unit 1's DO1 and DO2 ("ON" and "OFF" in the expectations). Indexes 1 and
    // 2 belong to unit 0 and are both off.
    table.push_back({at(".3.2.5.1.4", 3), "integer", "1"});
    table.push_back({at(".3.2.5.1.4", 4), "integer", "0"});
    table.push_back({at(".3.2.5.1.4", 1), "integer", "0"});
    table.push_back({at(".3.2.5.1.4", 2), "integer", "0"});
    return table;
}

// Builds the container lazily. Its pages are reached by index, and their sensor cells through
// value().
class TervalonProPagePeer : public PageHostTest
{
protected:
    // Created on first use in a 720 x 510 host, then moved, resized to 1200 x 820 and shown.
    CTervalonProDialog &container()
    {
        if (!m_container) {
            m_container = std::make_unique<CTervalonProDialog>(context);
            EXPECT_TRUE(m_container->Create(&host(720, 510)));
            m_container->MoveWindow(0, 0, 1200, 820);
            m_container->ShowWindow(framework::SW_SHOW);
        }
        return *m_container;
    }
    // Returns the container's page k as a device page. A page of another type is reported as a
    // non-fatal failure.
    CTervalonProDeviceDialog &page(int k)
    {
        auto *p = dynamic_cast<CTervalonProDeviceDialog *>(container().Page(k));
        EXPECT_TRUE(p);
        return *p;
    }
    // The value cells live on the device page's sensor page, not on the device page itself.
    CLabel *value(int k, UINT id) { return page(k).SensorPage()->ValueLabel(id); }
    void TearDown() override
    {
        m_container.reset();
        PageHostTest::TearDown();
    }

    std::unique_ptr<CTervalonProDialog> m_container;
};

// Builds a status record the way the console sends one for `address`.
PipeStatusRecord status(const char *address, uint8_t code)
{
    // The record is zero-filled first, so copying at most size - 1 characters always leaves the
    // address terminated, even when it is too long.
    PipeStatusRecord r {};
    // ipc_dwLen carries the record's own size.
    r.ipc_dwLen = sizeof r;
    std::strncpy(r.ipc_szIP, address, sizeof r.ipc_szIP - 1);
    r.ipc_cStatus = code;
    return r;
}

} // namespace

TEST_F(TervalonProPagePeer, TheChosenUnitShowsWithItsAlarmAndExpectationColours)
{
    harness::SimulatedDevice emdDevice("127.0.0.2", emdTable());
    // DO-2 is expected off.
    doc.m_setEmd.m_nDO2State = 2;
    CTervalonProDialog &c = container();
    // One AddDevice puts the address into the device combo of each of the three pages.
    ASSERT_EQ(1, c.AddDevice(record("127.0.0.2", "Server room")));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(QStringList{QStringLiteral("127.0.0.2")}, dialogdriver::DialogDriver(page(k)).comboItems(int(device::IDC_DEVICE_COMBO)));

    dialogdriver::DialogDriver driver(page(0));
    // A unit chosen before any device is kept for the slot and asks nothing.
    driver.selectCombo(int(device::IDC_UNIT_COMBO), QStringLiteral("Device 2"));
    // "Device 2" is stored as id 1 for slot 0; choosing "Device 1" later stores 0.
    EXPECT_EQ(1, doc.m_grpTervalonPro[0].m_slots[0].m_nId);
    driver.selectCombo(int(device::IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(QStringLiteral("Server room"), page(0).Label(int(device::IDC_NAME))->GetWindowText());
    // DO2 reading "OFF" is the wait's sign that unit 1's answers have arrived.
    ASSERT_TRUE(waitForText(value(0, emd::IDC_DO2), QStringLiteral("OFF"))) << textOf(value(0, emd::IDC_DO2));

    // Unit 1's expected cells. For example, temperature 3000 shows "30.00 C" in red and 1999 shows
    // "19.99 C" in blue, while input 1 of port 2 reads "Disable" in red.
    struct Expect
    {
        UINT id;
        const char *text;
        COLORREF colour;
    } expected[] = {
        {emd::IDC_TEMP1, "25.34 C", kPink},  {emd::IDC_TEMP2, "30.00 C", kRed},   {emd::IDC_TEMP3, "19.99 C", kBlue},
        {emd::IDC_TEMP4, "N/A", kBlack},     {emd::IDC_TEMP5, "-5.00 C", kBlue},  {emd::IDC_TEMP6, "20.00 C", kPink},
        {emd::IDC_TEMP7, "29.99 C", kPink},  {emd::IDC_TEMP8, "15.00 C", kBlue},  {emd::IDC_HUM1, "45.50%", kRed},
        {emd::IDC_HUM2, "30.00%", kPink},    {emd::IDC_HUM3, "29.99%", kBlue},    {emd::IDC_HUM4, "N/A", kBlack},
        {emd::IDC_ALARM1_1, "Active", kBlue}, {emd::IDC_ALARM2_1, "Inactive", kRed},
        {emd::IDC_ALARM1_2, "Disable", kRed}, {emd::IDC_ALARM2_2, "Inactive", kRed},
        {emd::IDC_ALARM1_4, "Unknown", kBlack}, {emd::IDC_ALARM2_4, "Unknown", kBlack},
        {emd::IDC_ALARM1_8, "Active", kBlue}, {emd::IDC_ALARM2_8, "Inactive", kRed},
        {emd::IDC_DO1, "ON", kBlue},         {emd::IDC_DO2, "OFF", kBlue},
    };
    // Waits for all cells together; the loop below then names each cell that fails.
    harness::pumpUntil([&] {
        return std::all_of(std::begin(expected), std::end(expected), [&](const Expect &e) {
            CLabel *label = value(0, e.id);
            return label && label->GetWindowText() == QString::fromLatin1(e.text) && label->TextColor() == e.colour;
        });
    });
    for (const Expect &e : expected) {
        CLabel *label = value(0, e.id);
        ASSERT_TRUE(label) << e.id;
        EXPECT_EQ(QString::fromLatin1(e.text), label->GetWindowText()) << "cell " << e.id;
        EXPECT_EQ(e.colour, label->TextColor()) << "cell " << e.id << " " << e.text;
    }
    // The device page's status reads "Normal" while the box answers.
    EXPECT_EQ(QStringLiteral("Normal"), page(0).Label(int(device::IDC_STATUS))->GetWindowText());
    dialogdriver::DialogDriver(c).screenshot(QStringLiteral("pages2-tervalon-pro"));

    // Another unit: its own values, none of the first unit's.
    driver.selectCombo(int(device::IDC_UNIT_COMBO), QStringLiteral("Device 1"));
    EXPECT_EQ(0, doc.m_grpTervalonPro[0].m_slots[0].m_nId);
    // Unit 0 answers 1000 on every port, so TEMP4 reads "10.00 C" where unit 1 showed "N/A".
    ASSERT_TRUE(waitForText(value(0, emd::IDC_TEMP4), QStringLiteral("10.00 C")));
    ASSERT_TRUE(waitForText(value(0, emd::IDC_DO2), QStringLiteral("OFF")));
    // Waits on cells whose text differed under unit 1 ("30.00 C", "Disable", "ON"), so that none
    // of them still shows unit 1's values.
    harness::pumpUntil([&] {
        return value(0, emd::IDC_TEMP2)->GetWindowText() == u"10.00 C" && value(0, emd::IDC_ALARM1_2)->GetWindowText() == u"Active"
               && value(0, emd::IDC_DO1)->GetWindowText() == u"OFF";
    });
    EXPECT_EQ(QStringLiteral("10.00 C"), value(0, emd::IDC_TEMP2)->GetWindowText());
    EXPECT_EQ(QStringLiteral("Active"), value(0, emd::IDC_ALARM1_2)->GetWindowText());
    EXPECT_EQ(QStringLiteral("OFF"), value(0, emd::IDC_DO1)->GetWindowText());
}

TEST_F(TervalonProPagePeer, AnInputIsNotCalledDisabledBeforeItsModeIsRead)
{
    harness::SimulatedDevice emdDevice("127.0.0.2", emdTable());
    // The modes do not answer: the states alone must not read as "Disable".
    for (int q = 1; q <= 16; ++q)
        emdDevice.remove(at(".3.2.4.1.3", 16 + q));
    CTervalonProDialog &c = container();
    c.AddDevice(record("127.0.0.2", "Server room"));
    // Page 1 with unit "Device 2" reads the inputs whose mode answers were removed.
    dialogdriver::DialogDriver driver(page(1));
    driver.selectCombo(int(device::IDC_UNIT_COMBO), QStringLiteral("Device 2"));
    driver.selectCombo(int(device::IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(waitForText(value(1, emd::IDC_DO2), QStringLiteral("OFF")));
    harness::pumpUntil([&] { return value(1, emd::IDC_ALARM1_4)->GetWindowText() == u"Unknown"; });
    // Without a mode answer, inputs 1 and 2 show empty text in black rather than "Disable", while
    // input 4 still reads "Unknown".
    EXPECT_EQ(QString(), value(1, emd::IDC_ALARM1_1)->GetWindowText());
    EXPECT_EQ(QString(), value(1, emd::IDC_ALARM1_2)->GetWindowText());
    EXPECT_EQ(QStringLiteral("Unknown"), value(1, emd::IDC_ALARM1_4)->GetWindowText());
    EXPECT_EQ(kBlack, value(1, emd::IDC_ALARM1_1)->TextColor());
}

TEST_F(TervalonProPagePeer, StatusRecordsMoveTheStatusAndTheSensorPage)
{
    harness::SimulatedDevice emdDevice("127.0.0.2", emdTable());
    CTervalonProDialog &c = container();
    c.AddDevice(record("127.0.0.2", "Server room"));
    c.AddDevice(record("127.0.0.3", "Store"));
    CTervalonProDeviceDialog &p = page(2);
    dialogdriver::DialogDriver(p).selectCombo(int(device::IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(waitForText(value(2, emd::IDC_TEMP1), QStringLiteral("10.00 C")));
    // The sensor page's timer runs once its device answers. The status records below stop it and
    // start it again.
    ASSERT_TRUE(p.SensorPage()->PollTimerRunning());

    // Another address changes nothing.
    PipeStatusRecord other = status("127.0.0.3", 5);
    c.UpdateStatus(&other);
    EXPECT_EQ(QStringLiteral("Normal"), p.Label(int(device::IDC_STATUS))->GetWindowText());
    // UPDATE_STATUS Disconnect: shown, values gone, sensor page stopped.
    PipeStatusRecord lost = status("127.0.0.2", 2);
    c.UpdateStatus(&lost);
    EXPECT_EQ(QStringLiteral("Disconnect"), p.Label(int(device::IDC_STATUS))->GetWindowText());
    // Disconnect is drawn in RGB(0, 0, 160), the same value as kBlue.
    EXPECT_EQ(RGB(0, 0, 160), p.Label(int(device::IDC_STATUS))->TextColor());
    EXPECT_EQ(QStringLiteral("N/A"), value(2, emd::IDC_TEMP1)->GetWindowText());
    EXPECT_FALSE(p.SensorPage()->PollTimerRunning());
    // Code 4 shows "Warning" and restarts the sensor page's timer.
    PipeStatusRecord warning = status("127.0.0.2", 4);
    c.UpdateStatus(&warning);
    EXPECT_EQ(QStringLiteral("Warning"), p.Label(int(device::IDC_STATUS))->GetWindowText());
    EXPECT_TRUE(p.SensorPage()->PollTimerRunning());

    // ECHO_DEVICE_INFO Disconnect empties the values but keeps the status and the timer.
    p.PollDevice();
    ASSERT_TRUE(waitForText(value(2, emd::IDC_TEMP1), QStringLiteral("10.00 C")));
    PipeDeviceRecord echo = record("127.0.0.2", "Server room");
    echo.ipc_cStatus = 2;
    c.EchoDevice(&echo);
    EXPECT_EQ(QStringLiteral("N/A"), value(2, emd::IDC_TEMP1)->GetWindowText());
    EXPECT_EQ(QStringLiteral("Warning"), p.Label(int(device::IDC_STATUS))->GetWindowText());
    EXPECT_TRUE(p.SensorPage()->PollTimerRunning());
    // An echo with status 0 and a new name updates the name label without another poll.
    echo.ipc_cStatus = 0;
    std::strncpy(echo.ipc_szName, "Server room 2", sizeof echo.ipc_szName - 1);
    c.EchoDevice(&echo);
    EXPECT_EQ(QStringLiteral("Server room 2"), p.Label(int(device::IDC_NAME))->GetWindowText());

    // Status 9: the console no longer knows it; it leaves the slot and the combo.
    echo.ipc_cStatus = 9;
    c.EchoDevice(&echo);
    EXPECT_EQ(QStringLiteral("None"), p.Label(int(device::IDC_STATUS))->GetWindowText());
    EXPECT_EQ(QString(), p.Label(int(device::IDC_NAME))->GetWindowText());
    EXPECT_EQ(QStringList{QStringLiteral("127.0.0.3")},
              dialogdriver::DialogDriver(p).comboItems(int(device::IDC_DEVICE_COMBO)));
    EXPECT_TRUE(p.SensorPage()->Device().m_strIP.isEmpty());
}

TEST_F(TervalonProPagePeer, DeleteAndDeleteAllForgetTheShownDevice)
{
    harness::SimulatedDevice emdDevice("127.0.0.2", emdTable());
    CTervalonProDialog &c = container();
    c.AddDevice(record("127.0.0.2", "Server room"));
    dialogdriver::DialogDriver driver(page(0));
    driver.selectCombo(int(device::IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(waitForText(value(0, emd::IDC_TEMP1), QStringLiteral("10.00 C")));
    // The delete button empties slot 0 in doc and resets the page's status and values at once.
    driver.click(int(device::IDC_DELETE));
    EXPECT_EQ(QStringLiteral("None"), page(0).Label(int(device::IDC_STATUS))->GetWindowText());
    EXPECT_EQ(QStringLiteral("N/A"), value(0, emd::IDC_TEMP1)->GetWindowText());
    EXPECT_TRUE(page(0).SensorPage()->Device().m_strIP.isEmpty());
    EXPECT_TRUE(doc.m_grpTervalonPro[0].m_slots[0].m_arrDevices.isEmpty());
    EXPECT_TRUE(doc.m_grpTervalonPro[0].m_slots[0].m_strName.isEmpty());
    // The slot on disk says so too.
    CCfgDocument saved;
    // A fresh document read from context.configPath sees the emptied slot.
    ASSERT_TRUE(saved.OnOpenDocument(context.configPath));
    EXPECT_TRUE(saved.m_grpTervalonPro[0].m_slots[0].m_arrDevices.isEmpty());

    dialogdriver::DialogDriver second(page(1));
    second.selectCombo(int(device::IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(waitForText(value(1, emd::IDC_TEMP1), QStringLiteral("10.00 C")));
    // ClearAll forgets page 1's device and empties its combo, yet the sensor page's timer keeps
    // running.
    c.ClearAll();
    EXPECT_TRUE(page(1).SensorPage()->Device().m_strIP.isEmpty());
    EXPECT_EQ(QStringLiteral("N/A"), value(1, emd::IDC_TEMP1)->GetWindowText());
    EXPECT_TRUE(second.comboItems(int(device::IDC_DEVICE_COMBO)).isEmpty());
    EXPECT_TRUE(page(1).SensorPage()->PollTimerRunning());
}

TEST_F(TervalonProPagePeer, ALoadedGroupPollsTheSlotsDeviceAndUnitAtOnce)
{
    harness::SimulatedDevice emdDevice("127.0.0.2", emdTable());
    // Group 3 is filled in doc before the container exists, so what the test sees comes from
    // loading the group rather than from combo choices.
    CGroupDeviceData &slot = doc.m_grpTervalonPro[3].m_slots[0];
    CIPC_DEVICE d;
    d.m_strIP = QStringLiteral("127.0.0.2");
    d.m_strName = QStringLiteral("Server room");
    d.m_strReadCommunity = QStringLiteral("public");
    d.m_nSnmpVersionIpc = 1;
    slot.m_arrDevices.append(d);
    slot.m_strName = d.m_strIP;
    // An m_nId of 1 is the unit shown as "Device 2".
    slot.m_nId = 1;
    // Slot 1 gets the same device, but its m_nId stays as constructed, which leaves its unit
    // unchosen.
    CIPC_DEVICE never = d;
    doc.m_grpTervalonPro[3].m_slots[1].m_arrDevices.append(never);
    doc.m_grpTervalonPro[3].m_slots[1].m_strName = d.m_strIP;
    CTervalonProDialog &c = container();
    // SelectGroup records group 3 as the current Tervalon Pro group and polls slot 0's device and
    // unit with no choice made in the UI.
    c.SelectGroup(3);
    EXPECT_EQ(3, doc.m_nCurGroup[KIND_TERVALON_PRO]);
    EXPECT_EQ(QStringLiteral("Device 2"), dialogdriver::DialogDriver(page(0)).text(int(device::IDC_UNIT_COMBO)));
    // 25.34 C is unit 1's first temperature, which shows that the stored unit was used.
    EXPECT_TRUE(waitForText(value(0, emd::IDC_TEMP1), QStringLiteral("25.34 C")));
    EXPECT_EQ(QStringLiteral("Normal"), page(0).Label(int(device::IDC_STATUS))->GetWindowText());
    // A slot whose unit was never chosen shows its device but waits.
    EXPECT_EQ(QStringLiteral("None"), page(1).Label(int(device::IDC_STATUS))->GetWindowText());
    EXPECT_EQ(QStringLiteral("N/A"), value(1, emd::IDC_TEMP1)->GetWindowText());
}

TEST_F(TervalonProPagePeer, AHiddenContainerAsksNothing)
{
    harness::SimulatedDevice emdDevice("127.0.0.2", emdTable());
    CGroupDeviceData &slot = doc.m_grpTervalonPro[0].m_slots[0];
    CIPC_DEVICE d;
    d.m_strIP = QStringLiteral("127.0.0.2");
    d.m_strReadCommunity = QStringLiteral("public");
    d.m_nSnmpVersionIpc = 2;
    slot.m_arrDevices.append(d);
    slot.m_strName = d.m_strIP;
    slot.m_nId = 0;
    CTervalonProDialog hidden(context);
    ASSERT_TRUE(hidden.Create(&host(720, 510)));
    hidden.ShowWindow(framework::SW_HIDE);
    auto *p = dynamic_cast<CTervalonProDeviceDialog *>(hidden.Page(0));
    ASSERT_TRUE(p);
    // Even hidden, the loaded slot sets the device page's status to "Normal" during Create.
    EXPECT_EQ(QStringLiteral("Normal"), p->Label(int(device::IDC_STATUS))->GetWindowText());
    // Hidden, it polls nothing: what its making posted is handled, then a while passes.
    harness::pumpPosted();
    harness::pumpFor(std::chrono::milliseconds(600));
    EXPECT_EQ(QStringLiteral("N/A"), p->SensorPage()->ValueLabel(emd::IDC_TEMP1)->GetWindowText());
    EXPECT_FALSE(p->SensorPage()->PollTimerRunning());
    // ClearAll on a hidden container does not start the timer.
    hidden.ClearAll();
    EXPECT_FALSE(p->SensorPage()->PollTimerRunning());
    // Shown, it polls.
    hidden.ShowWindow(framework::SW_SHOW);
    EXPECT_TRUE(p->SensorPage()->PollTimerRunning());
}
