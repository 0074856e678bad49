/*
 * Turns the unit's SNMP traffic into page content: it builds the request lists for a poll and for
 * slave discovery, matches each reply OID against a fixed table, and maps integer or string values
 * to dialog controls with a threshold color. PollPlan and DiscoveryPlan produce Requests, and
 * ShowReplyValue and ApplyStringValue consume the replies. The replies share one State: S1 sets
 * sensorKind, which gates the sensor labels, D2 sets inletGroups, which gates inlet group 2, and
 * O4 stores the outlet current that O7 compares against. The poll plan sends S1 first and O4
 * before O7 in every outlet row, so these values are in place when they are read.
 */
#include "monitor/pages/Sorvik1200Readings.h"

#include "monitor/core/QuorlaneIds.h"

#include <cmath>
#include <cstdlib>

using namespace sorvik1200_dialog;

namespace sorvik1200 {

namespace {

// 1.3.6.1.4.1.2468.1.4.2.1 without the first byte 0x2B.
#define S12_BASE 0x06, 0x01, 0x04, 0x01, 0x93, 0x24, 0x01, 0x04, 0x02, 0x01

// Each entry is the shared prefix plus its own suffix. The table is indexed by the entry constants
// (S1, M2, O4 and so on), because the code below reads kTable[size_t(entry)] directly.
constexpr std::array<OidEntry, ENTRY_COUNT> kTable = {
    OidEntry::Make({S12_BASE}, {0x05, 0x01, 0x01, 0x01, 0x00}, 15),
    OidEntry::Make({S12_BASE}, {0x05, 0x01, 0x01, 0x02, 0x00}, 15),
    OidEntry::Make({S12_BASE}, {0x05, 0x01, 0x01, 0x03, 0x00}, 15),
    OidEntry::Make({S12_BASE}, {0x05, 0x01, 0x01, 0x04, 0x00}, 15),
    OidEntry::Make({S12_BASE}, {0x05, 0x01, 0x01, 0x05, 0x00}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x01, 0x01, 0x01, 0x02}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x01, 0x01, 0x00}, 14),
    OidEntry::Make({S12_BASE}, {0x03, 0x01, 0x03, 0x01, 0x02}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x01, 0x03, 0x01, 0x03}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x01, 0x03, 0x01, 0x04}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x01, 0x03, 0x01, 0x05}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x01, 0x03, 0x01, 0x06}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x02}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x03}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x04}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x05}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x06}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x07}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x08}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x09}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x0A}, 16),
    OidEntry::Make({S12_BASE}, {0x04, 0x02, 0x01, 0x01, 0x01, 0x0B}, 16),
    OidEntry::Make({S12_BASE}, {0x03, 0x02, 0x02, 0x01, 0x02}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x02, 0x02, 0x01, 0x03}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x02, 0x03, 0x01, 0x03}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x02, 0x03, 0x01, 0x04}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x02, 0x03, 0x01, 0x05}, 15),
    OidEntry::Make({S12_BASE}, {0x03, 0x02, 0x02, 0x01, 0x06}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x03, 0x01, 0x01, 0x01}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x03, 0x01, 0x02, 0x01}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x03, 0x02, 0x01, 0x01}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x03, 0x02, 0x02, 0x01}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x03, 0x02, 0x03, 0x01}, 15),
    OidEntry::Make({S12_BASE}, {0x04, 0x03, 0x02, 0x05, 0x01}, 15),
};

#undef S12_BASE

// The reply dispatch: the first of these entries that begins the OID decides.
constexpr std::initializer_list<int> kDispatch = {S1, S2, S3, S4, S5, D1, D2, M2, M3, M4, M6, M5, U2, U7, U3,
                                                  U8, U4, U9, U5, U10, U6, U11, O4, P3, O5, P4, O6, O7, P5};

