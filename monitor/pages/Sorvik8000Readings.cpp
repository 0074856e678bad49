/*
 * Holds the Sorvik 8000 OID table and poll plan, and maps an answer's OID to a label. FirstMatch
 * picks the table entry, ArcAt reads the outlet number that follows it, and OutletControl turns
 * entry and number into a control id. Inlet numbers and outlet currents are scaled and judged
 * against the settings' thresholds. Power states are checked against the expected state, and
 * alarms shown as Normal, Alarm or Unknow.
 */
#include "monitor/pages/Sorvik8000Readings.h"

#include "monitor/core/QuorlaneIds.h"

#include <algorithm>
#include <array>

using namespace sorvik8000_device_dialog;

namespace sorvik8000 {

namespace {

// 1.3.6.1.4.1.2468.1.4.1.1.3 without the first byte 0x2B.
#define SORVIK8000_BASE 0x06, 0x01, 0x04, 0x01, 0x93, 0x24, 0x01, 0x04, 0x01, 0x01, 0x03

// The last argument equals the byte count of base and suffix (11 + 5 = 16, 11 + 4 = 15);
// ApplyInteger and ApplyText read the outlet arc at that offset, just past the entry's own bytes.
constexpr std::array<OidEntry, ENTRY_COUNT> kTable = {
    OidEntry::Make({SORVIK8000_BASE}, {0x01, 0x03, 0x01, 0x02, 0x01}, 16),
    OidEntry::Make({SORVIK8000_BASE}, {0x01, 0x03, 0x01, 0x03, 0x01}, 16),
    OidEntry::Make({SORVIK8000_BASE}, {0x01, 0x03, 0x01, 0x04, 0x01}, 16),
    OidEntry::Make({SORVIK8000_BASE}, {0x02, 0x02, 0x01, 0x02}, 15),
    OidEntry::Make({SORVIK8000_BASE}, {0x02, 0x02, 0x01, 0x03}, 15),
    OidEntry::Make({SORVIK8000_BASE}, {0x02, 0x03, 0x01, 0x02}, 15),
    OidEntry::Make({SORVIK8000_BASE}, {0x02, 0x03, 0x01, 0x03}, 15),
    OidEntry::Make({SORVIK8000_BASE}, {0x02, 0x03, 0x01, 0x06}, 15),
};

#undef SORVIK8000_BASE

// Control ids of each outlet row, indexed by outlet number minus 1 in OutletControl.
constexpr std::array<UINT, OUTLETS> kNames = {IDC_OUTLET1_NAME, IDC_OUTLET2_NAME, IDC_OUTLET3_NAME, IDC_OUTLET4_NAME,
                                              IDC_OUTLET5_NAME, IDC_OUTLET6_NAME, IDC_OUTLET7_NAME, IDC_OUTLET8_NAME};
constexpr std::array<UINT, OUTLETS> kLocations = {IDC_OUTLET1_LOCATION, IDC_OUTLET2_LOCATION, IDC_OUTLET3_LOCATION,
                                                  IDC_OUTLET4_LOCATION, IDC_OUTLET5_LOCATION, IDC_OUTLET6_LOCATION,
                                                  IDC_OUTLET7_LOCATION, IDC_OUTLET8_LOCATION};
constexpr std::array<UINT, OUTLETS> kPower = {IDC_OUTLET1_POWER_STATUS, IDC_OUTLET2_POWER_STATUS,
                                              IDC_OUTLET3_POWER_STATUS, IDC_OUTLET4_POWER_STATUS,
                                              IDC_OUTLET5_POWER_STATUS, IDC_OUTLET6_POWER_STATUS,
                                              IDC_OUTLET7_POWER_STATUS, IDC_OUTLET8_POWER_STATUS};
constexpr std::array<UINT, OUTLETS> kCurrent = {IDC_OUTLET1_OUTPUT_CURRENT, IDC_OUTLET2_OUTPUT_CURRENT,
                                                IDC_OUTLET3_OUTPUT_CURRENT, IDC_OUTLET4_OUTPUT_CURRENT,
                                                IDC_OUTLET5_OUTPUT_CURRENT, IDC_OUTLET6_OUTPUT_CURRENT,
                                                IDC_OUTLET7_OUTPUT_CURRENT, IDC_OUTLET8_OUTPUT_CURRENT};
constexpr std::array<UINT, OUTLETS> kAlarm = {IDC_OUTLET1_ALARM, IDC_OUTLET2_ALARM, IDC_OUTLET3_ALARM,
                                              IDC_OUTLET4_ALARM, IDC_OUTLET5_ALARM, IDC_OUTLET6_ALARM,
                                              IDC_OUTLET7_ALARM, IDC_OUTLET8_ALARM};

// The scaled quantities: which setting fields judge them.
enum Quantity { VOLTAGE = 0, INLET_AMPS = 1, FREQUENCY = 2, OUTLET_AMPS = 3 };

// Every number is a reading, -1 too: a missing value comes as no reply.
SorvikValue scaled(int control, int32_t value, double divisor, const char *unit, Quantity q,
                   const CSorvik8000SettingData &setting)
{
    // The quantity indexes the setting's critical, warning and mode arrays. For example, a voltage
    // of 2305 over 10 shows "230.5 V". A current of 1234 over 1000 shows "1.2 A", while its colour
    // is judged on the unrounded 1.234.
    const double v = value / divisor;
    SorvikValue shown;
    shown.control = control;
    shown.text = QString::asprintf("%.1f ", v) + QLatin1String(unit);
    shown.colour = JudgeLevel(v, setting.m_fCritical[q], setting.m_fWarning[q], setting.m_nMode[q]);
    return shown;
}

SorvikValue powerState(int control, int32_t value, int expected, const QString &none)
{
    // A known state is normal only when the setting's expected state matches: Off wants 0, On 1,
    // OffToOn 2 and OnToOff 3. For example, value 3 with m_nOutletState 1 is On and normal, but
    // with 0 it is On and critical. Values -1 and 1 are always critical; any other value shows the
    // none text in the normal colour.
    const auto against = [&](int wanted) { return expected == wanted ? SORVIK_NORMAL : SORVIK_CRITICAL; };
    switch (value) {
    case -1: return {control, none, SORVIK_CRITICAL};
    case 1: return {control, QStringLiteral("UnKnow"), SORVIK_CRITICAL};
    case 2: return {control, QStringLiteral("Off"), against(0)};
    case 3: return {control, QStringLiteral("On"), against(1)};
    case 4: return {control, QStringLiteral("OffToOn"), against(2)};
    case 5: return {control, QStringLiteral("OnToOff"), against(3)};
    default: return {control, none, SORVIK_NORMAL};
    }
}

SorvikValue alarm(int control, int32_t value)
{
    // Any value other than 0 or 1 shows Unknow in the normal colour.
    switch (value) {
    case 0: return {control, QStringLiteral("Normal"), SORVIK_NORMAL};
    case 1: return {control, QStringLiteral("Alarm"), SORVIK_CRITICAL};
    default: return {control, QStringLiteral("Unknow"), SORVIK_NORMAL};
    }
}

} // namespace

OidTable Table()
{
    return kTable;
}

QList<Request> PollPlan()
{
    // The inlet GETs go first, with no arc. Then each outlet's name GET carries the pause, and its
    // location, power and current GETs follow with the same outlet number.
    QList<Request> plan = {{INLET_VOLTAGE, 0, 0}, {INLET_CURRENT, 0, 0}, {INLET_FREQUENCY, 0, 0}};
    for (int n = 1; n <= OUTLETS; ++n) {
        plan.append({OUTLET_NAME, n, OUTLET_PAUSE_MS});
        for (int entry : {OUTLET_LOCATION, OUTLET_POWER, OUTLET_CURRENT})
            plan.append({entry, n, 0});
    }
    return plan;
}

int OutletControl(int entry, int n)
{
    // n is 1-based; an outlet outside 1..OUTLETS or an entry without a row gives 0, which callers
    // take as no label.
    if (n < 1 || n > OUTLETS)
        return 0;
    const size_t i = size_t(n - 1);
    switch (entry) {
    case OUTLET_NAME: return int(kNames[i]);
    case OUTLET_LOCATION: return int(kLocations[i]);
    case OUTLET_POWER: return int(kPower[i]);
    case OUTLET_CURRENT: return int(kCurrent[i]);
    case OUTLET_ALARM: return int(kAlarm[i]);
    default: return 0;
    }
}

std::optional<SorvikValue> ApplyInteger(QByteArrayView oid, int32_t value, const CSorvik8000SettingData &setting,
                                        const QString &none)
{
    // Only the listed entries match, so a name or location OID returns nothing here.
    const int entry = FirstMatch(Table(), {INLET_VOLTAGE, INLET_CURRENT, INLET_FREQUENCY, OUTLET_POWER, OUTLET_CURRENT,
                                           OUTLET_ALARM},
                                 oid);
    if (entry < 0)
        return std::nullopt;
    switch (entry) {
    case INLET_VOLTAGE: return scaled(IDC_INPUT_VOLTAGE, value, 10, "V", VOLTAGE, setting);
    case INLET_CURRENT: return scaled(IDC_INPUT_CURRENT, value, 1000, "A", INLET_AMPS, setting);
    case INLET_FREQUENCY: return scaled(IDC_INPUT_FREQUENCY, value, 10, "Hz", FREQUENCY, setting);
    default: break;
    }
    // Outlet entries take their outlet number from the arc after the entry's OID; a number with no
    // control returns nothing.
    const int control = OutletControl(entry, ArcAt(oid, kTable[size_t(entry)].length));
    if (!control)
        return std::nullopt;
    if (entry == OUTLET_POWER)
        return powerState(control, value, setting.m_nOutletState, none);
    if (entry == OUTLET_CURRENT)
        return scaled(control, value, 1000, "A", OUTLET_AMPS, setting);
    // Only OUTLET_ALARM reaches this point.
    return alarm(control, value);
}

TextTarget ApplyText(QByteArrayView oid)
{
    const int entry = FirstMatch(Table(), {OUTLET_NAME, OUTLET_LOCATION}, oid);
    if (entry < 0)
        return {};
    // An outlet out of range fills no label but still re-lays the columns.
    const int n = ArcAt(oid, kTable[size_t(entry)].length);
    // A negative arc becomes outlet 0.
    return TextTarget {OutletControl(entry, n), std::max(n, 0)};
}

} // namespace sorvik8000
