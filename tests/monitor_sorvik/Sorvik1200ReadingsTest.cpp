/*
 * Checks the Sorvik 1200 page logic without a device: the poll and discovery request plans,
 * ShowReplyValue's scaling and colours, the string targets, PowerFactor and JudgeThreshold. Page
 * keeps the shared state, the settings and a label map. Every reply's values are written back into
 * that map, so later replies that read what is shown, such as power factor, see what earlier
 * replies set. Expected OIDs are built by hand from the dotted form, so the table is checked
 * against independent bytes.
 */
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/Sorvik1200Readings.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace sorvik1200;
using namespace sorvik1200_dialog;

namespace {

// 1.3.6.1.4.1.2468.1.4.2.1.<tail>, BER without 0x2B, written out from the
// dotted OIDs.
QByteArray oid(std::initializer_list<uint8_t> tail)
{
    // A 10-byte prefix followed by one byte per arc, so arcs above 127 cannot be written with this
    // helper.
    QByteArray bytes("\x06\x01\x04\x01\x93\x24\x01\x04\x02\x01", 10);
    for (uint8_t b : tail)
        bytes.append(char(b));
    return bytes;
}

struct Page
{
    // Replies change this state too: sensorKind and inletGroups are set from the device's answers.
    State state;
    CSorvik1200SettingData setting;
    QMap<int, QString> labels;

    IntegerResult reply(const QByteArray &o, int32_t v)
    {
        // Controls that nothing has filled yet read as "N/A" through the lookup.
        IntegerResult r = ShowReplyValue(o, v, state, setting, [this](int c) { return labels.value(c, "N/A"); });
        // Writing the values back mirrors the page's labels, which later replies depend on.
        for (const SorvikValue &value : r.values)
            labels[value.control] = value.text;
        return r;
    }
};

} // namespace

TEST(Sorvik1200Readings, PollsTheSensorInletsAndOutletsOfTheChosenUnit)
{
    const QList<Request> master = PollPlan(0, 2, 1);
    // 5 + 5 + 72 requests. A third argument of 2 instead of 1 grows the middle part from 5 to 10.
    ASSERT_EQ(master.size(), 5 + 5 + 72);
    EXPECT_EQ(master[0], (Request {S1, 0, 0, 0, 2, 0}));
    EXPECT_EQ(master[5], (Request {M2, 1, 1, 0, 1, 0}));
    // In the shown cases only the outlet requests, O2 and P1, carry OUTLET_PAUSE_MS.
    EXPECT_EQ(master[10], (Request {O2, 1, 1, 0, 1, OUTLET_PAUSE_MS}));
    EXPECT_EQ(PollPlan(0, 1, 2).size(), 5 + 10 + 72);
    const QList<Request> slave = PollPlan(3, 2, 2);
    ASSERT_EQ(slave.size(), 5 + 10 + 72);
    EXPECT_EQ(slave[5], (Request {U2, 1, 3, 0, 1, 0}));
    EXPECT_EQ(slave[15], (Request {P1, 2, 2, 3, 1, OUTLET_PAUSE_MS}));
    EXPECT_EQ(slave.last(), (Request {P6, 2, 13, 3, 1, 0}));
    // A second argument of 3 gives an empty plan.
    EXPECT_TRUE(PollPlan(0, 3, 1).isEmpty());
    const QList<Request> discovery = DiscoveryPlan(1);
    ASSERT_EQ(discovery.size(), 6);
    EXPECT_EQ(discovery[4], (Request {D1, 1, 5, 0, 1, 0}));
    EXPECT_EQ(discovery[5], (Request {D2, 0, 0, 0, 1, 0}));
    // The table entry is compared byte for byte with a literal, independent of the oid helper.
    EXPECT_EQ(Table()[S1].length, 15);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(Table()[S1].bytes.data()), 15),
              QByteArray::fromHex("060104019324010402010501010100"));
}

