#pragma once
// What the Sorvik 1200 page asks a master unit for its own values or for
// one of its slaves, and what each answer shows: the master's sensor, the
// unit's inlet groups and its twelve outlets, judged against the kind's
// thresholds. Free of widgets; the page writes what these return into its
// labels and re-lays its outlet columns after a name or a location.
#include "monitor/core/SettingData.h"
#include "monitor/pages/OidTable.h"
#include "monitor/pages/SorvikJudge.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace sorvik1200 {

constexpr int OUTLETS = 12;
constexpr int SLAVES = 5;
constexpr int OUTLET_PAUSE_MS = 5;

enum Entry : int {
    S1, S2, S3, S4, S5,             // master sensor: kind, temperature, humidity, alarm inputs
    D1, D2,                         // discovery: slave N present, number of inlet groups
    M2, M3, M4, M5, M6,             // master inlet group g: voltage, current, frequency, kWh, power
    U2, U3, U4, U5, U6, U7, U8, U9, U10, U11, // slave inlet values
    O2, O3, O4, O5, O6, O7,         // master outlet row r: name, location, current, kWh, power, alarm limit
    P1, P2, P3, P4, P5, P6,         // slave outlet row r of slave u
    ENTRY_COUNT
};

OidTable Table();

// One GET: an entry with up to two appended arcs, as an SNMP version.
struct Request
{
    int entry = 0;
    int arcs = 0; // how many of arc1, arc2 are appended
    uint8_t arc1 = 0;
    uint8_t arc2 = 0;
    int version = 1;
    int pauseBeforeMs = 0;
    bool operator==(const Request &) const = default;
};

// One poll of unit `unit` (0 master, 1..5 a slave) of a device answering
// SNMP `version`: the sensor, the inlet values, then each outlet row after
// a short pause. The inlet and outlet GETs go as SNMPv1. Versions other
// than 1 and 2 ask nothing.
QList<Request> PollPlan(int unit, int version, int inletGroups);
// Which slaves answer, and how many inlet groups the master has.
QList<Request> DiscoveryPlan(int version);

// What the page remembers between answers.
struct State
{
    int sensorKind = 1;    // the sensor's values show for kinds 3 and 4 only
    int selectedUnit = -1; // 0 master, 1..5 slave; negative: nothing polled
    int inletGroups = -1;  // the master's second group shows only at 2
    // The master's outlet currents by row, for the alarm limits.
    std::array<int32_t, OUTLETS + 1> outletCurrent {};
};

// The label control of outlet `index` (0 A .. 11 L) in `row`.
enum OutletRow { NAME, LOCATION, CURRENT, POWER, KWH, SINCE, POWER_FACTOR, ALARM, OUTLET_ROWS };
int OutletControl(int index, int row);
// The outlet an answer's row names for the selected unit; -1 for none.
int OutletOfRow(int row, int selectedUnit);

// Reads what a label shows now (the power factor uses the voltage and
// current on the page).
using LabelText = std::function<QString(int control)>;

struct IntegerResult
{
    QList<SorvikValue> values;
    QString unitFound; // "Slave01" .. "Slave05" when discovery found one
};

// An INTEGER answer. Answers of another unit than the selected one are
// not shown.
IntegerResult ShowReplyValue(QByteArrayView oid, int32_t v, State &state, const CSorvik1200SettingData &setting,
                             const LabelText &labelText);

// An OCTET STRING answer: the Name or Location label (0 for none) and the
// outlet index whose columns are re-laid (0 when none is named).
struct TextTarget
{
    int control = 0;
    int outlet = 0;
};
TextTarget ApplyStringValue(QByteArrayView oid, const State &state);

// The colour of threshold row 1..12 for `value`.
COLORREF JudgeThreshold(int row, double value, const CSorvik1200SettingData &setting);
// 100 × P / (V × I) of the texts' leading numbers, at most 1000.
float PowerFactor(const QString &voltage, const QString &current, const QString &power);
// The number a text begins with; 0 when it begins with none.
double LeadingNumber(const QString &text);

} // namespace sorvik1200