// One row per outlet. Outlets A–F are indexes 0–5 and G–L are 6–11. The second index is a column
// constant such as NAME, CURRENT or ALARM, in the order listed.
constexpr std::array<std::array<UINT, OUTLET_ROWS>, OUTLETS> kOutlets = {{
    {IDC_OUTLET_A_NAME, IDC_OUTLET_A_LOCATION, IDC_OUTLET_A_CURRENT, IDC_OUTLET_A_POWER, IDC_OUTLET_A_KWH,
     IDC_OUTLET_A_SINCE, IDC_OUTLET_A_POWER_FACTOR, IDC_OUTLET_A_ALARM},
    {IDC_OUTLET_B_NAME, IDC_OUTLET_B_LOCATION, IDC_OUTLET_B_CURRENT, IDC_OUTLET_B_POWER, IDC_OUTLET_B_KWH,
     IDC_OUTLET_B_SINCE, IDC_OUTLET_B_POWER_FACTOR, IDC_OUTLET_B_ALARM},
    {IDC_OUTLET_C_NAME, IDC_OUTLET_C_LOCATION, IDC_OUTLET_C_CURRENT, IDC_OUTLET_C_POWER, IDC_OUTLET_C_KWH,
     IDC_OUTLET_C_SINCE, IDC_OUTLET_C_POWER_FACTOR, IDC_OUTLET_C_ALARM},
    {IDC_OUTLET_D_NAME, IDC_OUTLET_D_LOCATION, IDC_OUTLET_D_CURRENT, IDC_OUTLET_D_POWER, IDC_OUTLET_D_KWH,
     IDC_OUTLET_D_SINCE, IDC_OUTLET_D_POWER_FACTOR, IDC_OUTLET_D_ALARM},
    {IDC_OUTLET_E_NAME, IDC_OUTLET_E_LOCATION, IDC_OUTLET_E_CURRENT, IDC_OUTLET_E_POWER, IDC_OUTLET_E_KWH,
     IDC_OUTLET_E_SINCE, IDC_OUTLET_E_POWER_FACTOR, IDC_OUTLET_E_ALARM},
    {IDC_OUTLET_F_NAME, IDC_OUTLET_F_LOCATION, IDC_OUTLET_F_CURRENT, IDC_OUTLET_F_POWER, IDC_OUTLET_F_KWH,
     IDC_OUTLET_F_SINCE, IDC_OUTLET_F_POWER_FACTOR, IDC_OUTLET_F_ALARM},
    {IDC_OUTLET_G_NAME, IDC_OUTLET_G_LOCATION, IDC_OUTLET_G_CURRENT, IDC_OUTLET_G_POWER, IDC_OUTLET_G_KWH,
     IDC_OUTLET_G_SINCE, IDC_OUTLET_G_POWER_FACTOR, IDC_OUTLET_G_ALARM},
    {IDC_OUTLET_H_NAME, IDC_OUTLET_H_LOCATION, IDC_OUTLET_H_CURRENT, IDC_OUTLET_H_POWER, IDC_OUTLET_H_KWH,
     IDC_OUTLET_H_SINCE, IDC_OUTLET_H_POWER_FACTOR, IDC_OUTLET_H_ALARM},
    {IDC_OUTLET_I_NAME, IDC_OUTLET_I_LOCATION, IDC_OUTLET_I_CURRENT, IDC_OUTLET_I_POWER, IDC_OUTLET_I_KWH,
     IDC_OUTLET_I_SINCE, IDC_OUTLET_I_POWER_FACTOR, IDC_OUTLET_I_ALARM},
    {IDC_OUTLET_J_NAME, IDC_OUTLET_J_LOCATION, IDC_OUTLET_J_CURRENT, IDC_OUTLET_J_POWER, IDC_OUTLET_J_KWH,
     IDC_OUTLET_J_SINCE, IDC_OUTLET_J_POWER_FACTOR, IDC_OUTLET_J_ALARM},
    {IDC_OUTLET_K_NAME, IDC_OUTLET_K_LOCATION, IDC_OUTLET_K_CURRENT, IDC_OUTLET_K_POWER, IDC_OUTLET_K_KWH,
     IDC_OUTLET_K_SINCE, IDC_OUTLET_K_POWER_FACTOR, IDC_OUTLET_K_ALARM},
    {IDC_OUTLET_L_NAME, IDC_OUTLET_L_LOCATION, IDC_OUTLET_L_CURRENT, IDC_OUTLET_L_POWER, IDC_OUTLET_L_KWH,
     IDC_OUTLET_L_SINCE, IDC_OUTLET_L_POWER_FACTOR, IDC_OUTLET_L_ALARM},
}};