TEST(Sorvik1200Readings, MasterValuesWithTheirScalingAndColours)
{
    Page page;
    // Unit 0 with two inlet groups, so group 2 readings are shown.
    page.state.selectedUnit = 0;
    page.state.inletGroups = 2;
    struct Case
    {
        QByteArray oid;
        int32_t v;
        int control;
        const char *text;
        COLORREF colour;
    } cases[] = {
        {oid({3, 1, 3, 1, 2, 1}), 2301, int(IDC_G1_VOLTAGE), "230.1", SORVIK_CRITICAL},
        {oid({3, 1, 3, 1, 2, 2}), 2100, int(IDC_VOLTAGE_G_L), "210.0", SORVIK_WARNING},
        {oid({3, 1, 3, 1, 3, 1}), 1234, int(IDC_G1_CURRENT), "1.23", SORVIK_NORMAL},
        {oid({3, 1, 3, 1, 4, 2}), 500, int(IDC_G2_FREQUENCY), "50.0", SORVIK_WARNING},
        {oid({3, 1, 3, 1, 6, 1}), 655, int(IDC_G1_POWER), "65.50", SORVIK_CRITICAL},
        {oid({3, 1, 3, 1, 5, 1}), 12340, int(IDC_G1_KWH), "12.34", SORVIK_NORMAL},
        {oid({3, 2, 3, 1, 3, 3}), 2500, int(IDC_OUTLET_C_CURRENT), "2.50", SORVIK_NORMAL},
        {oid({3, 2, 3, 1, 4, 12}), 61000, int(IDC_OUTLET_L_KWH), "61.00", SORVIK_CRITICAL},
        // Signed INTEGER: a reading below zero stays below zero.
        {oid({3, 1, 3, 1, 2, 1}), -200, int(IDC_G1_VOLTAGE), "-20.0", SORVIK_NORMAL},
    };
    // Each case is replied twice. The text is read from the labels after the first reply, and the
    // colour from the second reply's values.
    for (const Case &c : cases) {
        page.reply(c.oid, c.v);
        EXPECT_EQ(page.labels.value(c.control).toStdString(), c.text) << c.v;
        const IntegerResult again = page.reply(c.oid, c.v);
        bool found = false;
        for (const SorvikValue &value : again.values) {
            if (value.control == c.control) {
                EXPECT_EQ(value.colour, c.colour) << c.v;
                found = true;
            }
        }
        EXPECT_TRUE(found) << c.v;
    }
    // Voltage also goes to the block voltage, judged as an outlet voltage.
    EXPECT_EQ(page.labels.value(IDC_VOLTAGE_A_F), "-20.0");
    // A second group is shown only for a master with two.
    page.state.inletGroups = 1;
    // With one inlet group, replies for groups 2 and 3 show nothing.
    EXPECT_TRUE(page.reply(oid({3, 1, 3, 1, 3, 2}), 1000).values.isEmpty());
    EXPECT_TRUE(page.reply(oid({3, 1, 3, 1, 3, 3}), 1000).values.isEmpty());
}

TEST(Sorvik1200Readings, SensorShowsOnlyForSensorKindsThreeAndFour)
{
    Page page;
    page.state.selectedUnit = 2;
    const QByteArray temperature = oid({5, 1, 1, 2, 0});
    // Before any sensor kind is known, the temperature control gets "N/A".
    IntegerResult r = page.reply(temperature, 253);
    ASSERT_EQ(r.values.size(), 1);
    EXPECT_EQ(r.values[0], (SorvikValue {int(IDC_TEMPERATURE), "N/A", SORVIK_NORMAL}));
    // This reply sets the sensor kind, after which the same 253 shows as "25.3 C".
    page.reply(oid({5, 1, 1, 1, 0}), 3);
    EXPECT_EQ(page.state.sensorKind, 3);
    r = page.reply(temperature, 253);
    EXPECT_EQ(r.values[0], (SorvikValue {int(IDC_TEMPERATURE), "25.3 C", SORVIK_CRITICAL}));
    r = page.reply(oid({5, 1, 1, 3, 0}), 455);
    EXPECT_EQ(r.values[0], (SorvikValue {int(IDC_HUMIDITY), "45.5%", SORVIK_WARNING}));
    const struct
    {
        int32_t v;
        const char *text;
        COLORREF colour;
    } alarms[] = {{1, "Unknown", SORVIK_WARNING}, {2, "Disabled", SORVIK_WARNING}, {3, "Alarm", SORVIK_CRITICAL},
                  {4, "Normal", SORVIK_NORMAL},   {7, "N/A", SORVIK_NORMAL}};
    for (const auto &a : alarms) {
        r = page.reply(oid({5, 1, 1, 5, 0}), a.v);
        EXPECT_EQ(r.values[0], (SorvikValue {int(IDC_ALARM2), a.text, a.colour})) << a.v;
    }
}

TEST(Sorvik1200Readings, DiscoveryFindsSlavesAndInletGroups)
{
    Page page;
    EXPECT_EQ(page.reply(oid({4, 1, 1, 1, 2, 3}), 1).unitFound, "Slave03");
    // Index 6 reports no unit.
    EXPECT_TRUE(page.reply(oid({4, 1, 1, 1, 2, 6}), 1).unitFound.isEmpty());
    // The group count reply only updates state.
    page.reply(oid({3, 1, 1, 0}), 2);
    EXPECT_EQ(page.state.inletGroups, 2);
}

