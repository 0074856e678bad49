// The Sorvik 8000 unit pages in their container against an snmpd unit:
// what they show and in which colour, how the outlet columns fit the names,
// and which replies they refuse.
#include "SorvikHost.h"

#include "monitor/core/QuorlaneIds.h"
#include "monitor/net/SocketMessages.h"
#include "monitor/pages/MultiDeviceContainers.h"
#include "monitor/pages/Sorvik8000Device.h"
#include "monitor/pages/SorvikColumns.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/SimulatedDevice.h"

#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

using namespace sorvik8000_device_dialog;

namespace {

// Prefix of the unit's OIDs. Outlet columns append ".2.<column>.<outlet>" to it.
const std::string kUnit = ".1.3.6.1.4.1.2468.1.4.1.1.3";
constexpr COLORREF kRed = RGB(255, 0, 0), kPink = RGB(255, 153, 153), kBlack = RGB(0, 0, 0);

// Returns the OID of one outlet column's value for outlet n, where n runs from 1 to 8.
std::string outlet(const char *column, int n) { return kUnit + ".2." + column + "." + std::to_string(n); }

// Outlet 2's long name is the one that widens a column.
const char *const kNames[] = {"Web", "Database server in room 12", "Mail", "Backup", "O5", "O6", "O7", "O8"};
// Raw power states. The test expects 3 to show On, 2 Off, 1 UnKnow, 0 None, 4 OffToOn, 5 OnToOff,
// and both 6 and -1 None.
const char *const kPower[] = {"3", "2", "1", "0", "4", "5", "6", "-1"};
// Raw currents: 2500 shows as 2.5 A and -200 as -0.2 A.
const char *const kCurrent[] = {"2500", "3000", "-200", "6000", "100", "100", "100", "100"};

// Holds the unit's three inlet scalars, then four rows per outlet: name, location, power state and
// current.
harness::OidTable unitTable()
{
    // The check expects these three values to show as 220.0 V, 1.2 A and 50.0 Hz.
    harness::OidTable table = {
        {kUnit + ".1.3.1.2.1", "integer", "2200"},
        {kUnit + ".1.3.1.3.1", "integer", "1234"},
        {kUnit + ".1.3.1.4.1", "integer", "500"},
    };
    for (int n = 1; n <= 8; ++n) {
        table.push_back({outlet("2.1.2", n), "string", kNames[n - 1]});
        table.push_back({outlet("2.1.3", n), "string", "Rack " + std::to_string(n)});
        table.push_back({outlet("3.1.2", n), "integer", kPower[n - 1]});
        table.push_back({outlet("3.1.3", n), "integer", kCurrent[n - 1]});
    }
    return table;
}

// The OID bytes (without 0x2B) of outlet n's power state, written out.
QByteArray powerOid(uint8_t n)
{
    // 32 hex digits make 16 bytes; the last one, index 15, is the outlet number set below.
    QByteArray oid = QByteArray::fromHex("06010401932401040101030203010200");
    oid[15] = char(n);
    return oid;
}

class Sorvik8000PagePeer : public SorvikHostTest
{
protected:
    // Creates the container once on a 700 × 480 host and shows it; the tests drive its first page.
    CSorvik8000Device &page()
    {
        if (!m_container) {
            m_container = std::make_unique<CSorvik8000Dialog>(context);
            EXPECT_TRUE(m_container->Create(&host(700, 480)));
            m_container->ShowWindow(framework::SW_SHOW);
        }
        // dynamic_cast yields null if page 0 is of another type, and the check below then fails.
        auto *first = dynamic_cast<CSorvik8000Device *>(m_container->Page(0));
        EXPECT_TRUE(first);
        return *first;
    }
    void TearDown() override
    {
        // The container is destroyed before the base teardown runs.
        m_container.reset();
        SorvikHostTest::TearDown();
    }

    std::unique_ptr<CSorvik8000Dialog> m_container;
};

} // namespace