// Threshold rows.
enum { ROW_VOLTAGE = 1, ROW_CURRENT, ROW_FREQUENCY, ROW_POWER, ROW_KWH, ROW_TEMPERATURE, ROW_HUMIDITY,
       ROW_OUTLET_VOLTAGE, ROW_OUTLET_CURRENT, ROW_OUTLET_POWER, ROW_OUTLET_KWH, ROW_POWER_FACTOR };

// A master inlet reading: the raw integer is divided by divisor, printed with format, judged
// against row, and written to the group 1 or group 2 label.
struct InletLine
{
    int entry;
    const char *format;
    double divisor;
    int row;
    UINT group1;
    UINT group2;
};

// M2 is absent because voltage also feeds a block label and is handled separately. Example: M3 raw
// 12340 / 1000 gives "12.34", and M6 raw 1234 / 10 gives "123.40".
constexpr InletLine kMasterInlet[] = {
    {M3, "%0.2f", 1000, ROW_CURRENT, IDC_G1_CURRENT, IDC_G2_CURRENT},
    {M4, "%0.1f", 10, ROW_FREQUENCY, IDC_G1_FREQUENCY, IDC_G2_FREQUENCY},
    {M6, "%0.2f", 10, ROW_POWER, IDC_G1_POWER, IDC_G2_POWER},
    {M5, "%0.2f", 1000, ROW_KWH, IDC_G1_KWH, IDC_G2_KWH},
};

// Slave inlet values: entry, row, label (all "%0.1f" of tenths).
struct SlaveLine
{
    int entry;
    int row;
    UINT label;
};

// U3–U6 go to the group 1 labels and U8–U11 to the group 2 labels. U2 and U7 (voltages) are
// handled separately because they also feed a block label.
constexpr SlaveLine kSlaveInlet[] = {
    {U3, ROW_CURRENT, IDC_G1_CURRENT},   {U8, ROW_CURRENT, IDC_G2_CURRENT}, {U4, ROW_FREQUENCY, IDC_G1_FREQUENCY},
    {U9, ROW_FREQUENCY, IDC_G2_FREQUENCY}, {U5, ROW_POWER, IDC_G1_POWER}, {U10, ROW_POWER, IDC_G2_POWER},
    {U6, ROW_KWH, IDC_G1_KWH},           {U11, ROW_KWH, IDC_G2_KWH},
};

// Pairs a control and its text with the color JudgeThreshold picks for the value on that threshold
// row.
SorvikValue judged(UINT control, const QString &text, int row, double value, const CSorvik1200SettingData &setting)
{
    return {int(control), text, JudgeThreshold(row, value, setting)};
}

QString format(const char *fmt, double value)
{
    return QString::asprintf(fmt, value);
}

// Only codes 1–4 have a meaning here. Any other code shows "N/A" in the normal color.
SorvikValue alarmInput(UINT control, int32_t v)
{
    switch (v) {
    case 1: return {int(control), QStringLiteral("Unknown"), SORVIK_WARNING};
    case 2: return {int(control), QStringLiteral("Disabled"), SORVIK_WARNING};
    case 3: return {int(control), QStringLiteral("Alarm"), SORVIK_CRITICAL};
    case 4: return {int(control), QStringLiteral("Normal"), SORVIK_NORMAL};
    default: return {int(control), QStringLiteral("N/A"), SORVIK_NORMAL};
    }
}

// kLabels is indexed by entry - S2, so this relies on S2–S5 being consecutive and is only called
// with those four. Everything reads "N/A" unless an earlier S1 reply set sensorKind to 3 or 4.
// Example: S2 raw 235 gives "23.5 C".
void sensor(IntegerResult &out, int entry, int32_t v, const State &state, const CSorvik1200SettingData &setting)
{
    static constexpr UINT kLabels[] = {IDC_TEMPERATURE, IDC_HUMIDITY, IDC_ALARM1, IDC_ALARM2};
    const UINT label = kLabels[entry - S2];
    if (state.sensorKind != 3 && state.sensorKind != 4) {
        out.values.append({int(label), QStringLiteral("N/A"), SORVIK_NORMAL});
        return;
    }
    if (entry == S2)
        out.values.append(judged(label, format("%0.1f C", v / 10.0), ROW_TEMPERATURE, v / 10.0, setting));
    else if (entry == S3)
        out.values.append(judged(label, format("%0.1f%%", v / 10.0), ROW_HUMIDITY, v / 10.0, setting));
    else
        out.values.append(alarmInput(label, v));
}

