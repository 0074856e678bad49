/*
 * Checks the Sorvik 8000 page logic: the OID table, the 35-request poll plan, and the mapping of
 * replies to labels by ApplyInteger and ApplyText. ApplyInteger returns nothing for OIDs outside
 * its numeric entries or for outlets outside 1 to 8. Otherwise it returns the control, a text with
 * its unit, and a colour from the settings' mode and levels. Expected OIDs are written by hand, so
 * matching is tested against bytes that do not come from the table.
 */
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/Sorvik8000Readings.h"

#include <gtest/gtest.h>

using namespace sorvik8000;
using namespace sorvik8000_device_dialog;

namespace {

// 1.3.6.1.4.1.2468.1.4.1.1.3.<tail> as BER without 0x2B, written out here
// from the dotted OIDs rather than taken from the table.
QByteArray oid(std::initializer_list<uint8_t> tail)
{
    // An 11-byte prefix and one byte per arc. A five-arc tail gives 16 bytes.
    QByteArray bytes("\x06\x01\x04\x01\x93\x24\x01\x04\x01\x01\x03", 11);
    for (uint8_t b : tail)
        bytes.append(char(b));
    return bytes;
}

const QByteArray kVoltage = oid({1, 3, 1, 2, 1});
const QByteArray kCurrent = oid({1, 3, 1, 3, 1});
const QByteArray kFrequency = oid({1, 3, 1, 4, 1});
// The outlet number is the last arc.
QByteArray power(uint8_t n) { return oid({2, 3, 1, 2, n}); }
QByteArray outletCurrent(uint8_t n) { return oid({2, 3, 1, 3, n}); }

// The text used for power states that have no name of their own.
const QString kNone = QStringLiteral("None");

} // namespace

TEST(Sorvik8000Readings, TableHoldsTheUnitsOids)
{
    const OidTable table = Table();
    // 16 bytes: the prefix plus five arcs.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(table[INLET_VOLTAGE].bytes.data()), 16),
              QByteArray::fromHex("06010401932401040101030103010201"));
    EXPECT_TRUE(table[OUTLET_NAME].Matches(oid({2, 2, 1, 2, 7})));
    // 15 bytes leave the outlet arc out of the entry, so Matches accepts a name OID of any outlet.
    EXPECT_EQ(table[OUTLET_NAME].length, 15);
}

TEST(Sorvik8000Readings, APollIs35GetsWithAPauseBeforeEachOutlet)
{
    const QList<Request> plan = PollPlan();
    // 3 inlet requests plus 4 for each of 8 outlets: each outlet's block starts with its paused
    // name request, so outlet 8's current is at index 34.
    ASSERT_EQ(plan.size(), 35);
    EXPECT_EQ(plan[0], (Request {INLET_VOLTAGE, 0, 0}));
    EXPECT_EQ(plan[3], (Request {OUTLET_NAME, 1, OUTLET_PAUSE_MS}));
    EXPECT_EQ(plan[6], (Request {OUTLET_CURRENT, 1, 0}));
    EXPECT_EQ(plan[34], (Request {OUTLET_CURRENT, 8, 0}));
    int pauses = 0;
    for (const Request &r : plan)
        pauses += r.pauseBeforeMs > 0;
    EXPECT_EQ(pauses, 8);
}