TEST_F(Sorvik8000PagePeer, ShowsTheUnitsValuesInTheirColoursAndFitsTheColumns)
{
    harness::SimulatedDevice unit("127.0.0.2", unitTable());
    CSorvik8000Device &p = page();
    // The first add returns 1, and page 0's poll timer is running afterwards.
    ASSERT_EQ(1, m_container->AddDevice(record("127.0.0.2", "PDU rack 4")));
    EXPECT_TRUE(m_container->Page(0)->PollTimerRunning());
    dialogdriver::DialogDriver driver(p);
    driver.selectCombo(int(device_page::IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    // Waits for outlet 8's current and location before the full comparison starts.
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET8_OUTPUT_CURRENT)), QStringLiteral("0.1 A")));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET8_LOCATION)), QStringLiteral("Rack 8")));

    struct Expect
    {
        UINT id;
        const char *text;
        COLORREF colour;
    } expected[] = {
        {IDC_INPUT_VOLTAGE, "220.0 V", kRed},   {IDC_INPUT_CURRENT, "1.2 A", kBlack},
        {IDC_INPUT_FREQUENCY, "50.0 Hz", kPink}, {IDC_INLET_ALARM, "N/A", kBlack},
        {IDC_OUTLET1_POWER_STATUS, "On", kRed},  {IDC_OUTLET2_POWER_STATUS, "Off", kBlack},
        {IDC_OUTLET3_POWER_STATUS, "UnKnow", kRed}, {IDC_OUTLET4_POWER_STATUS, "None", kBlack},
        {IDC_OUTLET5_POWER_STATUS, "OffToOn", kRed}, {IDC_OUTLET6_POWER_STATUS, "OnToOff", kRed},
        {IDC_OUTLET7_POWER_STATUS, "None", kBlack}, {IDC_OUTLET8_POWER_STATUS, "None", kRed},
        {IDC_OUTLET1_OUTPUT_CURRENT, "2.5 A", kBlack}, {IDC_OUTLET2_OUTPUT_CURRENT, "3.0 A", kPink},
        // 0xFF 0x38 is -200 mA, not 65336.
        {IDC_OUTLET3_OUTPUT_CURRENT, "-0.2 A", kBlack}, {IDC_OUTLET4_OUTPUT_CURRENT, "6.0 A", kRed},
        {IDC_OUTLET2_NAME, "Database server in room 12", kBlack}, {IDC_OUTLET1_ALARM, "N/A", kBlack},
    };
    // A busy machine stretches the paced poll: wait for its last replies.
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
    EXPECT_EQ(textOf(p.Label(int(IDC_STATUS))), "Normal");
    EXPECT_EQ(textOf(p.Label(int(device_page::IDC_NAME))), "PDU rack 4");

    // Outlet 2's long name widens its column; the later columns follow.
    const auto rect = [&](UINT id) { return p.Label(int(id))->GetWidget()->geometry(); };
    const QFontMetrics metrics(p.GetWidget()->font());
    const int wanted = metrics.horizontalAdvance(QStringLiteral("Database server in room 12")) + 5;
    ASSERT_GT(wanted, p.MinimumColumnWidth());
    // The expected width is the font's advance plus the same 5-pixel margin as FittedWidth.
    EXPECT_EQ(rect(IDC_OUTLET2_NAME).width(), wanted);
    EXPECT_EQ(RightEdge(rect(IDC_OUTLET2_LOCATION)), RightEdge(rect(IDC_OUTLET2_NAME)));
    EXPECT_EQ(rect(IDC_OUTLET2_OUTPUT_CURRENT).width(), wanted);
    EXPECT_EQ(rect(IDC_OUTLET3_NAME).x(), RightEdge(rect(IDC_OUTLET2_NAME)) + p.ColumnGap());
    // Outlet 1 keeps the minimum, because only texts wider than it widen a column.
    EXPECT_EQ(rect(IDC_OUTLET1_NAME).width(), p.MinimumColumnWidth());
    EXPECT_EQ(RightEdge(rect(IDC_OUTLET_HEADER)), RightEdge(rect(IDC_OUTLET8_NAME)));
    // The page widget ends 10 pixels past the last column, matching the edge the relayout returns.
    EXPECT_EQ(p.GetWidget()->width(), RightEdge(rect(IDC_OUTLET8_NAME)) + 10);
    screenshot(QStringLiteral("sorvik-8000"));

    // The expected power state and thresholds are read at every reply.
    doc.m_setSorvik8000.m_nOutletState = 1;
    doc.m_setSorvik8000.m_nMode[0] = 1;
    // Waits up to 8 s, enough time for further replies to arrive.
    ASSERT_TRUE(harness::pumpUntil([&] { return p.Label(int(IDC_OUTLET1_POWER_STATUS))->TextColor() == kBlack; },
                                   std::chrono::seconds(8)));
    ASSERT_TRUE(harness::pumpUntil([&] { return p.Label(int(IDC_INPUT_VOLTAGE))->TextColor() == kRed; }));
    EXPECT_TRUE(harness::pumpUntil([&] { return p.Label(int(IDC_OUTLET2_POWER_STATUS))->TextColor() == kRed; }));

    // The console's status records: Disconnect blanks and stops the poll
    // once; the next status starts it again.
    PipeDeviceRecord echo = record("127.0.0.2", "PDU rack 4 (B)");
    echo.ipc_cStatus = 2;
    // Status 2 stops the poll and blanks the readings.
    m_container->EchoDevice(&echo);
    EXPECT_FALSE(p.PollTimerRunning());
    EXPECT_EQ(textOf(p.Label(int(IDC_STATUS))), "Disconnect");
    EXPECT_EQ(textOf(p.Label(int(IDC_INPUT_VOLTAGE))), "N/A");
    echo.ipc_cStatus = 5;
    // Status 5 restarts the poll and shows Critical in red.
    m_container->EchoDevice(&echo);
    EXPECT_TRUE(p.PollTimerRunning());
    EXPECT_EQ(textOf(p.Label(int(IDC_STATUS))), "Critical");
    EXPECT_EQ(p.Label(int(IDC_STATUS))->TextColor(), kRed);
    EXPECT_EQ(textOf(p.Label(int(device_page::IDC_NAME))), "PDU rack 4 (B)");
    // The columns keep their widths through a reset.
    const int widened = rect(IDC_OUTLET2_NAME).width();
    // DeleteAll resets the texts to N/A but keeps the widened column.
    m_container->DeleteAll();
    EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET2_NAME))), "N/A");
    EXPECT_EQ(rect(IDC_OUTLET2_NAME).width(), widened);

    // Hiding the container stops the polls of all its pages.
    m_container->ShowWindow(framework::SW_HIDE);
    // Checks pages 0 to 2 of the container.
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(m_container->Page(k)->PollTimerRunning()) << k;
}