// Here row is the kOutlets column and threshold is the ROW_ value used for the color.
void outletValue(IntegerResult &out, int index, int row, const QString &text, int threshold, double value,
                 const CSorvik1200SettingData &setting)
{
    out.values.append(judged(kOutlets[size_t(index)][size_t(row)], text, threshold, value, setting));
}

// The block voltage label over outlet `index`.
UINT blockVoltage(int index)
{
    // Outlets 0–5 sit under the A–F voltage label and all others under the G–L one.
    return index < 6 ? IDC_VOLTAGE_A_F : IDC_VOLTAGE_G_L;
}

// Slave numbers start at 1, so a master selection (0) or a negative selection never matches.
bool slaveShown(const State &state, int slave)
{
    return state.selectedUnit >= 1 && state.selectedUnit == slave;
}

} // namespace

OidTable Table()
{
    return kTable;
}

// Returns an empty plan for any version other than 1 or 2. The sensor requests always come first,
// so S1's sensorKind is set before S2–S5 arrive. A unit outside 0..SLAVES gets only the sensor
// requests. Example: the master with two inlet groups gets 5 + 2×5 + 12×6 = 87 requests.
QList<Request> PollPlan(int unit, int version, int inletGroups)
{
    QList<Request> plan;
    if (version != 1 && version != 2)
        return plan;
    for (int entry : {S1, S2, S3, S4, S5})
        plan.append({entry, 0, 0, 0, version, 0});
    if (unit == 0) {
        for (int g = 1; g <= (inletGroups == 2 ? 2 : 1); ++g) {
            for (int entry : {M2, M3, M4, M5, M6})
                plan.append({entry, 1, uint8_t(g), 0, 1, 0});
        }
        // The first request of each outlet row carries OUTLET_PAUSE_MS, which spaces the rows
        // apart. O4 precedes O7 so that the current is stored before the limit is compared.
        for (int r = 1; r <= OUTLETS; ++r) {
            for (int entry : {O2, O3, O4, O5, O6, O7})
                plan.append({entry, 1, uint8_t(r), 0, 1, entry == O2 ? OUTLET_PAUSE_MS : 0});
        }
    } else if (unit >= 1 && unit <= SLAVES) {
        // Takes every entry numbered from U2 to U11, so it relies on those constants forming a
        // contiguous range.
        for (int entry = U2; entry <= U11; ++entry)
            plan.append({entry, 1, uint8_t(unit), 0, 1, 0});
        // Slave outlet rows run from 2 to OUTLETS + 1, matching the first row that OutletOfRow
        // uses for a slave.
        for (int r = 2; r <= OUTLETS + 1; ++r) {
            for (int entry : {P1, P2, P3, P4, P5, P6})
                plan.append({entry, 2, uint8_t(r), uint8_t(unit), 1, entry == P1 ? OUTLET_PAUSE_MS : 0});
        }
    }
    return plan;
}

// One D1 request per possible slave number, then one D2. A D1 reply yields a "SlaveNN" entry and
// the D2 reply sets inletGroups.
QList<Request> DiscoveryPlan(int version)
{
    QList<Request> plan;
    if (version != 1 && version != 2)
        return plan;
    for (int n = 1; n <= SLAVES; ++n)
        plan.append({D1, 1, uint8_t(n), 0, version, 0});
    plan.append({D2, 0, 0, 0, version, 0});
    return plan;
}

// Returns 0 for any index or column outside the table.
int OutletControl(int index, int row)
{
    if (index < 0 || index >= OUTLETS || row < 0 || row >= OUTLET_ROWS)
        return 0;
    return int(kOutlets[size_t(index)][size_t(row)]);
}

// The master numbers its rows from 1 and a slave from 2, so both map onto indexes 0–11. Example:
// slave row 2 gives index 0, master row 12 gives 11, and a negative selection gives -1.
int OutletOfRow(int row, int selectedUnit)
{
    const int first = selectedUnit == 0 ? 1 : 2;
    if (selectedUnit < 0 || row < first || row >= first + OUTLETS)
        return -1;
    return row - first;
}