TEST(Sorvik1200Readings, SlaveRowsAndValuesBelongToTheSlaveShown)
{
    Page page;
    page.state.selectedUnit = 3;
    // U3 of slave 3: current of group 1 in tenths.
    page.reply(oid({4, 2, 1, 1, 1, 3, 3}), 1234);
    EXPECT_EQ(page.labels.value(IDC_G1_CURRENT), "123.4");
    // P3 row 3 of slave 3 is outlet B.
    page.reply(oid({4, 3, 2, 1, 1, 3, 3}), 2500);
    EXPECT_EQ(page.labels.value(IDC_OUTLET_B_CURRENT), "2.50");
    // A late answer of another unit is not this unit's value.
    EXPECT_TRUE(page.reply(oid({4, 3, 2, 1, 1, 4, 2}), 9999).values.isEmpty());
    EXPECT_TRUE(page.reply(oid({3, 2, 3, 1, 3, 4}), 9999).values.isEmpty());
    EXPECT_TRUE(page.reply(oid({4, 2, 1, 1, 1, 3, 1}), 9999).values.isEmpty());
    // Row 14 names no outlet of a slave.
    EXPECT_TRUE(page.reply(oid({4, 3, 2, 1, 1, 14, 3}), 1).values.isEmpty());
    // A slave's row 13 name goes to outlet L, numbered 11.
    const TextTarget name = ApplyStringValue(oid({4, 3, 1, 1, 1, 13, 3}), page.state);
    EXPECT_EQ(name.control, int(IDC_OUTLET_L_NAME));
    EXPECT_EQ(name.outlet, 11);
    // A master name OID has no target (control 0) while a slave is selected.
    EXPECT_EQ(ApplyStringValue(oid({3, 2, 2, 1, 2, 1}), page.state).control, 0);
}

TEST(Sorvik1200Readings, OutletAlarmComparesTheLimitWithTheStoredCurrent)
{
    Page page;
    page.state.selectedUnit = 0;
    // The stored current shows "2.50" for outlet E, and the limit is compared against it.
    page.reply(oid({3, 2, 3, 1, 3, 5}), 2500);
    // A limit of 25 against the stored 2500 gives Alarm; 26 gives None, so equality already
    // alarms.
    IntegerResult r = page.reply(oid({3, 2, 2, 1, 6, 5}), 25);
    ASSERT_EQ(r.values.size(), 1);
    EXPECT_EQ(r.values[0], (SorvikValue {int(IDC_OUTLET_E_ALARM), "Alarm", SORVIK_CRITICAL}));
    r = page.reply(oid({3, 2, 2, 1, 6, 5}), 26);
    EXPECT_EQ(r.values[0], (SorvikValue {int(IDC_OUTLET_E_ALARM), "None", SORVIK_NORMAL}));
}

TEST(Sorvik1200Readings, PowerFactorFromTheShownVoltageAndCurrent)
{
    Page page;
    page.state.selectedUnit = 0;
    page.labels[IDC_VOLTAGE_A_F] = "230.0";
    page.labels[IDC_OUTLET_A_CURRENT] = "0.60";
    // Worked example: power 1200 shows "120.0", and 120 / (230.0 × 0.60) = 0.8696 gives "87.0".
    const IntegerResult r = page.reply(oid({3, 2, 3, 1, 5, 1}), 1200);
    ASSERT_EQ(r.values.size(), 2);
    EXPECT_EQ(r.values[0], (SorvikValue {int(IDC_OUTLET_A_POWER), "120.0", SORVIK_CRITICAL}));
    EXPECT_EQ(r.values[1], (SorvikValue {int(IDC_OUTLET_A_POWER_FACTOR), "87.0", SORVIK_WARNING}));
    const struct
    {
        const char *v, *i, *p;
        float factor;
    } cases[] = {{"N/A", "0.60", "120.0", 1000.0f}, {"230.0", "0.01", "120.0", 1000.0f},
                 {"230.0", "0.60", "0.0", 0.0f},   {"N/A", "N/A", "-5.0", 0.0f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(PowerFactor(c.v, c.i, c.p), c.factor) << c.v << " " << c.i << " " << c.p;
}

TEST(Sorvik1200Readings, JudgeThresholdUsesEachRowsLevelsAndDirection)
{
    CSorvik1200SettingData setting;
    // Row 12 reads its mode from index 11.
    setting.m_nMode[11] = 1; // power factor: Below
    EXPECT_EQ(JudgeThreshold(12, 90.0, setting), SORVIK_CRITICAL);
    EXPECT_EQ(JudgeThreshold(12, 95.0, setting), SORVIK_NORMAL);
    setting.m_fOutletCritical[4] = 70;
    // Lowering this level to 70 moves 75 from Normal to Warning on row 12.
    EXPECT_EQ(JudgeThreshold(12, 75.0, setting), SORVIK_WARNING);
    EXPECT_EQ(JudgeThreshold(6, 20.0, setting), SORVIK_WARNING);
    EXPECT_EQ(JudgeThreshold(9, 5.0, setting), SORVIK_CRITICAL);
    // Row 13 stays Normal even at 1e9.
    EXPECT_EQ(JudgeThreshold(13, 1e9, setting), SORVIK_NORMAL);
}