TEST(Sorvik8000Readings, ScaledValuesTakeTheirTextAndThresholdColour)
{
    CSorvik8000SettingData below;
    // Below mode with critical 200 and warning 210: 195 is Critical, 205 Warning and 215 Normal.
    below.m_nMode[0] = 1;
    below.m_fCritical[0] = 200;
    below.m_fWarning[0] = 210;
    const CSorvik8000SettingData above;
    struct Case
    {
        QByteArray oid;
        int32_t value;
        const CSorvik8000SettingData *setting;
        SorvikValue shown;
    } cases[] = {
        {kVoltage, 2200, &above, {int(IDC_INPUT_VOLTAGE), "220.0 V", SORVIK_CRITICAL}},
        {kVoltage, 2100, &above, {int(IDC_INPUT_VOLTAGE), "210.0 V", SORVIK_WARNING}},
        {kVoltage, 1950, &below, {int(IDC_INPUT_VOLTAGE), "195.0 V", SORVIK_CRITICAL}},
        {kVoltage, 2050, &below, {int(IDC_INPUT_VOLTAGE), "205.0 V", SORVIK_WARNING}},
        {kVoltage, 2150, &below, {int(IDC_INPUT_VOLTAGE), "215.0 V", SORVIK_NORMAL}},
        {kCurrent, 1234, &above, {int(IDC_INPUT_CURRENT), "1.2 A", SORVIK_NORMAL}},
        {kFrequency, 500, &above, {int(IDC_INPUT_FREQUENCY), "50.0 Hz", SORVIK_WARNING}},
        // A negative reading (signed INTEGER) keeps its sign.
        {kVoltage, -50, &above, {int(IDC_INPUT_VOLTAGE), "-5.0 V", SORVIK_NORMAL}},
        // -1 is a reading like any other, not "no value".
        {kVoltage, -1, &above, {int(IDC_INPUT_VOLTAGE), "-0.1 V", SORVIK_NORMAL}},
        {kVoltage, -1, &below, {int(IDC_INPUT_VOLTAGE), "-0.1 V", SORVIK_CRITICAL}},
        {outletCurrent(4), 5000, &above, {int(IDC_OUTLET4_OUTPUT_CURRENT), "5.0 A", SORVIK_CRITICAL}},
    };
    for (const Case &c : cases) {
        const auto shown = ApplyInteger(c.oid, c.value, *c.setting, kNone);
        ASSERT_TRUE(shown) << c.value;
        EXPECT_EQ(*shown, c.shown) << c.value << " " << shown->text.toStdString();
    }
}

TEST(Sorvik8000Readings, PowerStateFollowsTheExpectedState)
{
    CSorvik8000SettingData on;
    // The expected state is on.
    on.m_nOutletState = 1;
    const CSorvik8000SettingData off;
    struct Case
    {
        int32_t value;
        const CSorvik8000SettingData *setting;
        const char *text;
        COLORREF colour;
    } cases[] = {
        {3, &on, "On", SORVIK_NORMAL},      {3, &off, "On", SORVIK_CRITICAL},   {2, &off, "Off", SORVIK_NORMAL},
        {1, &on, "UnKnow", SORVIK_CRITICAL}, {0, &on, "None", SORVIK_NORMAL},    {6, &on, "None", SORVIK_NORMAL},
        {-1, &on, "None", SORVIK_CRITICAL},  {4, &on, "OffToOn", SORVIK_CRITICAL}, {5, &on, "OnToOff", SORVIK_CRITICAL},
    };
    for (const Case &c : cases) {
        const auto shown = ApplyInteger(power(2), c.value, *c.setting, kNone);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, (SorvikValue {int(IDC_OUTLET2_POWER_STATUS), c.text, c.colour})) << c.value;
    }
}

TEST(Sorvik8000Readings, OutletsOutOfRangeAndForeignOidsShowNothing)
{
    const CSorvik8000SettingData setting;
    // Outlet numbers 9 and 0 are outside 1 to 8.
    EXPECT_FALSE(ApplyInteger(power(9), 3, setting, kNone));
    EXPECT_FALSE(ApplyInteger(power(0), 3, setting, kNone));
    // OIDs of no entry the page reads numbers from: another tree, a cut
    // voltage OID, an outlet's name, nothing at all.
    for (const QByteArray &foreign : {QByteArray::fromHex("06010201010500"), kVoltage.chopped(1),
                                      oid({2, 2, 1, 2, 4}), QByteArray()}) {
        EXPECT_FALSE(ApplyInteger(foreign, 3, setting, kNone)) << foreign.toHex().constData();
    }
    // A name of outlet 9 fills no label but still re-lays from outlet 9.
    const TextTarget nine = ApplyText(oid({2, 2, 1, 2, 9}));
    EXPECT_EQ(nine.control, 0);
    EXPECT_EQ(nine.outlet, 9);
    // A location OID maps to its control and its outlet.
    const TextTarget location = ApplyText(oid({2, 2, 1, 3, 5}));
    EXPECT_EQ(location.control, int(IDC_OUTLET5_LOCATION));
    EXPECT_EQ(location.outlet, 5);
    // An inlet OID names no outlet.
    EXPECT_EQ(ApplyText(kVoltage).outlet, 0);
}