// Rows 1–7 use the inlet arrays at row-1 and rows 8–12 use the outlet arrays at row-8, while
// m_nMode is indexed by row-1 across all twelve rows. Example: ROW_OUTLET_POWER (10) reads outlet
// index 2 and mode index 9. Any other row stays normal.
COLORREF JudgeThreshold(int row, double value, const CSorvik1200SettingData &setting)
{
    if (row < 1 || row > 12)
        return SORVIK_NORMAL;
    const size_t k = size_t(row - 1);
    const float critical = row <= 7 ? setting.m_fInletCritical[k] : setting.m_fOutletCritical[k - 7];
    const float warning = row <= 7 ? setting.m_fInletWarning[k] : setting.m_fOutletWarning[k - 7];
    return JudgeLevel(value, critical, warning, setting.m_nMode[k]);
}

// strtod stops at the first non-numeric character, so "23.5 C" gives 23.5. Text with no leading
// number gives 0, and an infinite or NaN result is also turned into 0.
double LeadingNumber(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const double value = std::strtod(bytes.constData(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// The factor is 100·P/(V·I), a percentage, capped at 1000 but not bounded below. Example: 230 V, 2
// A and 414 W give 414×10000/(460×100) = 90.0.
float PowerFactor(const QString &voltage, const QString &current, const QString &power)
{
    constexpr float kMost = 1000.0f;
    const float p = float(LeadingNumber(power));
    if (p == 0)
        return 0;
    const float vi = float(LeadingNumber(voltage)) * float(LeadingNumber(current));
    // Nothing to divide by: a power with no voltage or current reads as the
    // largest factor, a negative one as none.
    if (vi == 0)
        return p > 0 ? kMost : 0;
    const float factor = p * 10000 / (vi * 100);
    return factor > kMost ? kMost : factor;
}

// Returns the labels to set for one integer reply, possibly none, and updates state as a side
// effect. labelText reads text already shown, which the power factor needs.
IntegerResult ShowReplyValue(QByteArrayView oid, int32_t v, State &state, const CSorvik1200SettingData &setting,
                             const LabelText &labelText)
{
    IntegerResult out;
    // first and second are the arcs that follow the matched entry. Both are -1 when no entry
    // matches.
    const int entry = FirstMatch(Table(), kDispatch, oid);
    // The first and second arcs appended to the entry.
    const int first = entry < 0 ? -1 : ArcAt(oid, kTable[size_t(entry)].length);
    const int second = entry < 0 ? -1 : ArcAt(oid, kTable[size_t(entry)].length + 1);
    const bool master = state.selectedUnit == 0;
    switch (entry) {
    // S1 only records the sensor kind; no label changes.
    case S1: state.sensorKind = v; return out;
    case S2:
    case S3:
    case S4:
    case S5: sensor(out, entry, v, state, setting); return out;
    // Example: arc 7 gives "Slave07". Arcs outside 1..SLAVES are ignored.
    case D1:
        if (first >= 1 && first <= SLAVES)
            out.unitFound = QStringLiteral("Slave%1").arg(first, 2, 10, QLatin1Char('0'));
        return out;
    case D2: state.inletGroups = v; return out;
    case M2:
    case M3:
    case M4:
    case M5:
    case M6: {
        // Group 2 is accepted only once D2 has reported two inlet groups. Any other arc gives 0,
        // and the reply is dropped, as it is for every non-master selection.
        const int group = first == 1 ? 1 : first == 2 && state.inletGroups == 2 ? 2 : 0;
        if (!master || !group)
            return out;
        // Voltage fills both the inlet label and the block label over its outlets, judged against
        // the inlet and outlet voltage rows respectively.
        if (entry == M2) {
            const QString text = format("%0.1f", v / 10.0);
            out.values.append(judged(group == 1 ? IDC_G1_VOLTAGE : IDC_G2_VOLTAGE, text, ROW_VOLTAGE, v / 10.0, setting));
            out.values.append(judged(group == 1 ? IDC_VOLTAGE_A_F : IDC_VOLTAGE_G_L, text, ROW_OUTLET_VOLTAGE,
                                     v / 10.0, setting));
            return out;
        }
        for (const InletLine &line : kMasterInlet) {
            if (line.entry == entry)
                out.values.append(judged(group == 1 ? line.group1 : line.group2, format(line.format, v / line.divisor),
                                         line.row, v / line.divisor, setting));
        }
        return out;
    }
    default: break;
    }
    // For slave inlet values the first arc is the slave number. Only the slave currently selected
    // is shown.
    if (entry >= U2 && entry <= U11) {
        if (!slaveShown(state, first))
            return out;
        const double x = v / 10.0;
        const QString text = format("%0.1f", x);
        if (entry == U2 || entry == U7) {
            out.values.append(judged(entry == U2 ? IDC_G1_VOLTAGE : IDC_G2_VOLTAGE, text, ROW_VOLTAGE, x, setting));
            out.values.append(judged(entry == U2 ? IDC_VOLTAGE_A_F : IDC_VOLTAGE_G_L, text, ROW_VOLTAGE, x, setting));
            return out;
        }
        for (const SlaveLine &line : kSlaveInlet) {
            if (line.entry == entry)
                out.values.append(judged(line.label, text, line.row, x, setting));
        }
        return out;
    }
    // P3–P5 carry the slave in the second arc, after the row. All other entries, and unmatched
    // OIDs, apply only while the master is selected.
    const bool slaveTable = entry == P3 || entry == P4 || entry == P5;
    if (entry < 0 || (slaveTable ? !slaveShown(state, second) : !master))
        return out;
    const int row = first;
    // The current is stored before the row is mapped to an outlet, so that O7, sent later in the
    // same row, can compare against it.
    if (entry == O4 && row >= 0 && row <= OUTLETS)
        state.outletCurrent[size_t(row)] = v;
    const int index = OutletOfRow(row, state.selectedUnit);
    if (index < 0)
        return out;
    switch (entry) {
    case O4:
    case P3: outletValue(out, index, CURRENT, format("%0.2f", v / 1000.0), ROW_OUTLET_CURRENT, v / 1000.0, setting); break;
    case O5: outletValue(out, index, KWH, format("%0.2f", v / 1000.0), ROW_OUTLET_KWH, v / 1000.0, setting); break;
    // P5 is divided by 10, whereas O5 is divided by 1000.
    case P5: outletValue(out, index, KWH, format("%0.2f", v / 10.0), ROW_OUTLET_KWH, v / 10.0, setting); break;
    case O6:
    case P4: {
        const QString power = format("%0.1f", v / 10.0);
        outletValue(out, index, POWER, power, ROW_OUTLET_POWER, v / 10.0, setting);
        // The power factor reads the block voltage and outlet current from their labels, so it
        // uses the M2 and O4 values shown earlier in the poll.
        const float factor = PowerFactor(labelText(int(blockVoltage(index))), labelText(OutletControl(index, CURRENT)),
                                         power);
        outletValue(out, index, POWER_FACTOR, format("%0.1f", double(factor)), ROW_POWER_FACTOR, factor, setting);
        break;
    }
    case O7: {
        // The limit is in tenths of an ampere, the stored current in mA.
        const bool over = row <= OUTLETS && int64_t(state.outletCurrent[size_t(row)]) >= int64_t(v) * 100;
        out.values.append(over ? SorvikValue {OutletControl(index, ALARM), QStringLiteral("Alarm"), SORVIK_CRITICAL}
                               : SorvikValue {OutletControl(index, ALARM), QStringLiteral("None"), SORVIK_NORMAL});
        break;
    }
    default: break;
    }
    return out;
}

// Returns the control for one string reply: O2 or P1 go to the NAME row, and O3 or P2 go to the
// LOCATION row. The outlet index is returned as well. An empty target means the reply is for a
// unit that is not shown, or for a row outside the twelve.
TextTarget ApplyStringValue(QByteArrayView oid, const State &state)
{
    const int entry = FirstMatch(Table(), {O2, P1, O3, P2}, oid);
    if (entry < 0)
        return {};
    const bool slaveTable = entry == P1 || entry == P2;
    const int length = kTable[size_t(entry)].length;
    if (slaveTable ? !slaveShown(state, ArcAt(oid, length + 1)) : state.selectedUnit != 0)
        return {};
    const int index = OutletOfRow(ArcAt(oid, length), state.selectedUnit);
    if (index < 0)
        return {};
    return {OutletControl(index, entry == O2 || entry == P1 ? NAME : LOCATION), index};
}

} // namespace sorvik1200