TEST_F(Sorvik8000PagePeer, RefusesRepliesOfAnotherUnitAndOfTheWrongShape)
{
    harness::SimulatedDevice unit("127.0.0.2", unitTable());
    CSorvik8000Device &p = page();
    m_container->AddDevice(record("127.0.0.2", "PDU rack 4"));
    m_container->AddDevice(record("127.0.0.3", "PDU rack 5"));
    dialogdriver::DialogDriver driver(p);
    driver.selectCombo(int(device_page::IDC_DEVICE_COMBO), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET1_POWER_STATUS)), QStringLiteral("On")));
    ASSERT_TRUE(waitForText(p.Label(int(IDC_OUTLET8_OUTPUT_CURRENT)), QStringLiteral("0.1 A")));
    // Lets remaining answers land before the handcrafted replies.
    harness::pumpFor(std::chrono::milliseconds(100));

    // The checks right after each send expect the reply to be handled already.
    const auto send = [&](const CInfoSnmp &info) { p.SendMessage(WM_SNMP_REPLY, WPARAM(&info), 0); };
    // A late answer of the unit shown before changes nothing.
    send(reply("127.0.0.3", powerOid(1), SNMP_TAG_INTEGER, QByteArray("\x02", 1)));
    EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET1_POWER_STATUS))), "On");
    const struct
    {
        uint8_t tag;
        QByteArray value;
    } refused[] = {
        {SNMP_TAG_NULL, {}},
        {SNMP_TAG_INTEGER, QByteArray::fromHex("0000000002")}, // five bytes
        {SNMP_TAG_INTEGER, {}},
        {SNMP_TAG_GAUGE32, QByteArray("\x02", 1)},
        {SNMP_TAG_TIMETICKS, QByteArray("\x02", 1)},
        {0x80, {}}, // noSuchObject
        {SNMP_TAG_OCTET_STRING, QByteArray("Off")},
    };
    // Each refused shape is sent and checked alone, so a failure reports its tag.
    for (const auto &r : refused) {
        send(reply("127.0.0.2", powerOid(1), r.tag, r.value));
        EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET1_POWER_STATUS))), "On") << int(r.tag);
    }
    // A name of 32 characters is not cut to fit: it is not shown at all.
    QByteArray nameOid = powerOid(1);
    // Byte 12 is set to 2, giving the OID that the check below reads as outlet 1's name.
    nameOid[12] = 2;
    send(reply("127.0.0.2", nameOid, SNMP_TAG_OCTET_STRING, QByteArray(32, 'x')));
    EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET1_NAME))), "Web");
    // An OID of 60 bytes, and an outlet 0 or 9, fill nothing.
    send(reply("127.0.0.2", QByteArray(60, '\x01'), SNMP_TAG_INTEGER, QByteArray("\x02", 1)));
    send(reply("127.0.0.2", powerOid(0), SNMP_TAG_INTEGER, QByteArray("\x03", 1)));
    send(reply("127.0.0.2", powerOid(9), SNMP_TAG_INTEGER, QByteArray("\x03", 1)));
    EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET2_POWER_STATUS))), "Off");
    EXPECT_EQ(textOf(p.Label(int(IDC_OUTLET8_POWER_STATUS))), "None");
}
